#pragma once
// The building blocks every screen repeats: a table of buttons made into the
// screen's one menu, and pictures placed at a window point and scaled to the
// design size. Both read the window and the scale when they are called.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItem.h"
#include "engine/sprite/Sprite.h"

// One button of a screen's table.
struct tagButtonDef {
    int nTag;
    const char* szNormal;   // sprite frame names, or image files with bFromFile
    const char* szPressed;
    float fX, fY;           // fractions of the window
    bool bFromFile = false;
};

// The item of one row: at (fX·w, fY·h), scaled by the screen scale factors,
// tagged, calling cb.
eng::Ref<eng::MenuItemImage> CreateButtonItem(const tagButtonDef& def, const eng::MenuItem::Callback& cb);

// The rows' items in table order (the order they are drawn and hit-tested),
// in one menu at the origin; the caller adds it with its own z-order and tag.
eng::Ref<eng::Menu> BuildButtonMenu(const tagButtonDef* defs, int count, const eng::MenuItem::Callback& cb);

template <int N>
eng::Ref<eng::Menu> BuildButtonMenu(const tagButtonDef (&defs)[N], const eng::MenuItem::Callback& cb) {
    return BuildButtonMenu(defs, N, cb);
}

// A picture from a sprite frame / an image file, at pos (window pixels),
// scaled with GlobalUtil::setScale; not added anywhere yet.
eng::Ref<eng::Sprite> CreateScaledSprite(const char* frameName, eng::Vec2 pos);
eng::Ref<eng::Sprite> CreateScaledImage(const char* file, eng::Vec2 pos);
