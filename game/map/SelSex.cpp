/*
 * Lets the player pick a girl or boy character and writes the choice to the saved record. onEnter
 * builds both sets of pictures and buttons at once, and ShowPick switches between them by
 * visibility alone, with m_nSex as the state behind it. Picking changes only this layer; the
 * record is touched when a confirm button is pressed, which then leads on to province selection at
 * page 1. Going back to the title saves nothing.
 */
#include "map/SelSex.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

namespace {
const char* const kAtlas = "ImgSelSex/ImgSelSex.plist";
}

CSelSex::CSelSex() {
    m_pCache = &eng::SpriteFrameCache::instance();
    m_pCache->addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

eng::Ref<CSelSex> CSelSex::create() { return eng::Ref<CSelSex>(new CSelSex()); }

eng::Ref<eng::Scene> CSelSex::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

void CSelSex::onEnter() {
    eng::Layer::onEnter();
    // The screen we replace may share this atlas and has just unloaded it.
    m_pCache->addSpriteFramesWithFile(kAtlas);
    eng::Size win = eng::Director::instance().winSize();
    float w = win.width, h = win.height;

    // Returns a raw pointer for the members to keep. It stays valid after the local reference is
    // gone because the layer holds the sprite as a child.
    auto add = [&](eng::Ref<eng::Sprite> sp, int z) {
        addChild(sp, z);
        return sp.get();
    };
    add(CreateScaledImage("ImgCommon/DefaultBack.png", {0.50f * w, 0.50f * h}), 0);
    add(CreateScaledSprite("SelSexTop.png", {0.50f * w, 0.90f * h}), 2);
    add(CreateScaledSprite("SelSexCreate.png", {0.50f * w, 0.82f * h}), 1);
    add(CreateScaledSprite("selSexNoShow.png", {0.50f * w, 0.515f * h}), 1);
    m_pBoyShow = add(CreateScaledSprite("boyShow.png", {0.737f * w, 0.525f * h}), 3);
    m_pGirlShow = add(CreateScaledSprite("girlShow.png", {0.32f * w, 0.545f * h}), 3);
    m_pBoyInfo = add(CreateScaledSprite("boyInfo.png", {0.50f * w, 0.24f * h}), 1);
    m_pGirlInfo = add(CreateScaledSprite("girlInfo.png", {0.50f * w, 0.24f * h}), 1);

    // The boy and girl buttons share the positions of boyShow and girlShow. Those pictures lie at
    // z 3, above the menu at z 2, so the chosen one covers its own button while the other button
    // stays in view. The two confirm buttons share one spot, so just one of them may be visible.
    static const tagButtonDef kButtons[] = {
        {kTagBoy, "noBoy.png", "noBoy.png", 0.737f, 0.525f},
        {kTagGirl, "noGirl.png", "noGirl.png", 0.32f, 0.545f},
        {kTagConfirmBoy, "SelSexSub3.png", "SelSexSub4.png", 0.50f, 0.088f},
        {kTagConfirmGirl, "SelSexSub.png", "SelSexSub2.png", 0.50f, 0.088f},
        {kTagBack, "SelSexBack.png", "SelSexBack2.png", 0.10f, 0.90f},
    };
    eng::Ref<eng::Menu> menu = BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); });
    // Gives null if the tag is not found or is no menu item; ShowPick tests for that.
    m_pConfirmBoy = dynamic_cast<eng::MenuItem*>(menu->getChildByTag(kTagConfirmBoy));
    m_pConfirmGirl = dynamic_cast<eng::MenuItem*>(menu->getChildByTag(kTagConfirmGirl));
    addChild(menu, 2, kTagMenu);

    // Runs last, since it needs the sprites and both confirm items. It starts with the boy, or
    // with the earlier pick if the layer enters again.
    ShowPick(m_nSex);
}

void CSelSex::onExit() {
    m_pCache->removeSpriteFramesFromFile(kAtlas);
    unscheduleAllSelectors();
    eng::Layer::onExit();
}

void CSelSex::ShowPick(int sex) {
    m_nSex = sex;
    // Every value other than kSexGirl shows the boy's set.
    bool girl = sex == kSexGirl;
    if (m_pBoyShow) m_pBoyShow->setVisible(!girl);
    if (m_pBoyInfo) m_pBoyInfo->setVisible(!girl);
    if (m_pGirlShow) m_pGirlShow->setVisible(girl);
    if (m_pGirlInfo) m_pGirlInfo->setVisible(girl);
    if (m_pConfirmBoy) m_pConfirmBoy->setVisible(!girl);
    if (m_pConfirmGirl) m_pConfirmGirl->setVisible(girl);
}

void CSelSex::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoTitle();
}

void CSelSex::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagGirl:
            ShowPick(kSexGirl);
            break;
        case kTagBoy:
            ShowPick(kSexBoy);
            break;
        case kTagConfirmBoy:
        // Both buttons store m_nSex rather than deriving the choice from their tag, so ShowPick
        // must keep the visible button and m_nSex in agreement.
        case kTagConfirmGirl:
            if (m_nSex == 0) break;
            // Loaded before the change so that saving puts the new nSex into the stored record
            // along with its other fields.
            GlobalGameRecord.LoadRecord();
            GlobalGameRecord.m_GameRecord.nSex = m_nSex;
            GlobalGameRecord.SaveRecord();
            SceneFlow::GoSelGameScene(1);
            break;
        case kTagBack:
            keyBackClicked();
            break;
        default:
            break;
    }
}
