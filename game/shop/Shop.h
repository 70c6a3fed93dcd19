#pragma once
// The shop hub: the player's gold, the ways to the tool shop, the skill
// upgrade and the offer wall, and the game music sold as a download.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "ui/MaskDialog.h"

class CShop : public eng::Layer, public CMaskDlgOwner {
public:
    enum { kTagReturn = 1, kTagTools = 2, kTagSkills = 3, kTagFreeGold = 5, kTagMusic = 6 };
    enum { kTagDlgQuestion = 6, kTagDlgOK = 7, kTagDlgCancel = 8 };
    enum { kTagGold = 50, kGoldDigits = 10, kGoldAlign = 5 };
    enum { kZBack = 0, kZGold = 1, kZMenu = 2, kZMaskDlg = 5 };
    enum { kZDlgQuestion = 4 };
    static constexpr const char* kAtlas = "ImgShop/ImgShop.plist";
    static constexpr const char* kGoldDigitPrefix = "ImgShopBNum";
    static constexpr const char* kMusicPathAndQuery = "/d.aspx?id=7";

    static eng::Ref<CShop> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CShop"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void backCallback(eng::Node* sender);
    int OnMaskDlgCallBack(int tag) override;
    bool OnMaskDlgTouchFilter(eng::Vec2 point) override;

    CMaskDialog* GetMaskDlg() const { return m_pMaskDlg; }

protected:
    CShop();

private:
    void BuyMusic();
    void DrawGold(int gold);

    CMaskDialog* m_pMaskDlg = nullptr;  // a child of the layer
};
