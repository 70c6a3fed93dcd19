/*
 * Asks the host for the player's points on a timer and either shows them or converts them into
 * gold. A button does not get its answer at once: StartCheck sets the mode and m_bChecking, and
 * getMMoney does the work on a later tick. An answer of zero keeps the check open, any other value
 * closes it. Gold lives in the global record, which is loaded before it is drawn or changed and
 * saved after a conversion. Result messages are built hidden and stay up until a touch ends.
 */
#include "shop/IntegralWall.h"

#include "base/GlobalUtil.h"
#include "base/HostBridge.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "shop/ShopEconomy.h"
#include "shop/ToolShop.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

// Static, so the value can be set before the screen exists and outlasts it. GoBack reads it; a
// value outside the four kCall codes plays the button sound but leaves the screen where it is.
int CIntegralWall::m_nCallType = CIntegralWall::kCallShop;

eng::Ref<CIntegralWall> CIntegralWall::create() { return eng::Ref<CIntegralWall>(new CIntegralWall()); }

eng::Ref<eng::Scene> CIntegralWall::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CIntegralWall::CIntegralWall() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void CIntegralWall::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgIntegralWall/WallBack.png", {w * 0.50f, h * 0.50f}), kZBack);

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "WallBtnBack.png", "WallBtnBack2.png", 0.10f, 0.90f},
        {kTagGetMoney, "WallBtnGetMoney.png", "WallBtnGetMoney2.png", 0.835f, 0.455f},
        {kTagOpenWall, "WallBtnOpen.png", "WallBtnOpen2.png", 0.50f, 0.22f},
        {kTagCost, "WallBtnCost.png", "WallBtnCost2.png", 0.50f, 0.09f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);

    // A balance check starts as soon as the screen is in.
    m_nCheckMode = kModeShow;
    m_bChecking = true;
    m_nMoney = 0;
    schedule(&CIntegralWall::getMMoney, kCheckSeconds);

    const char* const kMessages[2] = {"WallMok.png", "WallNoM.png"};
    const int kMessageTags[2] = {kTagSuccess, kTagNoPoints};
    for (int i = 0; i < 2; ++i) {
        eng::Ref<eng::Sprite> s = CreateScaledSprite(kMessages[i], {w * 0.50f, h * 0.50f});
        s->setVisible(false);
        addChild(s, kZMessage, kMessageTags[i]);
    }

    // DrawGold reads the global record, so the record has to be loaded first.
    GlobalGameRecord.LoadRecord();
    DrawGold();
}

void CIntegralWall::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    unschedule(&CIntegralWall::getMMoney);
    eng::Layer::onExit();
}

void CIntegralWall::DrawGold() {
    const eng::Size win = eng::Director::instance().getWinSize();
    DrawNumber(this, GlobalGameRecord.m_GameRecord.nGold, {win.width * 0.30f, win.height * 0.595f}, kDigitPrefix,
               kZNumber, kTagGold, kDigits, 0, kAlign);
}

void CIntegralWall::DrawPoints(float y1, float y2, int points, int gold) {
    const eng::Size win = eng::Director::instance().getWinSize();
    DrawNumber(this, points, {win.width * 0.445f, win.height * y1}, kDigitPrefix, kZNumber, kTagPoints, kDigits, 0,
               kAlign);
    DrawNumber(this, gold, {win.width * 0.545f, win.height * y2}, kDigitPrefix, kZNumber, kTagPointsGold, kDigits, 0,
               kAlign);
}

void CIntegralWall::keyBackClicked() { GoBack(); }

void CIntegralWall::GoBack() {
    CGameStatus::PlayBtnSound();
    switch (m_nCallType) {
        case kCallShop:
            SceneFlow::GoShop();
            break;
        case kCallResultOfCity:
            SceneFlow::GoBackToResultOfCity();
            break;
        case kCallToolShop:
            // The tool shop keeps its own way back.
            SceneFlow::GoToolShop(CToolShop::m_nCallType);
            break;
        case kCallSkillUpgrade:
            SceneFlow::GoSkillUpgrade();
            break;
        default:
            break;
    }
}

// Starts a check or redirects a running one: there is one mode and one flag, so the last button
// pressed decides what the next answer is used for. Pressing convert while a show check still
// waits turns that wait into a conversion.
void CIntegralWall::StartCheck(int mode) {
    m_nCheckMode = mode;
    m_bChecking = true;
    m_nMoney = 0;
    schedule(&CIntegralWall::getMMoney, kCheckSeconds);
}

void CIntegralWall::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagReturn:
            GoBack();
            break;
        case kTagGetMoney:
            StartCheck(kModeShow);
            break;
        case kTagOpenWall:
            OpenWall();
            break;
        case kTagCost:
            StartCheck(kModeConvert);
            break;
        default:
            break;
    }
}

void CIntegralWall::getMMoney(float) {
    // The timer keeps ticking after an answer has come; this flag turns the later ticks into
    // no-ops until StartCheck sets it again.
    if (!m_bChecking) return;
    if (m_nCheckMode == kModeShow) {
        int p = GetWallMoney();
        m_nMoney = p;
        // Zero counts as no answer yet, so the next tick, half a second on, asks again. An answer
        // of 120 ends the check and draws 120 as points and 120 as the gold they would bring; -1
        // ends it too and draws 0 for both.
        if (p != 0) m_bChecking = false;
        // Any answer below zero means the host has none to give.
        if (p < 0) m_nMoney = p = 0;
        DrawPoints(0.445f, 0.35f, p, m_nMoney);
        return;
    }
    if (m_nCheckMode != kModeConvert) return;
    const int p = GetWallMoney();
    m_nMoney = p;
    eng::log("1*** %d", p);
    // As in show mode, zero leaves the check open. No message appears and the conversion goes
    // through on the first tick that brings a positive number.
    if (p == 0) return;
    // Cleared before anything is paid, so a later tick cannot convert the same answer again.
    m_bChecking = false;
    if (p < 0) {
        m_nMoney = 0;
        if (eng::Node* n = getChildByTag(kTagNoPoints)) n->setVisible(true);
        return;
    }
    // The whole amount is charged at the host, then credited to the record. Loading before
    // AddWallGold puts the gold on top of the stored state, and the save must follow or the gold
    // would exist in memory only. With 120 points the host is charged 120, and both point figures
    // then drop to 0.
    CostWallMoney(static_cast<float>(p));
    GlobalGameRecord.LoadRecord();
    ShopEconomy::AddWallGold(GlobalGameRecord.m_GameRecord, p);
    GlobalGameRecord.SaveRecord();
    m_nMoney = 0;
    DrawPoints(0.45f, 0.355f, 0, 0);
    // The gold figure follows the conversion, so the player sees what was paid.
    DrawGold();
    if (eng::Node* n = getChildByTag(kTagSuccess)) n->setVisible(true);
}

bool CIntegralWall::onTouchBegan(eng::Touch*) { return true; }

void CIntegralWall::onTouchEnded(eng::Touch*) {
    // Both messages are checked because either may be showing, and a later check can bring up the
    // second while the first is still there.
    if (eng::Node* n = getChildByTag(kTagNoPoints); n && n->isVisible()) n->setVisible(false);
    if (eng::Node* n = getChildByTag(kTagSuccess); n && n->isVisible()) n->setVisible(false);
}
