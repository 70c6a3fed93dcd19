/*
 * Builds the screen that closes a province and books its outcome. onEnter takes total and time
 * from g_GameStatus and sex and skill level from the saved record, draws the verdict, books a won
 * province when m_bShowGoShop is set, then clears that flag so that entering again pays nothing
 * twice. The flag therefore has to be set between the constructor, which clears it, and onEnter.
 * Apart from the shop button, the ways out run through ContinueAction and RestartAction, which
 * hand over to SceneFlow.
 */
#include "results/ResultOfProvice.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/HostBridge.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

bool CResultOfProvice::m_bShowGoShop = false;

namespace {

// Guards the type - 1 index into Provinces: a type of 0 would give index -1.
bool IsProvince(int type) { return type >= 1 && type <= 3; }

// A record from disk may hold any gold; wrap like the record's own counters
// instead of overflowing.
int32_t AddGold(int32_t gold, int add) {
    // Signed overflow is undefined in C++, so the sum is made unsigned: 2147483647 plus 1 becomes
    // -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(gold) + static_cast<uint32_t>(add));
}

// Province passed, the next one opened; the record must be loaded.
void MarkPassed(tagGameRecordData& r, int type) {
    if (!IsProvince(type)) return;
    r.Provinces[type - 1].bPassed = 1;
    // Type 1 marks Provinces[0] passed and unlocks Provinces[1]; type 3 is the last and opens
    // nothing. Both writes just set 1, so a repeated call changes nothing.
    if (type < 3) r.Provinces[type].bUnlocked = 1;
}

// Each win changes the record, so there are never more than twenty; the
// bound only keeps a broken record from looping forever.
void CollectGoldRewards() {
    for (int i = 0; i < 20 && GlobalGameRecord.SuccessGold(); ++i) {
    }
}

}  // namespace

eng::Ref<CResultOfProvice> CResultOfProvice::create() {
    return eng::Ref<CResultOfProvice>(new CResultOfProvice());
}

eng::Ref<eng::Scene> CResultOfProvice::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CResultOfProvice::CResultOfProvice() {
    m_bShowGoShop = false;  // the city result sets it after building
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

// Halving comes before multiplying, so an odd total loses its half point first: 75 gives 37, then
// 74 at level 1 and 185 at level 3.
int CResultOfProvice::GirlBonus(int sex, int skillLevel, int total) {
    if (sex != 1) return 0;
    const int half = total / 2;
    switch (skillLevel) {
        case 0: return half;
        case 1: return half * 2;
        case 2: return half * 3;
        case 3: return half * 5;
        default: return 0;
    }
}

void CResultOfProvice::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const float w = win.width, h = win.height;

    const int type = g_GameStatus.GetCityType();
    const int total = g_GameStatus.GetGameResult();
    // Rounds the time tool took below zero can leave the sum there: shown as no time.
    const int seconds = std::max(0, g_GameStatus.GetGameTime());
    const bool won = total >= kPassResult;

    GlobalGameRecord.LoadRecord();
    // rec refers to the global record, which the booking below reloads and changes. The bonus is
    // worked out here, from the values before the booking.
    const tagGameRecordData& rec = GlobalGameRecord.m_GameRecord;
    const bool girl = rec.nSex == 1;
    const int bonus = won ? GirlBonus(rec.nSex, rec.nSkillLevel, total) : 0;

    addChild(CreateScaledImage("ImgResultOfProvice/Background.png", {0.50f * w, 0.50f * h}), kZBack);

    auto button = [&](const char* normal, const char* pressed, int tag, float x, float y) {
        eng::Ref<eng::MenuItemImage> item = eng::MenuItemImage::createWithFrames(
            normal, pressed, "", [this](eng::Node* sender) { backCallback(sender); });
        item->setPosition(x * w, y * h);
        item->setScale(sc.width);
        item->setTag(tag);
        return eng::Ref<eng::MenuItem>(item);
    };
    std::vector<eng::Ref<eng::MenuItem>> items;
    // Return does the same as the big button below: go on after a win, play again after a loss.
    items.push_back(button("Return1.png", "Return2.png", won ? kTagContinue : kTagOnceAgain, 0.10f, 0.90f));
    items.push_back(button("ImgProvice_Shop1.png", "ImgProvice_Shop2.png", kTagShop, 0.50f, 0.16f));
    if (won)
        items.push_back(button("continue1.png", "continue2.png", kTagContinue, 0.50f, 0.32f));
    else
        items.push_back(button("Onceagain1.png", "Onceagain2.png", kTagOnceAgain, 0.50f, 0.32f));

    addChild(CreateScaledSprite(won ? "ImgSuccess.png" : "ImgNoSuccess.png", {0.75f * w, 0.45f * h}), kZVerdict);

    if (!won && m_bShowGoShop) AddHint(w, h);

    eng::Ref<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    // The tag lets OnMaskDlgTouchFilter find this menu, and the shop button in it, when a touch
    // arrives.
    addChild(menu, kZMenu, kTagMenu);

    char name[32];
    std::snprintf(name, sizeof name, "Provice_%d.png", type);
    addChild(CreateScaledSprite(name, {0.50f * w, 0.90f * h}), kZNumber);

    DrawNumber(this, seconds / 60, {0.56f * w, 0.675f * h}, "Num_", kZNumber, kTagMinutes, 10, 0, 4);
    DrawNumber(this, seconds % 60, {0.745f * w, 0.675f * h}, "Num_", kZNumber, kTagSeconds, 10, 0, 4);
    DrawNumber(this, total, {0.47f * w, 0.60f * h}, "Num_", kZNumber, kTagResult, 10, 0, 5);
    if (won && girl) {
        addChild(CreateScaledSprite("BackPlus.png", {0.74f * w, 0.50f * h}), kZNumber);
        DrawNumber(this, bonus, {0.755f * w, 0.50f * h}, "Num_", kZNumber, kTagBonus, 10, 0, 5);
    }
    // The girl's bonus stands beside this as its own number and is not added in here.
    DrawNumber(this, won ? total : 0, {0.57f * w, 0.50f * h}, "Num_", kZNumber, kTagGold, 10, 0, 5);

    if (g_GlobalGameUnits.bSound == 1) {
        const char* sound = g_szSoundName[won ? 3 : 4];  // "Sound/pass" / "Sound/unPass"
        eng::AudioEngine::instance().playEffect(GlobalUtil::GetSoundFullPath(sound), false);
    }

    // Has to run before the flag is cleared below. The city levels are saved on a loss too.
    if (won && m_bShowGoShop) BookProvince(type, total, bonus);
    SaveCityLevels(type);

    m_bShowGoShop = false;
    ShowImgAD();
}

// Left visible at once; a touch on the Shop button passes it (the filter).
void CResultOfProvice::AddHint(float w, float h) {
    eng::Ref<CMaskDialog> dlg = CMaskDialog::create();
    dlg->SetCallBackObject(this, CMaskDialog::kOwnerResultOfProvice);
    dlg->AddPicture("ImgProvice_Shop0.png", {0.50f * w, 0.275f * h}, kZHintPicture, false, kTagHintPicture);
    m_pHintDlg = dlg.get();
    addChild(dlg, kZHint);
}

// Once per province played: the gold of the rounds (and the girl's bonus)
// reaches the saved gold, the province achievements are counted.
void CResultOfProvice::BookProvince(int type, int total, int bonus) {
    // The bonus is saved first and the second load reads it back: gold 100 with bonus 37 and total
    // 75 goes to 137, then to 212.
    if (bonus > 0) {
        GlobalGameRecord.LoadRecord();
        GlobalGameRecord.m_GameRecord.nGold = AddGold(GlobalGameRecord.m_GameRecord.nGold, bonus);
        GlobalGameRecord.SaveRecord();
    }
    GlobalGameRecord.LoadRecord();
    GlobalGameRecord.m_GameRecord.nGold = AddGold(GlobalGameRecord.m_GameRecord.nGold, total);
    // The win is saved with its gold: a process killed on this screen must
    // not leave the gold paid and the province still closed.
    MarkPassed(GlobalGameRecord.m_GameRecord, type);
    GlobalGameRecord.SaveRecord();

    // The achievement calls come after the save, when the record already holds the new gold and
    // the passed province.
    GlobalGameRecord.SuccessLevelCard(type);
    GlobalGameRecord.SuccessFinal(type, total);
    CollectGoldRewards();
}

void CResultOfProvice::SaveCityLevels(int type) {
    if (!IsProvince(type)) return;  // no block to write in the record
    int levels[10];
    g_GameStatus.GetPassLevel(type, levels);
    GlobalGameRecord.LoadRecord();
    for (int i = 0; i < 10; ++i) GlobalGameRecord.m_GameRecord.Provinces[type - 1].Cities[i].nLevel = levels[i];
    GlobalGameRecord.SaveRecord();
}

void CResultOfProvice::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    // The dialog is a child of the layer; this raw pointer must not be used once the screen is
    // left.
    m_pHintDlg = nullptr;
    eng::Layer::onExit();
}

void CResultOfProvice::keyBackClicked() {
    // The click is played here, so both actions get false and don't play it a second time.
    CGameStatus::PlayBtnSound();
    if (g_GameStatus.GetGameResult() < kPassResult)
        RestartAction(false);
    else
        ContinueAction(false);
}

void CResultOfProvice::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagContinue:
            ContinueAction(true);
            break;
        case kTagOnceAgain:
            RestartAction(true);
            break;
        case kTagShop:
            SceneFlow::GoToolShop(2);
            break;
        default:
            break;
    }
}

void CResultOfProvice::ContinueAction(bool sound) {
    if (sound) CGameStatus::PlayBtnSound();
    const int type = g_GameStatus.GetCityType();
    if (!IsProvince(type)) return;
    GlobalGameRecord.LoadRecord();
    // Needed because an entry without the flag skips BookProvince; after a booked win it writes
    // the same values again.
    MarkPassed(GlobalGameRecord.m_GameRecord, type);
    GlobalGameRecord.SaveRecord();
    if (type == 3) {
        SceneFlow::GoGameEnd();
        return;
    }
    // The selection is built before the status is reset.
    SceneFlow::GoSelGameScene(type + 1);
    g_GameStatus.ResetGameData();
}

void CResultOfProvice::RestartAction(bool sound) {
    if (sound) CGameStatus::PlayBtnSound();
    const int type = g_GameStatus.GetCityType();
    if (IsProvince(type)) {
        SceneFlow::BeginProvince(type);
        return;
    }
    SceneFlow::GoMapOfCity(true, false);
}

int CResultOfProvice::OnMaskDlgCallBack(int) { return 1; }

// Looks the button up at each touch, since the hint is added before the menu exists. Without a
// menu or shop button no touch passes.
bool CResultOfProvice::OnMaskDlgTouchFilter(eng::Vec2 point) {
    eng::Node* menu = getChildByTag(kTagMenu);
    eng::Node* shop = menu ? menu->getChildByTag(kTagShop) : nullptr;
    return shop && shop->worldBoundingBox().contains(point);
}
