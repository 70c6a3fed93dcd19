/*
 * Maintains a tree of nodes with their placement, opacity and life cycle, and draws it. children_
 * stays sorted by z because insertions go through insertChild(), and visit() relies on that order
 * to split the list around the node's own drawing. Adding to or removing from a running parent
 * triggers onEnter() or onExit(), which spread down the subtree. Loops that call these hooks walk
 * a separate list of strong references, since a hook may change children_. Actions and timers live
 * in the Director's managers, registered under the node's raw pointer.
 */
#include "engine/node/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/touch/Touch.h"

namespace eng {

Node::Node() = default;

Node::~Node() {
    // Children lose their back pointer; timers and actions must not outlive us.
    for (auto& c : children_) c->parent_ = nullptr;
    // A removal with cleanup off leaves timers and actions registered, so this is the last point
    // where they can be dropped before the pointer dangles.
    Director& d = Director::instance();
    d.scheduler().unscheduleAll(this);
    d.actionManager().removeAllActionsFromTarget(this);
}

Ref<Node> Node::create() { return Ref<Node>(new Node()); }

// --- hierarchy ---------------------------------------------------------------

void Node::insertChild(Ref<Node> child) {
    // After every child of the same or lower z: z first, then arrival.
    auto it = std::upper_bound(children_.begin(), children_.end(), child->z_,
                               [](int z, const Ref<Node>& c) { return z < c->z_; });
    children_.insert(it, std::move(child));
}

void Node::addChild(Ref<Node> child) {
    if (!child) return;
    // The reference is copied, not moved, because z_ and tag_ are read from child in the same
    // argument list.
    addChild(child, child->z_, child->tag_);
}

void Node::addChild(Ref<Node> child, int z) {
    if (!child) return;
    addChild(child, z, child->tag_);
}

void Node::addChild(Ref<Node> child, int z, int tag) {
    if (!child) return;
    if (child->parent_) {
        log("Node::addChild: child already has a parent; ignored");
        return;
    }
    if (child.get() == this) return;
    // Taken before the move below empties child; the list then keeps the node alive.
    Node* c = child.get();
    // z_ has to be set before insertChild(), which searches by it; a later write would leave the
    // list unsorted.
    c->z_ = z;
    c->tag_ = tag;
    c->parent_ = this;
    insertChild(std::move(child));
    // Runs last, so onEnter() already sees the parent and the final place in the list. If this
    // node is not running yet, its own onEnter() will reach the child later.
    if (running_ && !c->running_) c->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    Ref<Node> keep = children_[index];  // lives until the hooks are done
    // Both hooks run while the child is still listed and parent_ is still set, so they can use
    // getParent().
    if (keep->running_) keep->onExit();
    if (cleanup) keep->cleanup();
    // A hook may have reordered the list.
    auto it = std::find(children_.begin(), children_.end(), keep);
    if (it != children_.end()) children_.erase(it);
    keep->parent_ = nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Ref<Node>> old;
    // Emptying children_ first means that hooks see no siblings in the list, and a child added by
    // a hook lands in the new list and survives this call.
    old.swap(children_);
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->parent_ = nullptr;
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            // Without this reference the erase could destroy the node. Reinsertion puts it last
            // among equals: with A and B at z 0 and C at z 1, reordering A to 0 gives B, A, C.
            Ref<Node> keep = children_[i];
            children_.erase(children_.begin() + static_cast<long>(i));
            keep->z_ = z;
            insertChild(std::move(keep));
            return;
        }
}

void Node::setZOrder(int z) {
    // A parented node must be moved in the parent's list as well; a detached one just stores the
    // value for a later addChild().
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

uint8_t Node::getDisplayedOpacity() const {
    float a = opacity_ / 255.0f;
    // The walk ends at the first ancestor that does not cascade, which matches what childState()
    // passes down. With 128 on both this node and a cascading parent, the result is 0.502 * 0.502
    // * 255, rounded to 64. The transition fade is not included.
    for (const Node* p = parent_; p && p->cascadeOpacity_; p = p->parent_) a *= p->opacity_ / 255.0f;
    return static_cast<uint8_t>(std::lround(a * 255));
}

// --- transforms ------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    Vec2 ap = getAnchorPointInPoints();
    float x = position_.x, y = position_.y;
    // Shifts the pivot so that an unscaled, unrotated node has its bottom-left corner at the
    // position, while scaling and rotation still turn about the anchor. With width 100, anchor
    // 0.5, position 0 and scale 2, x becomes 50 and tx is 50 - 2 * 50 = -50, so the node spans -50
    // to 150.
    if (ignoreAnchor_) {
        x += ap.x;
        y += ap.y;
    }
    float c = 1, s = 0;
    if (rotation_ != 0) {
        // The y axis points up, so a clockwise angle is negative: at 90 degrees c is about 0 and s
        // is -1, and (1, 0) maps to (0, -1).
        double rad = -static_cast<double>(rotation_) * M_PI / 180.0;  // clockwise
        c = static_cast<float>(std::cos(rad));
        s = static_cast<float>(std::sin(rad));
    }
    AffineTransform t;
    t.a = c * scaleX_;
    t.b = s * scaleX_;
    t.c = -s * scaleY_;
    t.d = c * scaleY_;
    // Solves for the translation that sends the anchor point exactly to (x, y), whatever the scale
    // and rotation.
    t.tx = x - (t.a * ap.x + t.c * ap.y);
    t.ty = y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor multiplies from the left because the right-hand transform is applied first:
    // node to parent, then parent to grandparent, up to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    // Covers the node's own content size, not its children. A rotated node gets the larger upright
    // box around its four corners.
    return nodeToParentTransform().applyRect({0, 0, size_.width, size_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyRect({0, 0, size_.width, size_.height});
}

Vec2 Node::convertToNodeSpace(Vec2 p) const { return worldToNodeTransform().apply(p); }
Vec2 Node::convertToWorldSpace(Vec2 p) const { return nodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpaceAR(Vec2 p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(Vec2 p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
Vec2 Node::convertTouchToNodeSpace(const Touch* t) const {
    return t ? convertToNodeSpace(t->location) : Vec2{};
}

// --- life cycle --------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;  // first, so children added by a child's onEnter enter at once
    std::vector<Ref<Node>> copy = children_;
    // The tests skip children that an earlier sibling's hook has removed, and those that
    // addChild() has already entered because running_ is set.
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    std::vector<Ref<Node>> copy = children_;
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
    // Cleared after the children have left, the reverse of onEnter().
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    // Recurses into running and stopped children alike; the tree itself and running_ are left
    // unchanged.
    std::vector<Ref<Node>> copy = children_;
    for (auto& c : copy) c->cleanup();
}

// --- actions -------------------------------------------------------------------------

Action* Node::runAction(Ref<Action> action) {
    if (!action) return nullptr;
    // Saved before the move empties action. The caller gets a plain pointer that does not keep the
    // action alive.
    Action* a = action.get();
    Director::instance().actionManager().addAction(std::move(action), this);
    return a;
}

void Node::stopAllActions() { Director::instance().actionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* a) { Director::instance().actionManager().removeAction(a); }
void Node::stopActionByTag(int tag) { Director::instance().actionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const {
    return Director::instance().actionManager().getActionByTag(tag, this);
}
int Node::numberOfRunningActions() const {
    return Director::instance().actionManager().numberOfRunningActionsInTarget(this);
}

// --- schedules ---------------------------------------------------------------------

void Node::schedule(const std::string& key, std::function<void(float)> fn, float interval) {
    Director::instance().scheduler().schedule(this, key, std::move(fn), interval);
}

void Node::scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay) {
    // Same path and key space as schedule(), so a repeating timer and a one-shot with equal keys
    // refer to the same entry; the final argument limits it to one run.
    Director::instance().scheduler().schedule(this, key, std::move(fn), delay, 1);
}

void Node::unschedule(const std::string& key) { Director::instance().scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const {
    return Director::instance().scheduler().isScheduled(this, key);
}
void Node::unscheduleAllSelectors() { Director::instance().scheduler().unscheduleAll(this); }

// --- drawing -------------------------------------------------------------------------

VisitState Node::childState(const VisitState& parent, float* selfAlpha) const {
    float own = opacity_ / 255.0f * parent.parentAlpha;
    // fade is kept apart from parentAlpha so that a transition also reaches children of nodes that
    // do not cascade. With opacity 128, no cascading and fade 0.5, this node draws at about 0.25,
    // while its children receive parentAlpha 1 and fade 0.5.
    if (selfAlpha) *selfAlpha = own * parent.fade;
    VisitState s;
    s.world = parent.world * nodeToParentTransform();
    s.fade = parent.fade;
    s.parentAlpha = cascadeOpacity_ ? own : 1.0f;
    return s;
}

void Node::visit(Renderer& r, const VisitState& parent) {
    // Hides the whole subtree, since children are visited only from here.
    if (!visible_) return;
    float alpha = 1;
    VisitState s = childState(parent, &alpha);
    size_t i = 0;
    // i is shared by both loops: the first stops at the first child with z of at least 0, and the
    // second resumes there after this node is drawn.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(r, s);
    draw(r, s.world, alpha);
    for (; i < children_.size(); ++i) children_[i]->visit(r, s);
}

}  // namespace eng
