/*
 * Shows the outcome of a city's round and, when the result is new, books it into the running
 * totals and checks the achievements. scene() puts the round's time and right answers into
 * g_GameStatus, and onEnter reads its figures from there, so the screen can also be built without
 * a new result. The buttons lead to the side screens or on to the next city. The back key and the
 * return button open a dialog whose answer arrives in ExitDlgCallBack.
 */
#include "results/ResultOfCity.h"

#include <algorithm>
#include <cstdio>

#include "base/GlobalUtil.h"
#include "base/HostBridge.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

// Static, so the records outlive the layer: a screen built later with newResult false can still
// hand them to the notebook.
tagReadBase CResultOfCity::m_TagDictionary[5] = {};

namespace {
// The stars' x by how many there are (row n − 1), all at 0.50 h.
const float kStarX[3][3] = {{0.315f}, {0.315f, 0.50f}, {0.315f, 0.50f, 0.685f}};
}  // namespace

eng::Ref<CResultOfCity> CResultOfCity::create() { return eng::Ref<CResultOfCity>(new CResultOfCity()); }

eng::Ref<eng::Scene> CResultOfCity::scene(tagResultOfCity result, bool newResult) {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    eng::Ref<CResultOfCity> layer = create();
    layer->m_bNewResult = newResult;
    if (newResult) {
        // Must happen before the layer enters, because onEnter draws and books from g_GameStatus.
        // Without a new result the `result` argument is ignored and the status keeps its values.
        g_GameStatus.SetCurGameInfo(result.nGameTime, result.nRightNum);
        for (int i = 0; i < 5; ++i) m_TagDictionary[i] = result.TagDictionary[i];
    }
    s->addChild(layer);
    return s;
}

CResultOfCity::CResultOfCity() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

void CResultOfCity::onEnter() {
    eng::Layer::onEnter();
    // Rebuilt straight over itself, the old screen's exit has just unloaded the atlas.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledSprite("BackGround.png", {0.50f * w, 0.50f * h}), kZBack);

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "BtnReturn.png", "BtnReturn1.png", 0.10f, 0.90f},
        {kTagContinue, "BtnContinue.png", "BtnContinue1.png", 0.50f, 0.36f},
        {kTagAnswers, "cankaodaan1.png", "cankaodaan2.png", 0.50f, 0.25f},
        {kTagTools, "BtnDaoJu1.png", "BtnDaoJu2.png", 0.15f, 0.10f},
        {kTagFreeGold, "BtnMianFei1.png", "BtnMianFei2.png", 0.62f, 0.10f},
        {kTagAchievement, "BtnChengJiu1.png", "BtnChengJiu2.png", 0.85f, 0.10f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);

    char name[32];
    std::snprintf(name, sizeof name, "City_%d.png", g_GameStatus.GetCityID());
    addChild(CreateScaledSprite(name, {0.50f * w, 0.94f * h}), kZNumber);

    // The time tool can take a round below zero: shown as no time, booked as it is.
    const int seconds = std::max(0, g_GameStatus.GetCurGameTime());
    // 125 seconds are drawn as 2 here and 5 below.
    DrawNumber(this, seconds / 60, {0.50f * w, 0.6745f * h}, "Num", kZNumber, kTagMinutes, 10, 0, 4);
    DrawNumber(this, seconds % 60, {0.695f * w, 0.6745f * h}, "Num", kZNumber, kTagSeconds, 10, 0, 4);
    DrawNumber(this, g_GameStatus.GetCurGameResult(), {0.39f * w, 0.60f * h}, "Num", kZNumber, kTagGold, 10, 0, 5);

    const int level = g_GameStatus.GetCurGameLevel();
    // A level outside 1-3 draws no star, and the check also keeps the row index of kStarX in
    // range. Level 2 places stars at 0.315 and 0.50 of the width.
    for (int i = 0; level >= 1 && level <= 3 && i < level; ++i)
        addChild(CreateScaledSprite("ResultLevel.png", {kStarX[level - 1][i] * w, 0.50f * h}), kZStar);

    // The order of the two conditions matters: BookNewResult changes totals and achievements, so
    // it must not run for a screen that is merely shown again.
    if (m_bNewResult && BookNewResult()) AddLight();

    eng::Ref<CExitDlg> dlg = eng::makeRef<CExitDlg>();
    dlg->SetParentObj(this, CExitDlg::kOwnerResultOfCity);
    // Built hidden with the screen, so opening and cancelling it later only switches its
    // visibility.
    dlg->setVisible(false);
    dlg->setPosition(0, 0);
    // A plain pointer that owns nothing: the layer holds the dialog as its child, and onExit
    // clears the pointer.
    m_pExitDlg = dlg.get();
    addChild(dlg, kZExitDlg);

    ShowPunchBoxAD();
}

void CResultOfCity::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    m_pExitDlg = nullptr;
    eng::Layer::onExit();
}

// The order of the achievement checks is fixed: perfect-round run, total
// time, first stars, three-star totals, then gold.
bool CResultOfCity::BookNewResult() {
    const int seconds = g_GameStatus.GetCurGameTime();
    const int level = g_GameStatus.GetCurGameLevel();
    g_GameStatus.AddGameTime(seconds);
    g_GameStatus.AddGameResult(g_GameStatus.GetCurGameResult());

    bool won = false;
    // Five right answers continue the run and fewer end it. The run is extended before it is
    // checked, so this round already counts towards the achievement.
    if (g_GameStatus.GetCurRightCount() < 5) {
        g_GameStatus.ResetRightCount();
    } else {
        g_GameStatus.AddRightCount();
        if (GlobalGameRecord.SuccessPerfectPassGame(g_GameStatus.GetRightCount())) {
            g_GameStatus.SetSuccess(true);
            won = true;
        }
    }
    // The checks do not exclude each other, so one round can win several achievements.
    if (GlobalGameRecord.SuccessGameTime(seconds)) {
        g_GameStatus.SetSuccess(true);
        won = true;
    }
    if (GlobalGameRecord.SuccessFirstStar(level)) {
        g_GameStatus.SetSuccess(true);
        won = true;
    }
    bool thirdStar = false;
    // The total is checked only for a round of level 3 or more; for lower levels the call is never
    // made.
    if (level > 2 && GlobalGameRecord.SuccessTotalThirdStar()) {
        g_GameStatus.SetSuccess(true);
        thirdStar = true;
    }
    // The gold check is reached only when one of the checks above has won something.
    if (!won && !thirdStar) return false;
    // One gold reward may lift the gold over the next threshold.
    while (GlobalGameRecord.SuccessGold()) {
    }
    return true;
}

// The light shares the achievement button's x, 0.85 of the width, and so points the player to what
// was just won. It turns without end, since each turn stops at the angle it started from.
void CResultOfCity::AddLight() {
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Ref<eng::Sprite> light = CreateScaledSprite("light.png", {0.85f * win.width, 0.122f * win.height});
    light->runAction(eng::RepeatForever::create(eng::RotateBy::create(kLightTurnSeconds, 360.0f)));
    addChild(light, kZLight);
}

void CResultOfCity::keyBackClicked() {
    // The back key does not close an open dialog; only its own answer does.
    if (m_pExitDlg && m_pExitDlg->isVisible()) return;
    CGameStatus::PlayBtnSound();
    if (!m_pExitDlg) return;
    m_pExitDlg->SetTitleImgName("ImgExit_ReStart.png");
    m_pExitDlg->setVisible(true);
}

void CResultOfCity::backCallback(eng::Node* sender) {
    if (!sender) return;
    const bool dialogShown = m_pExitDlg && m_pExitDlg->isVisible();
    switch (sender->getTag()) {
        case kTagReturn:
            if (dialogShown) return;
            keyBackClicked();
            break;
        case kTagAnswers:
            // Passes the static records, so this works for a new result and for one shown again.
            SceneFlow::GoNoteBook(m_TagDictionary);
            break;
        case kTagContinue:
            if (dialogShown) return;
            Continue();
            break;
        case kTagTools:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoToolShop(1);
            break;
        case kTagFreeGold:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoIntegralWall(1);
            break;
        case kTagAchievement:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoAchievement(3);
            // 3 equals CAchievement::kFromResultOfCity, the call type for which that screen's
            // Close returns to the city result.
            break;
        default:
            break;
    }
}

// Cities are numbered 100 * type + 1 to + 10. With type 2, city 207 leads on to 208, while 210 is
// the last and leads to the province result.
void CResultOfCity::Continue() {
    const int type = g_GameStatus.GetCityType();
    if (type < 1 || type > 3) return;
    const int last = 100 * type + 10;
    const int id = g_GameStatus.GetCityID();
    const int level = g_GameStatus.GetCurGameLevel();
    // The level goes in before SetCityID moves on, so it is stored while the city just played is
    // still the current one.
    g_GameStatus.SetPassLevel(level);
    if (id >= last) {
        SceneFlow::GoResultOfProvice(true);
        return;
    }
    g_GameStatus.SetCityID(id + 1);
    g_GameStatus.SetPassLevel(0);  // opens the next city; a higher level stays
    SceneFlow::GoMapOfCity(false, true);
}

// Cancelling only hides the dialog. Confirming starts the current province again through
// BeginProvince, provided the city type is 1-3; otherwise nothing changes.
void CResultOfCity::ExitDlgCallBack(bool bOK) {
    if (!bOK) {
        if (m_pExitDlg) m_pExitDlg->setVisible(false);
        return;
    }
    const int type = g_GameStatus.GetCityType();
    if (type < 1 || type > 3) return;
    SceneFlow::BeginProvince(type);
}
