/*
 * Sends synthetic touches through the dispatcher, layers and menus and checks who receives them
 * and in what order. The dispatcher tests register probes by address and read a shared log; the
 * layer and menu tests put nodes into the fixture's scene and send touches through Director. Each
 * touch is a began and an ended call under one id, with moves between them where a test needs
 * them. The dispatcher is a singleton that outlives a test, so tests that register local probes
 * remove all delegates before they return.
 */
#include <utility>

#include "EngineFixture.h"

using namespace eng;

namespace {

// The log belongs to the test and is shared by its probes, so the order of entries is the order of
// delivery across targets. onBegan runs after the entry is written and before claim is returned,
// which lets a test change the registrations in the middle of a dispatch.
struct Probe : TouchTarget {
    Probe(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
    std::string name;
    bool claim = true;
    std::vector<std::string>* log;
    std::function<void()> onBegan;
    bool onTouchBegan(Touch*) override {
        log->push_back(name + ".began");
        if (onBegan) onBegan();
        return claim;
    }
    void onTouchMoved(Touch*) override { log->push_back(name + ".moved"); }
    void onTouchEnded(Touch*) override { log->push_back(name + ".ended"); }
};

// A 100 × 50 item centred at (240, 400) inside a menu at the origin.
struct MenuFixture : EngineTest {
    // The base set-up comes first because the layer is added to its scene.
    void SetUp() override {
        EngineTest::SetUp();
        layer = Layer::create();
        scene->addChild(layer);
        item = MenuItem::create([this](Node* sender) {
            fired++;
            senderTag = sender->getTag();
        });
        item->setContentSize({100, 50});
        item->setPosition(240, 400);
        item->setTag(3);
        menu = Menu::create(item);
        layer->addChild(menu);
    }
    // Presses and releases with no move between, so the release point alone tells whether the
    // finger left the item.
    void tap(Vec2 down, Vec2 up) {
        Director::instance().touchBegan(1, down);
        Director::instance().touchEnded(1, up);
    }
    Ref<Layer> layer;
    Ref<Menu> menu;
    Ref<MenuItem> item;
    int fired = 0;
    // Differs from the item's tag 3, so a callback that never ran cannot pass for one with the
    // right sender.
    int senderTag = -1;
};

}  // namespace

using Touches = EngineTest;

TEST_F(Touches, PriorityOrderAndSwallowing) {
    std::vector<std::string> log;
    Probe dialog{"dialog", &log}, menu{"menu", &log}, screen{"screen", &log};
    auto& td = TouchDispatcher::instance();
    // Registered in the opposite order of their priorities.
    td.addTargetedDelegate(&screen, 0, false);
    // Lower numbers are served first: -129, then -128, then 0.
    td.addTargetedDelegate(&menu, -128, false);
    td.addTargetedDelegate(&dialog, -129, false);

    td.touchBegan(1, {1, 1});
    td.touchEnded(1, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog.began", "menu.began", "screen.began", "dialog.ended",
                                             "menu.ended", "screen.ended"}));

    log.clear();
    // Adding a registered target again changes its entry instead of making a second one:
    // menu.began appears once per touch below.
    td.addTargetedDelegate(&menu, -128, true);  // now swallows
    td.touchBegan(2, {1, 1});
    td.touchMoved(2, {2, 2});
    td.touchEnded(2, {2, 2});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog.began", "menu.began", "dialog.moved", "menu.moved",
                                             "dialog.ended", "menu.ended"}));

    log.clear();
    // A target that returns false from began also gets no ended for that touch, so menu.ended is
    // missing from the log.
    menu.claim = false;  // a swallower that does not claim lets it pass
    td.touchBegan(3, {1, 1});
    td.touchEnded(3, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"dialog.began", "menu.began", "screen.began", "dialog.ended",
                                             "screen.ended"}));
    // The probes are locals; their addresses must leave the dispatcher before they go out of
    // scope.
    td.removeAllDelegates();
}

TEST_F(Touches, HandlersRemovedDuringDispatchAreSkippedAddedOnesWait) {
    std::vector<std::string> log;
    Probe a{"a", &log}, b{"b", &log}, c{"c", &log};
    auto& td = TouchDispatcher::instance();
    td.addTargetedDelegate(&a, 0, false);
    td.addTargetedDelegate(&b, 1, false);
    // Runs while touch 1 is being delivered to a, before b has had its turn.
    a.onBegan = [&] {
        td.removeDelegate(&b);
        td.addTargetedDelegate(&c, 2, false);
    };
    td.touchBegan(1, {});
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
    // Otherwise touch 2 would change the registrations again.
    a.onBegan = nullptr;
    td.touchEnded(1, {});
    td.touchBegan(2, {});
    EXPECT_EQ(log.back(), "c.began");
    td.removeAllDelegates();
}

TEST_F(Touches, LayerRegistersAtZeroWhileRunningAndBackKeyReachesKeypadLayers) {
    struct Screen : Layer {
        int touches = 0, backs = 0;
        bool onTouchBegan(Touch*) override { return ++touches, true; }
        void keyBackClicked() override { ++backs; }
    };
    Ref<Screen> s(new Screen());
    s->setTouchEnabled(true);
    s->setKeypadEnabled(true);
    // Enabling touches on a layer outside the running scene only records the wish; addChild below
    // brings the registration.
    EXPECT_FALSE(TouchDispatcher::instance().isRegistered(s.get()));
    scene->addChild(s);
    EXPECT_TRUE(TouchDispatcher::instance().isRegistered(s.get()));
    Director::instance().touchBegan(1, {5, 5});
    Director::instance().touchEnded(1, {5, 5});
    Director::instance().backKey();
    EXPECT_EQ(s->touches, 1);
    EXPECT_EQ(s->backs, 1);
    s->removeFromParent();
    EXPECT_FALSE(TouchDispatcher::instance().isRegistered(s.get()));
    Director::instance().backKey();
    EXPECT_EQ(s->backs, 1);
}

using Menus = MenuFixture;

TEST_F(Menus, PressAndReleaseInsideFiresWithTheItem) {
    // The item spans 190 to 290 by 375 to 425, so the release at (280, 420) is still inside though
    // away from the centre.
    tap({240, 400}, {280, 420});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(senderTag, 3);
    EXPECT_FALSE(item->isSelected());
}

TEST_F(Menus, ReleaseOutsideDoesNotFireAndSlidingBackDoes) {
    Director::instance().touchBegan(1, {240, 400});
    EXPECT_TRUE(item->isSelected());
    // x = 400 is past the item's right edge at 290; the selection drops at the move, before the
    // release.
    Director::instance().touchMoved(1, {400, 400});
    EXPECT_FALSE(item->isSelected());
    Director::instance().touchEnded(1, {400, 400});
    EXPECT_EQ(fired, 0);

    Director::instance().touchBegan(2, {240, 400});
    Director::instance().touchMoved(2, {400, 400});
    Director::instance().touchMoved(2, {250, 410});
    EXPECT_TRUE(item->isSelected());
    Director::instance().touchEnded(2, {250, 410});
    EXPECT_EQ(fired, 1);
}

TEST_F(Menus, MissesDisabledItemsAndHiddenAncestorsPassTheTouchOn) {
    struct Below : Layer {
        int seen = 0;
        bool onTouchBegan(Touch*) override { return ++seen, true; }
    };
    Ref<Below> below(new Below());
    below->setTouchEnabled(true);
    scene->addChild(below);

    // Each of the next three taps misses the menu for a different reason and must reach the layer
    // below, which makes seen 3.
    tap({100, 100}, {100, 100});  // not on the item
    item->setEnabled(false);
    tap({240, 400}, {240, 400});
    item->setEnabled(true);
    layer->setVisible(false);  // the menu itself stays visible
    tap({240, 400}, {240, 400});
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(below->seen, 3);

    layer->setVisible(true);
    tap({240, 400}, {240, 400});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(below->seen, 3);  // swallowed by the menu
}

TEST_F(Menus, ItemHitUsesScaledBoxAndCallbackMayTearDownTheMenu) {
    item->setScale(2);  // 200 × 100 around the centre
    item->setCallback([this](Node*) {
        ++fired;
        layer->removeFromParent();
    });
    // With the fixture's references gone, the menu and the item depend on the tree that the
    // callback takes apart during the touch.
    menu = nullptr;
    item = nullptr;
    // Inside only when scaled: the doubled box reaches (340, 450), the plain one (290, 425).
    tap({330, 445}, {330, 445});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(Menus, ToggleCyclesThenFires) {
    auto a = MenuItem::create();
    auto b = MenuItem::create();
    a->setContentSize({40, 40});
    b->setContentSize({40, 40});
    // Neither index of the two-item toggle, so an unset value shows.
    unsigned seen = 99;
    Ref<MenuItemToggle> t = MenuItemToggle::create(
        [&](Node* s) { seen = static_cast<MenuItemToggle*>(s)->getSelectedIndex(); }, {a, b});
    t->setPosition(50, 50);
    menu->addChild(t);
    tap({50, 50}, {50, 50});
    // Already 1 inside the callback: the toggle moves on before it fires, and the second tap wraps
    // from 1 to 0.
    EXPECT_EQ(seen, 1u);
    tap({50, 50}, {50, 50});
    EXPECT_EQ(seen, 0u);
}
