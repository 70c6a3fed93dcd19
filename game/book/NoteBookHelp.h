#pragma once
// The help page over the notebook, until the player ticks it off.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

// What the notebook gives its help page: closing it.
class CNoteBookHelpOwner {
public:
    virtual ~CNoteBookHelpOwner() = default;
    virtual void SetHelpShow(bool show) = 0;
};

class CNoteBookHelp : public eng::Layer {
public:
    enum { kTagClose = 5, kTagSelect = 6, kTagMenu = 7 };
    enum { kZBack = 0, kZMenu = 1 };
    enum { kStateShowNext = 0, kStateHideNext = 1 };
    static constexpr const char* kAtlas = "ImgNoteBook/ImgNoteBookHelp.plist";

    CNoteBookHelp();  // plain construction: eng::makeRef<CNoteBookHelp>()
    const char* gameClassName() const override { return "CNoteBookHelp"; }

    void onEnter() override;
    void onExit() override;
    void backCallback(eng::Node* sender);

    CNoteBookHelpOwner* m_pNoteBook = nullptr;  // the notebook below, not owned
};
