/*
 * Turns touches into presses of menu items and lays items out in a column or row. A claimed touch
 * stores its item and touch id; until it ends, is cancelled or the menu exits, moves only switch
 * that item between pressed and released. Ending clears this state first and then activates the
 * item, so callbacks run on a menu ready for the next press.
 */
#include "engine/menu/Menu.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace eng {

Menu::Menu() {
    setTouchEnabled(true);
    setCascadeOpacityEnabled(true);
    setPosition(0, 0);
}

Ref<Menu> Menu::create() { return Ref<Menu>(new Menu()); }

Ref<Menu> Menu::create(const std::vector<Ref<MenuItem>>& items) {
    Ref<Menu> m(new Menu());
    for (auto& i : items)
        if (i) m->addChild(i);
    return m;
}

void Menu::registerWithTouchDispatcher() {
    TouchDispatcher::instance().addTargetedDelegate(this, kMenuHandlerPriority, true);
}

MenuItem* Menu::itemForPoint(Vec2 p) const {
    const auto& kids = getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {  // topmost first
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space makes the hit area follow its position, scale and
        // rotation.
        Vec2 local = item->convertToNodeSpace(p);
        Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).contains(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    // Only one press runs at a time: while an item is held, a second finger is refused.
    if (selected_ || !enabled_ || !isRunning() || !isVisibleInTree()) return false;
    MenuItem* item = itemForPoint(touch->location);
    if (!item) return false;
    selected_ = Ref<MenuItem>(item);
    touchId_ = touch->id;
    // Keeps the menu alive in case the item's reaction to the press drops the last reference to
    // it.
    Ref<Menu> keep(this);
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!selected_ || touch->id != touchId_) return;
    // Leaving the pressed item releases it; coming back presses it again.
    bool inside = itemForPoint(touch->location) == selected_.get();
    if (inside != selected_->isSelected()) {
        if (inside)
            selected_->selected();
        else
            selected_->unselected();
    }
}

void Menu::onTouchEnded(Touch* touch) {
    if (!selected_ || touch->id != touchId_) return;
    Ref<Menu> keep(this);
    Ref<MenuItem> item = selected_;
    // Cleared before any item code runs, since the callback may remove this menu or change the
    // scene. The local references keep both objects alive until the end.
    selected_ = nullptr;
    touchId_ = -1;
    bool inside = itemForPoint(touch->location) == item.get();
    item->unselected();
    // The hit was tested before unselected() ran. The parent check skips an item that this call
    // took out of the menu.
    if (inside && item->getParent() == this) item->activate();
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!selected_ || touch->id != touchId_) return;
    Ref<MenuItem> item = selected_;
    selected_ = nullptr;
    touchId_ = -1;
    item->unselected();
}

void Menu::onExit() {
    // Without this, a press cut short by leaving the scene would keep selected_ set, and
    // onTouchBegan would refuse every later touch.
    if (selected_) {
        selected_->unselected();
        selected_ = nullptr;
        touchId_ = -1;
    }
    Layer::onExit();
}

void Menu::alignItemsVertically(float padding) {
    // Starting at -padding cancels the one gap too many that the loop adds. Two items 40 high with
    // padding 5 give 85, so the column starts at 42.5 and the centres land at 22.5 and -22.5.
    float h = -padding;
    for (auto& c : getChildren()) h += c->getContentSize().height * c->getScaleY() + padding;
    float y = h / 2;
    for (auto& c : getChildren()) {
        float ch = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - ch / 2);
        y -= ch + padding;
    }
}

void Menu::alignItemsHorizontally(float padding) {
    float w = -padding;
    for (auto& c : getChildren()) w += c->getContentSize().width * c->getScaleX() + padding;
    float x = -w / 2;
    for (auto& c : getChildren()) {
        float cw = c->getContentSize().width * c->getScaleX();
        // Placing by the middle relies on the centred anchor that menu items get by default.
        c->setPosition(x + cw / 2, 0);
        x += cw + padding;
    }
}

}  // namespace eng
