#pragma once
// The offer wall: opens the host's wall of sponsored points, shows the
// points the host holds for the player and turns all of them into gold, one
// point for one gold. Returns to the screen it was opened from (m_nCallType).
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CIntegralWall : public eng::Layer {
public:
    enum { kTagReturn = 0, kTagGetMoney = 1, kTagOpenWall = 2, kTagCost = 3 };
    enum { kTagPoints = 4, kTagPointsGold = 14, kTagSuccess = 30, kTagNoPoints = 31, kTagGold = 40, kDigits = 10 };
    enum { kZBack = 0, kZMenu = 0, kZNumber = 1, kZMessage = 3 };
    enum { kAlign = 5 };
    enum { kModeShow = 1, kModeConvert = 2 };
    enum { kCallShop = 0, kCallResultOfCity = 1, kCallToolShop = 2, kCallSkillUpgrade = 3 };
    static constexpr float kCheckSeconds = 0.5f;
    static constexpr const char* kAtlas = "ImgIntegralWall/ImgIntegralWall.plist";
    static constexpr const char* kDigitPrefix = "WallNum";

    // Where Return goes: 0 shop hub, 1 city result, 2 tool shop, 3 skill upgrade.
    static int m_nCallType;

    static eng::Ref<CIntegralWall> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CIntegralWall"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    void backCallback(eng::Node* sender);
    void getMMoney(float dt);

    int GetMoney() const { return m_nMoney; }
    bool IsChecking() const { return m_bChecking; }
    int GetCheckMode() const { return m_nCheckMode; }

protected:
    CIntegralWall();

private:
    void GoBack();
    void StartCheck(int mode);
    void DrawPoints(float y1, float y2, int points, int gold);
    void DrawGold();

    int m_nMoney = 0;         // the points last received
    bool m_bChecking = true;
    int m_nCheckMode = kModeShow;
};
