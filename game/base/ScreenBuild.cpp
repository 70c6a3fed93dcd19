/*
 * Turns button table rows and picture names into positioned, scaled menu items and sprites. Window
 * size and scale are read once per call, so a screen built before a resize keeps its old layout.
 */
#include "base/ScreenBuild.h"

#include <vector>

#include "base/GlobalUtil.h"
#include "engine/scene/Director.h"

// Positions are window fractions: in a 480 × 800 window, fX 0.5 and fY 0.25 give (240, 200).
eng::Ref<eng::MenuItemImage> CreateButtonItem(const tagButtonDef& def, const eng::MenuItem::Callback& cb) {
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const char* normal = def.szNormal ? def.szNormal : "";
    const char* pressed = def.szPressed ? def.szPressed : "";
    eng::Ref<eng::MenuItemImage> item = def.bFromFile ? eng::MenuItemImage::create(normal, pressed, cb)
                                                      : eng::MenuItemImage::createWithFrames(normal, pressed, "", cb);
    item->setPosition(win.width * def.fX, win.height * def.fY);
    item->setScale(sc.width, sc.height);
    item->setTag(def.nTag);
    return item;
}

// A null table or a count of zero gives a menu without items.
eng::Ref<eng::Menu> BuildButtonMenu(const tagButtonDef* defs, int count, const eng::MenuItem::Callback& cb) {
    std::vector<eng::Ref<eng::MenuItem>> items;
    for (int i = 0; defs && i < count; ++i) items.push_back(CreateButtonItem(defs[i], cb));
    eng::Ref<eng::Menu> menu = eng::Menu::create(items);
    // Item positions are already window coordinates, so any other menu position would shift every
    // button.
    menu->setPosition(0, 0);
    return menu;
}

// Unlike a button's fractions, pos is used as given; only the picture is scaled.
eng::Ref<eng::Sprite> CreateScaledSprite(const char* frameName, eng::Vec2 pos) {
    eng::Ref<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(frameName ? frameName : "");
    s->setPosition(pos);
    GlobalUtil::setScale(s.get());
    return s;
}

eng::Ref<eng::Sprite> CreateScaledImage(const char* file, eng::Vec2 pos) {
    eng::Ref<eng::Sprite> s = eng::Sprite::create(file ? file : "");
    s->setPosition(pos);
    GlobalUtil::setScale(s.get());
    return s;
}
