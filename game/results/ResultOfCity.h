#pragma once
// After every city round: time, gold and stars of the round, the booking of
// a new result into the province totals and the achievements, and the ways
// on (continue, restart, the notebook, the shops, the achievements).
#include "engine/Engine.h"
#include "questions/ReadBase.h"
#include "round/RoundResult.h"
#include "ui/ExitDlg.h"

class CResultOfCity : public eng::Layer, public CExitDlgOwner {
public:
    enum {
        kTagReturn = 1,
        kTagAnswers = 2,
        kTagContinue = 3,
        kTagTools = 4,
        kTagFreeGold = 6,
        kTagAchievement = 7,
        kTagMinutes = 10,
        kTagSeconds = 20,
        kTagGold = 30,
    };
    enum { kZBack = 0, kZNumber = 1, kZStar = 2, kZLight = 3, kZMenu = 5, kZExitDlg = 11 };
    static constexpr const char* kAtlas = "ImgResultOfCity/ImgResultOfCity.plist";
    static constexpr float kLightTurnSeconds = 3.0f;

    static eng::Ref<CResultOfCity> create();
    // newResult false: the record is ignored and the last booked result is shown.
    static eng::Ref<eng::Scene> scene(tagResultOfCity result, bool newResult);
    const char* gameClassName() const override { return "CResultOfCity"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);
    void ExitDlgCallBack(bool bOK) override;

    // The five questions of the last booked round; outlives the screen.
    static tagReadBase m_TagDictionary[5];

    bool m_bNewResult = false;

protected:
    CResultOfCity();

private:
    // True when the booking won an achievement (the light is then shown).
    bool BookNewResult();
    void AddLight();
    void Continue();

    CExitDlg* m_pExitDlg = nullptr;
};
