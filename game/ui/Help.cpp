/*
 * Shows one picture with a return button and goes back to the title from either that button or the
 * back key. The constructor loads the atlas, onEnter builds the page from it and onExit releases
 * it, so each stay on screen needs a new object from create().
 */
#include "ui/Help.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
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

    addChild(CreateScaledSprite("ImgHelpBackground.png", {win.width * 0.50f, win.height * 0.50f}), kZBack);

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "ImgHelpBtnRetun.png", "ImgHelpBtnRetun2.png", 0.10f, 0.90f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);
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
    // A null sender or one with a foreign tag is ignored, so only the return button can leave the
    // page here.
    if (!sender || sender->getTag() != kTagReturn) return;
    CGameStatus::PlayBtnSound();
    SceneFlow::GoTitle();
}
