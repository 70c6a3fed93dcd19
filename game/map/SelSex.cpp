#include "map/SelSex.h"

#include "app/GlobalUtil.h"
#include "app/SceneFlow.h"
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
    eng::Size sc = GlobalUtil::getScaleValue();
    float w = win.width, h = win.height;

    auto add = [&](eng::Ref<eng::Sprite> sp, eng::Vec2 pos, int z) {
        sp->setPosition(pos);
        sp->setScale(sc.width, sc.height);
        addChild(sp, z);
        return sp.get();
    };
    add(eng::Sprite::create("ImgCommon/DefaultBack.png"), {0.50f * w, 0.50f * h}, 0);
    add(eng::Sprite::createWithSpriteFrameName("SelSexTop.png"), {0.50f * w, 0.90f * h}, 2);
    add(eng::Sprite::createWithSpriteFrameName("SelSexCreate.png"), {0.50f * w, 0.82f * h}, 1);
    add(eng::Sprite::createWithSpriteFrameName("selSexNoShow.png"), {0.50f * w, 0.515f * h}, 1);
    m_pBoyShow = add(eng::Sprite::createWithSpriteFrameName("boyShow.png"), {0.737f * w, 0.525f * h}, 3);
    m_pGirlShow = add(eng::Sprite::createWithSpriteFrameName("girlShow.png"), {0.32f * w, 0.545f * h}, 3);
    m_pBoyInfo = add(eng::Sprite::createWithSpriteFrameName("boyInfo.png"), {0.50f * w, 0.24f * h}, 1);
    m_pGirlInfo = add(eng::Sprite::createWithSpriteFrameName("girlInfo.png"), {0.50f * w, 0.24f * h}, 1);

    auto cb = [this](eng::Node* sender) { backCallback(sender); };
    auto item = [&](const char* normal, const char* pressed, eng::Vec2 pos, int tag) {
        eng::Ref<eng::MenuItemImage> it = eng::MenuItemImage::createWithFrames(normal, pressed, "", cb);
        it->setPosition(pos);
        it->setScale(sc.width, sc.height);
        it->setTag(tag);
        return it;
    };
    eng::Ref<eng::MenuItemImage> boy = item("noBoy.png", "noBoy.png", {0.737f * w, 0.525f * h}, kTagBoy);
    eng::Ref<eng::MenuItemImage> girl = item("noGirl.png", "noGirl.png", {0.32f * w, 0.545f * h}, kTagGirl);
    eng::Ref<eng::MenuItemImage> okBoy =
        item("SelSexSub3.png", "SelSexSub4.png", {0.50f * w, 0.088f * h}, kTagConfirmBoy);
    eng::Ref<eng::MenuItemImage> okGirl =
        item("SelSexSub.png", "SelSexSub2.png", {0.50f * w, 0.088f * h}, kTagConfirmGirl);
    eng::Ref<eng::MenuItemImage> back = item("SelSexBack.png", "SelSexBack2.png", {0.10f * w, 0.90f * h}, kTagBack);
    m_pConfirmBoy = okBoy.get();
    m_pConfirmGirl = okGirl.get();
    eng::Ref<eng::Menu> menu = eng::Menu::create(boy, girl, okBoy, okGirl, back);
    menu->setPosition(0, 0);
    addChild(menu, 2, kTagMenu);

    ShowPick(m_nSex);
}

void CSelSex::onExit() {
    m_pCache->removeSpriteFramesFromFile(kAtlas);
    unscheduleAllSelectors();
    eng::Layer::onExit();
}

void CSelSex::ShowPick(int sex) {
    m_nSex = sex;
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
        case kTagConfirmGirl:
            if (m_nSex == 0) break;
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
