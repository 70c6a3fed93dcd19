/*
 * Checks the node tree: sibling order, enter and exit with the running scene, conversion between
 * local and world space, and opacity passed from parent to child. Nothing here steps frames,
 * because these results must hold as soon as the tree or a property changes. Expected coordinates
 * are worked out by hand and compared with a small tolerance, since rotation goes through floating
 * point.
 */
#include "EngineFixture.h"

using namespace eng;

using Nodes = EngineTest;

namespace {
// Lists the children in the order the parent holds them, so one comparison checks the whole
// sorting.
std::vector<int> tags(const Node* n) {
    std::vector<int> t;
    for (auto& c : n->getChildren()) t.push_back(c->getTag());
    return t;
}
void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
}
}  // namespace

TEST_F(Nodes, ChildrenByZThenInsertionOrder) {
    auto p = Node::create();
    p->addChild(Node::create(), 2, 1);
    p->addChild(Node::create(), -1, 2);
    p->addChild(Node::create(), 2, 3);
    p->addChild(Node::create(), 0, 4);
    p->addChild(Node::create(), -1, 5);
    // By z this is -1 (tags 2, 5), 0 (tag 4), 2 (tags 1, 3), with equal z kept in the order of
    // adding.
    EXPECT_EQ(tags(p.get()), (std::vector<int>{2, 5, 4, 1, 3}));
    p->reorderChild(p->getChildByTag(1), 2);  // goes last among z 2
    EXPECT_EQ(tags(p.get()), (std::vector<int>{2, 5, 4, 3, 1}));
    p->removeChildByTag(4);
    EXPECT_EQ(tags(p.get()), (std::vector<int>{2, 5, 3, 1}));
    EXPECT_EQ(p->getChildByTag(99), nullptr);
    p->removeAllChildren();
    EXPECT_EQ(p->getChildrenCount(), 0u);
}

TEST_F(Nodes, EnterExitFollowTheRunningScene) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isRunning());
    scene->addChild(parent);
    EXPECT_TRUE(child->isRunning());
    auto late = Node::create();
    // A child added to a running parent enters at once, and removing a node further up makes the
    // whole subtree exit.
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(late->isRunning());
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(Nodes, WorldConversionsWithAnchorScaleAndClockwiseRotation) {
    auto outer = Node::create();
    outer->setPosition(10, 20);
    scene->addChild(outer);
    auto n = Node::create();
    n->setContentSize({40, 20});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(100, 200);
    n->setScale(2);
    n->setRotation(90);
    outer->addChild(n);
    // The anchor sits on the position.
    expectNear(n->convertToWorldSpace({20, 10}), {110, 220});
    // Bottom-left corner: (-20,-10) from the anchor, doubled, turned 90° clockwise.
    expectNear(n->convertToWorldSpace({0, 0}), {110 - 20, 220 + 40});
    // From the anchor this corner is (20, -10), doubled (40, -20). A clockwise quarter turn maps
    // (x, y) to (y, -x), giving (-20, -40).
    expectNear(n->convertToWorldSpace({40, 0}), {110 - 20, 220 - 40});
    expectNear(n->convertToNodeSpace({90, 260}), {0, 0});
    expectNear(n->convertToNodeSpaceAR({110, 220}), {0, 0});
    Rect bb = n->boundingBox();  // parent space, turned: 40 wide, 80 high
    EXPECT_NEAR(bb.origin.x, 80, 1e-3);
    EXPECT_NEAR(bb.origin.y, 160, 1e-3);
    EXPECT_NEAR(bb.size.width, 40, 1e-3);
    EXPECT_NEAR(bb.size.height, 80, 1e-3);
    // The same box moved by outer's position: 80 + 10 and 160 + 20.
    Rect wb = n->worldBoundingBox();
    EXPECT_NEAR(wb.origin.x, 90, 1e-3);
    EXPECT_NEAR(wb.origin.y, 180, 1e-3);
}

TEST_F(Nodes, LayersIgnoreTheAnchorForPositionAndOpacityCascades) {
    auto l = Layer::create();
    l->setPosition(5, 6);
    l->setScale(0.5f);  // scales about its centre
    scene->addChild(l);
    expectNear(l->convertToWorldSpace({240, 400}), {245, 406});
    // The centre is (240, 400), so the corner lands at 240 - 240 × 0.5 + 5 = 125 and 400 - 400 ×
    // 0.5 + 6 = 206.
    expectNear(l->convertToWorldSpace({0, 0}), {125, 206});

    auto p = Node::create();
    auto c = Node::create();
    p->addChild(c);
    p->setOpacity(128);
    c->setOpacity(128);
    EXPECT_EQ(c->getDisplayedOpacity(), 128);
    p->setCascadeOpacityEnabled(true);
    // With cascading on, the two opacities multiply: 128 × 128 / 255 is about 64.
    EXPECT_EQ(c->getDisplayedOpacity(), 64);
}
