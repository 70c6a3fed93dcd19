#pragma once
// A menu holds menu items as children (positioned in the menu's space) and
// handles touches at priority -128, swallowing the ones it claims. A press
// starts on a visible, enabled item; the item's callback fires when the
// touch ends inside that same item. A menu with any hidden ancestor, or
// disabled, ignores touches. create() places the menu at the origin.
#include <vector>

#include "engine/menu/MenuItem.h"
#include "engine/scene/Layer.h"

namespace eng {

class Menu : public Layer {
public:
    static Ref<Menu> create();
    static Ref<Menu> create(const std::vector<Ref<MenuItem>>& items);
    template <class A, class... R>
    static Ref<Menu> create(const A& first, const R&... rest) {
        return create(std::vector<Ref<MenuItem>>{Ref<MenuItem>(first), Ref<MenuItem>(rest)...});
    }
    const char* typeName() const override { return "Menu"; }

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    MenuItem* selectedItem() const { return selected_.get(); }

    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;

    // The topmost visible, enabled item under a window point.
    MenuItem* itemForPoint(Vec2 windowPoint) const;

protected:
    Menu();

private:
    Ref<MenuItem> selected_;  // the pressed item while a press is on
    int touchId_ = -1;
    bool enabled_ = true;
};

}  // namespace eng
