/*
 * Shows the character with the current skill level and sells the next one. onEnter loads the
 * shared record, remembers the character and builds a hidden dialog holding all possible messages;
 * the draw methods place their sprites under fixed tags so that they can be replaced. The up
 * button runs Upgrade, which reloads the record, lets ShopEconomy charge it, saves, redraws and
 * has ShowDialog pick the message. The dialog's free-gold button comes back through
 * OnMaskDlgCallBack and leads to the offer wall.
 */
#include "shop/SkillUpgrade.h"

#include <cstdio>
#include <string>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "shop/ShopEconomy.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

namespace {
// Indexed by level - 1: the mark for level 3 stands at 0.44 of the width.
constexpr float kMarkX[3] = {0.22f, 0.33f, 0.44f};
}

eng::Ref<CSkillUpgrade> CSkillUpgrade::create() { return eng::Ref<CSkillUpgrade>(new CSkillUpgrade()); }

eng::Ref<eng::Scene> CSkillUpgrade::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CSkillUpgrade::CSkillUpgrade() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

void CSkillUpgrade::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    GlobalGameRecord.LoadRecord();
    const tagGameRecordData& rec = GlobalGameRecord.m_GameRecord;
    // Must be set before DrawLevel, which picks the level picture by it.
    m_nSex = rec.nSex;

    addChild(CreateScaledImage("ImgSkill/ImgSkill_BK.png", {w * 0.50f, h * 0.50f}), kZBack);

    eng::Ref<CMaskDialog> dlg = CMaskDialog::create();
    dlg->SetCallBackObject(this, CMaskDialog::kOwnerSkillUpgrade);
    AddNoGoldControls(*dlg, win, kTagDlgFreeGold);
    const char* const kMessages[4] = {kLevelMessage[1], kLevelMessage[2], kLevelMessage[3], kMaxLevelMessage};
    // These four share one spot, so ShowDialog has to leave at most one of them visible.
    for (const char* m : kMessages) dlg->AddPicture(m, {w * 0.50f, h * 0.30f}, 1, false, 0, false);
    dlg->setVisible(false);
    m_pMaskDlg = dlg.get();
    addChild(dlg, kZMaskDlg);

    // Any other value, such as the 0 left by ClearSex, gets no character and no level picture;
    // gold, marks and price are drawn all the same.
    const char* character = m_nSex == kGirl ? "ImgSkill_Girl.png" : m_nSex == kBoy ? "ImgSkill_Boy.png" : nullptr;
    if (character) addChild(CreateScaledSprite(character, {w * 0.50f, h * 0.35f}), kZCharacter);

    DrawGold(rec.nGold);
    DrawLevel(ShopEconomy::SkillLevel(rec));

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "ImgSkill_Return1.png", "ImgSkill_Return2.png", 0.10f, 0.90f},
        {kTagUp, "ImgSkill_Up1.png", "ImgSkill_Up2.png", 0.50f, 0.10f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu, kTagMenu);
}

void CSkillUpgrade::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CSkillUpgrade::DrawGold(int gold) {
    const eng::Size win = eng::Director::instance().getWinSize();
    DrawNumber(this, gold, {win.width * 0.36f, win.height * 0.605f}, kDigitPrefix, kZLevel, kTagGold, kDigits, 0,
               kAlign);
}

// One rule for entry and after an upgrade: the level picture, a mark per
// level reached and the price of the next one.
void CSkillUpgrade::DrawLevel(int level) {
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    removeChildByTag(kTagLevelPicture, true);
    if (m_nSex == kGirl || m_nSex == kBoy) {
        char name[64];
        std::snprintf(name, sizeof name, m_nSex == kGirl ? "ImgSkill_GirlLevel%d.png" : "ImgSkill_BoyLevel%d.png",
                      level);
        addChild(CreateScaledSprite(name, {w * 0.498f, h * 0.29f}), kZLevel, kTagLevelPicture);
    }

    // All three marks are cleared and then rebuilt. Level 2 puts tags 9 and 10 at 0.22 and 0.33 of
    // the width and leaves 11 empty.
    for (int i = 0; i < ShopEconomy::kSkillLevelMax; ++i) removeChildByTag(kTagMark1 + i, true);
    for (int i = 0; i < level && i < ShopEconomy::kSkillLevelMax; ++i) {
        addChild(CreateScaledSprite("ImgSkill_SkillLevel.png", {w * kMarkX[i], h * 0.235f}), kZLevel, kTagMark1 + i);
    }

    const int price = ShopEconomy::NextSkillPrice(level);
    if (price > 0) {
        DrawNumber(this, price, {w * 0.62f, h * 0.228f}, kDigitPrefix, kZLevel, kTagPrice, kDigits, 0, kAlign);
    } else {
        // At level 3 there is no next price, so the ten digit tags 120 to 129 are cleared; without
        // this the 500 paid last would stay on screen.
        for (int i = 0; i < kDigits; ++i) removeChildByTag(kTagPrice + i, true);
    }
}

// Each message is switched on or off, not just the new one, because the dialog is reused and would
// otherwise still show the previous text. The free-gold button goes with message 0 alone.
void CSkillUpgrade::ShowDialog(int message) {
    if (!m_pMaskDlg) return;
    const bool noGold = message == 0;
    m_pMaskDlg->SetCtlVisible(std::string(kNoGoldMessage), noGold);
    m_pMaskDlg->SetCtlVisible(kTagDlgFreeGold, noGold);
    for (int l = 1; l <= 3; ++l) m_pMaskDlg->SetCtlVisible(std::string(kLevelMessage[l]), message == l);
    m_pMaskDlg->SetCtlVisible(std::string(kMaxLevelMessage), message == 4);
    m_pMaskDlg->setVisible(true);
}

void CSkillUpgrade::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoShop();
}

void CSkillUpgrade::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagReturn:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoShop();
            break;
        case kTagUp:
            Upgrade();
            break;
        default:
            break;
    }
}

void CSkillUpgrade::Upgrade() {
    CGameStatus::PlayBtnSound();
    GlobalGameRecord.LoadRecord();
    tagGameRecordData& rec = GlobalGameRecord.m_GameRecord;
    // Level 1 with 350 gold pays 300 and ends at level 2 with 50. Both refusals return before the
    // save, since the record is unchanged.
    switch (ShopEconomy::UpgradeSkill(rec)) {
        case ShopEconomy::kSkillAtMax:
            ShowDialog(4);
            return;
        case ShopEconomy::kSkillNoGold:
            ShowDialog(0);
            return;
        default:
            break;
    }
    GlobalGameRecord.SaveRecord();
    const int level = ShopEconomy::SkillLevel(rec);
    DrawLevel(level);
    // After a success level is 1 to 3, which are also the message numbers of ShowDialog.
    ShowDialog(level);
    DrawGold(rec.nGold);
}

int CSkillUpgrade::OnMaskDlgCallBack(int tag) {
    if (tag == kTagDlgFreeGold) {
        if (m_pMaskDlg) m_pMaskDlg->setVisible(false);
        SceneFlow::GoIntegralWall(3);
    }
    return 1;
}

bool CSkillUpgrade::OnMaskDlgTouchFilter(eng::Vec2) { return false; }
