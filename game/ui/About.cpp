/*
 * Builds the about screen on entry and leads back to the settings by button or back key. The
 * constructor loads the atlas, onEnter makes the sprites and starts their endless actions, and
 * onExit drops the atlas frames again. Loading happens once per object but release at each exit,
 * so every visit needs a new layer, which scene() supplies.
 */
#include "ui/About.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/action/Actions.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

// The format needs exactly one %d, filled with 1 to kRunFrames: "AboutBoyRun%d.png" becomes
// AboutBoyRun1.png to AboutBoyRun4.png. The first frame is also the sprite's starting picture.
// Four frames of 0.65 seconds make a loop of 2.6 seconds.
eng::Ref<eng::Sprite> Runner(const char* format, float x, float y) {
    std::vector<std::string> names;
    char name[64];
    for (int i = 1; i <= CAbout::kRunFrames; ++i) {
        std::snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    eng::Ref<eng::Sprite> s = CreateScaledSprite(names.front().c_str(), {x, y});
    s->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFrameNames(names, CAbout::kRunFrameSeconds))));
    return s;
}

}  // namespace

eng::Ref<CAbout> CAbout::create() { return eng::Ref<CAbout>(new CAbout()); }

eng::Ref<eng::Scene> CAbout::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CAbout::CAbout() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    // Asks for key events, which keyBackClicked relies on.
    setKeypadEnabled(true);
}

void CAbout::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgAbout/AboutCenter.png", {w * 0.50f, h * 0.50f}), kZCenter);

    // Its centre lies below the screen: only the top of the disc shows, turning.
    eng::Ref<eng::Sprite> city = CreateScaledImage("ImgAbout/AboutCity.png", {w * 0.50f, h * -0.60f});
    addChild(city, kZCity);
    // A full 360 degrees in 150 seconds is 2.4 degrees a second. Each turn ends at the angle it
    // began with, so the repeat shows no jump.
    city->runAction(eng::RepeatForever::create(eng::RotateBy::create(kCityTurnSeconds, 360.0f)));

    addChild(CreateScaledSprite("AboutLand.png", {w * 0.50f, h * 0.03f}), kZLand);
    addChild(CreateScaledSprite("AboutChild.png", {w * 0.50f, h * 0.42f}), kZChild);

    static const tagButtonDef kButtons[] = {{kTagBack, "AboutBack.png", "AboutBack2.png", 0.10f, 0.90f}};
    // The lambda keeps a plain pointer to this layer, which holds the menu as its child.
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);

    addChild(Runner("AboutBoyRun%d.png", w * 0.20f, h * 0.07f), kZRunner);
    addChild(Runner("AboutGirlRun%d.png", w * 0.76f, h * 0.07f), kZRunner);
}

void CAbout::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

// Back to the settings, without the click.
void CAbout::keyBackClicked() { SceneFlow::GoSetGame(); }

void CAbout::backCallback(eng::Node* sender) {
    // The tag decides, so a button added to this menu later does nothing until it is handled here.
    if (!sender || sender->getTag() != kTagBack) return;
    SceneFlow::GoSetGame();
}
