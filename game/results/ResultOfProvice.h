#pragma once
// After the tenth city of a province: total time, total result and gold,
// the verdict (won at 60 or more of 100), the one-time booking of a won
// province's gold and achievements, and the ways on (next province or game
// end, play again, the tool shop).
#include "engine/Engine.h"
#include "ui/MaskDialog.h"

class CResultOfProvice : public eng::Layer, public CMaskDlgOwner {
public:
    enum {
        kTagContinue = 3,
        kTagOnceAgain = 4,
        kTagShop = 5,
        kTagMenu = 8,
        kTagMinutes = 10,
        kTagSeconds = 20,
        kTagResult = 30,
        kTagGold = 40,
        kTagBonus = 50,
    };
    enum { kZBack = 0, kZNumber = 1, kZMenu = 2, kZVerdict = 3, kZHint = 100 };
    enum { kTagHintPicture = 0, kZHintPicture = 1 };
    static constexpr int kPassResult = 60;  // a province is won from this total on
    static constexpr const char* kAtlas = "ImgResultOfProvice/ImgResultOfProvice.plist";

    static eng::Ref<CResultOfProvice> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CResultOfProvice"; }

    // True only on the entry straight from the city result: the province is
    // booked then and the shop hint offered.
    static bool m_bShowGoShop;
    static void SetShowGoShop(bool show) { m_bShowGoShop = show; }

    // The girl's bonus on a won province: half the total (rounded down)
    // times 1, 2, 3 or 5 by skill level 0-3; nothing for the boy or another level.
    static int GirlBonus(int sex, int skillLevel, int total);

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

    int OnMaskDlgCallBack(int tag) override;
    bool OnMaskDlgTouchFilter(eng::Vec2 point) override;

    CMaskDialog* GetHintDlg() const { return m_pHintDlg; }

protected:
    CResultOfProvice();

private:
    void AddHint(float w, float h);
    void BookProvince(int type, int total, int bonus);
    void SaveCityLevels(int type);
    void ContinueAction(bool sound);
    void RestartAction(bool sound);

    CMaskDialog* m_pHintDlg = nullptr;  // a child of the layer, only on a lost province from the city result
};
