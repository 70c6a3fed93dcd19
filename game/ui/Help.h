#pragma once
// The help page: one picture and a way back to the title.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CHelp : public eng::Layer {
public:
    enum { kTagReturn = 1 };
    enum { kZBack = 0, kZMenu = 1 };
    static constexpr const char* kAtlas = "ImgHelp/ImgHelp.plist";

    static eng::Ref<CHelp> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CHelp"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

protected:
    CHelp();
};
