#pragma once
// The tool shop: pick one of the four tool rows and buy one piece of it for
// gold; every purchase floats a "+1" up from its row. Returns to the screen
// it was opened from (m_nCallType).
#include <deque>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "shop/NoGoldDialog.h"
#include "ui/MaskDialog.h"

class CToolShop : public eng::Layer, public CMaskDlgOwner {
public:
    enum { kTagReturn = 1, kTagBuy = 2, kTagRow0 = 3, kTagRow1 = 4, kTagRow2 = 5, kTagRow3 = 6, kTagMenu = 11 };
    enum { kTagDlgFreeGold = 8 };
    enum {
        kTagGold = 100,
        kTagCount0 = 110,  // rows 1-3 at 120, 130, 140
        kTagPrice0 = 150,  // rows 1-3 at 160, 170, 180
        kTagRowStep = 10,
        kDigits = 10,
        kTagAddUpFirst = 500,
        kAddUpTags = 100,
    };
    enum { kAlignGold = 5, kAlignCount = 4, kAlignPrice = 5 };
    enum { kZBack = 0, kZMenu = 1, kZNumber = 2, kZAddUp = 5, kZMaskDlg = 5 };
    enum { kCallShop = 0, kCallResultOfCity = 1, kCallResultOfProvice = 2 };
    static constexpr float kAddUpRiseSeconds = 0.5f;
    static constexpr float kAddUpFadeSeconds = 0.5f;
    static constexpr float kAddUpRise = 70.0f;  // design pixels
    static constexpr const char* kAtlas = "ImgToolShop/ImgToolShop.plist";
    static constexpr const char* kNoGoldMessage = kNoGoldMessagePicture;
    static constexpr const char* kCountFullMessage = "ImgToolShopFullCount.png";

    // Where Return goes: 0 shop hub, 1 city result, 2 province result.
    static int m_nCallType;

    static eng::Ref<CToolShop> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CToolShop"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void backCallback(eng::Node* sender);
    void SetBtnSelect(int row);
    void AddMove(int row);
    void AddMoveCallBack(eng::Node* node, int tag);
    int OnMaskDlgCallBack(int tag) override;
    bool OnMaskDlgTouchFilter(eng::Vec2 point) override;

    CMaskDialog* GetMaskDlg() const { return m_pMaskDlg; }
    int GetSelect() const { return m_nSelect; }
    size_t GetFreeTagCount() const { return m_FreeTags.size(); }

protected:
    CToolShop();

private:
    void Buy();
    void GoBack();
    void DrawGoldAndCounts();
    void ShowDialog(bool noGold);

    int m_nSelect = 0;
    CMaskDialog* m_pMaskDlg = nullptr;  // a child of the layer
    eng::Node* m_pMenu = nullptr;
    std::deque<int> m_FreeTags;          // free tags of the "+1" sprites
};
