#include "ui/Help.h"

#include "app/GlobalUtil.h"
#include "app/SceneFlow.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameStatus.h"

eng::Ref<CHelp> CHelp::create() { return eng::Ref<CHelp>(new CHelp()); }

eng::Ref<eng::Scene> CHelp::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CHelp::CHelp() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

void CHelp::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();

    eng::Ref<eng::Sprite> back = eng::Sprite::createWithSpriteFrameName("ImgHelpBackground.png");
    back->setPosition(win.width * 0.50f, win.height * 0.50f);
    GlobalUtil::setScale(back.get());
    addChild(back, kZBack);

    eng::Ref<eng::MenuItemImage> ret = eng::MenuItemImage::createWithFrames(
        "ImgHelpBtnRetun.png", "ImgHelpBtnRetun2.png", "", [this](eng::Node* sender) { backCallback(sender); });
    ret->setPosition(win.width * 0.10f, win.height * 0.90f);
    ret->setScale(sc.width, sc.height);
    ret->setTag(kTagReturn);
    eng::Ref<eng::Menu> menu = eng::Menu::create(ret);
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);
}

void CHelp::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CHelp::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoTitle();
}

void CHelp::backCallback(eng::Node* sender) {
    if (!sender || sender->getTag() != kTagReturn) return;
    CGameStatus::PlayBtnSound();
    SceneFlow::GoTitle();
}
