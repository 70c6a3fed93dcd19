#pragma once
// Settings: music and sound switches, the about page, and erasing the
// player's progress after a yes/no in a modal dialog.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "ui/MaskDialog.h"

class CSetGame : public eng::Layer, public CMaskDlgOwner {
public:
    enum {
        kTagMenu = 0,
        kTagReturn = 1,
        kTagAbout = 2,
        kTagCleanAll = 3,
        kTagMusicOpen = 4,
        kTagMusicClose = 5,
        kTagSoundOpen = 6,
        kTagSoundClose = 7,
        kTagCleanYes = 8,
        kTagCleanNo = 9,
    };
    enum { kZBack = 0, kZMenu = 1, kZMaskDlg = 3 };
    static constexpr const char* kAtlas = "ImgSetGame/ImgSetGame.plist";

    static eng::Ref<CSetGame> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CSetGame"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void backCallback(eng::Node* sender);
    int OnMaskDlgCallBack(int tag) override;
    bool OnMaskDlgTouchFilter(eng::Vec2 point) override;

    CMaskDialog* GetMaskDlg() const { return m_pMaskDlg; }

protected:
    CSetGame();

private:
    void SwitchSetting(int tag);

    CMaskDialog* m_pMaskDlg = nullptr;  // a child of the layer
    eng::Node* m_pMenu = nullptr;
};
