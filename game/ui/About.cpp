#include "ui/About.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/GlobalUtil.h"
#include "app/SceneFlow.h"
#include "engine/action/Actions.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

eng::Ref<eng::Sprite> Runner(const char* format, float x, float y) {
    std::vector<std::string> names;
    char name[64];
    for (int i = 1; i <= CAbout::kRunFrames; ++i) {
        std::snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    eng::Ref<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(names.front());
    s->setPosition(x, y);
    GlobalUtil::setScale(s.get());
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
    setKeypadEnabled(true);
}

void CAbout::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const float w = win.width, h = win.height;

    eng::Ref<eng::Sprite> center = eng::Sprite::create("ImgAbout/AboutCenter.png");
    center->setPosition(w * 0.50f, h * 0.50f);
    GlobalUtil::setScale(center.get());
    addChild(center, kZCenter);

    // Its centre lies below the screen: only the top of the disc shows, turning.
    eng::Ref<eng::Sprite> city = eng::Sprite::create("ImgAbout/AboutCity.png");
    city->setPosition(w * 0.50f, h * -0.60f);
    GlobalUtil::setScale(city.get());
    addChild(city, kZCity);
    city->runAction(eng::RepeatForever::create(eng::RotateBy::create(kCityTurnSeconds, 360.0f)));

    eng::Ref<eng::Sprite> land = eng::Sprite::createWithSpriteFrameName("AboutLand.png");
    land->setPosition(w * 0.50f, h * 0.03f);
    GlobalUtil::setScale(land.get());
    addChild(land, kZLand);

    eng::Ref<eng::Sprite> child = eng::Sprite::createWithSpriteFrameName("AboutChild.png");
    child->setPosition(w * 0.50f, h * 0.42f);
    GlobalUtil::setScale(child.get());
    addChild(child, kZChild);

    eng::Ref<eng::MenuItemImage> backItem = eng::MenuItemImage::createWithFrames(
        "AboutBack.png", "AboutBack2.png", "", [this](eng::Node* sender) { backCallback(sender); });
    backItem->setPosition(w * 0.10f, h * 0.90f);
    backItem->setScale(sc.width, sc.height);
    backItem->setTag(kTagBack);
    eng::Ref<eng::Menu> menu = eng::Menu::create(backItem);
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);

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
    if (!sender || sender->getTag() != kTagBack) return;
    SceneFlow::GoSetGame();
}
