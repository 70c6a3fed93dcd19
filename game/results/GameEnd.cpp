/*
 * Builds an animated closing picture and waits for the player to leave it. All movement is handed
 * to engine actions when the layer enters, so nothing here runs per frame. The z constants stack
 * the parts from background to menu, with the rising picture between the wheel and the front
 * image. The button and the back key share Leave, which changes the screen and resets the game
 * status.
 */
#include "results/GameEnd.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "state/GameStatus.h"

eng::Ref<CGameEnd> CGameEnd::create() { return eng::Ref<CGameEnd>(new CGameEnd()); }

eng::Ref<eng::Scene> CGameEnd::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CGameEnd::CGameEnd() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

void CGameEnd::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgGameEnd/ImgGameEndBK1.png", {0.50f * w, 0.50f * h}), kZBack);

    // Four quarters pivoting near their lower-left corner make one wheel
    // turning about a point below the window.
    for (int i = 0; i < 4; ++i) {
        eng::Ref<eng::Sprite> quarter = eng::Sprite::createWithSpriteFrameName("ImgGameEndRound.png");
        quarter->setAnchorPoint({0.01f, 0.01f});
        quarter->setPosition(0.50f * w, -0.33f * h);
        // The quarters start at 0, 90, 180 and 270 degrees and turn at the same speed, 3.6 degrees
        // a second, so they stay joined. A full 360 degrees ends where it began, so the repeat
        // shows no jump.
        quarter->setRotation(90.0f * i);
        GlobalUtil::setScale(quarter.get());
        quarter->runAction(eng::RepeatForever::create(eng::RotateBy::create(kWheelTurnSeconds, 360.0f)));
        addChild(quarter, kZWheel);
    }

    eng::Ref<eng::Sprite> rise = CreateScaledImage("ImgGameEnd/ImgGameEndBK2.png", {0.50f * w, 0.0f});
    // Runs once and is not repeated: y goes from 0 to the window height, 40 a second for a height
    // of 800, and the picture then stays there.
    rise->runAction(eng::MoveTo::create(kRiseSeconds, {0.50f * w, h}));
    addChild(rise, kZRise);

    addChild(CreateScaledImage("ImgGameEnd/ImgGameEndBK3.png", {0.50f * w, 0.50f * h}), kZFront);

    eng::Ref<eng::MenuItemImage> item = eng::MenuItemImage::createWithFrames(
        "ImgGameEndBtnCon1.png", "ImgGameEndBtnCon2.png", "", [this](eng::Node* sender) { backCallback(sender); });
    item->setPosition(0.50f * w, 0.16f * h);
    // The width scale is used for both axes, which keeps the button's proportions.
    item->setScale(sc.width);
    item->setTag(kTagContinue);
    eng::Ref<eng::Menu> menu = eng::Menu::create(std::vector<eng::Ref<eng::MenuItem>>{item});
    // With the menu at the origin, the item's position above is a window position.
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);

    // Both characters run, whoever the player chose.
    AddRunner("ImgGameEnd_BoyBody.png", "ImgGameEnd_BoyRun%d.png", 0.25f * w, 0.395f * h);
    AddRunner("ImgGameEnd_GirlBody.png", "ImgGameEnd_GirlRun%d.png", 0.70f * w, 0.395f * h);
}

// Body and legs are separate sprites at the same point, and only the legs are animated.
// `runFormat` must hold one %d, which takes the values 1-4; at half a second a frame, one cycle
// lasts two seconds.
void CGameEnd::AddRunner(const char* body, const char* runFormat, float x, float y) {
    addChild(CreateScaledSprite(body, {x, y}), kZRunner);

    std::vector<std::string> frames;
    char name[64];
    for (int i = 1; i <= 4; ++i) {
        std::snprintf(name, sizeof name, runFormat, i);
        frames.emplace_back(name);
    }
    // Frame 1 gives the legs a picture before the animation takes its first step.
    eng::Ref<eng::Sprite> legs = CreateScaledSprite(frames.front().c_str(), {x, y});
    legs->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFrameNames(frames, kRunFrameSeconds))));
    addChild(legs, kZRunner);
}

void CGameEnd::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CGameEnd::keyBackClicked() { Leave(); }

void CGameEnd::backCallback(eng::Node* sender) {
    // A call without a sender carries no tag to decide by, so it is ignored.
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagContinue:
            Leave();
            break;
        default:
            break;
    }
}

// No click here. The selection is built before the status is reset.
void CGameEnd::Leave() {
    SceneFlow::GoSelGameScene(1);
    // Coming last, the reset leaves the finished play's values readable while the selection screen
    // is being built.
    g_GameStatus.ResetGameData();
}
