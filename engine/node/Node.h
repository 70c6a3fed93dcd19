#pragma once
// The scene-graph node. A parent keeps its children (Ref<Node>); a child
// knows its parent by a raw back pointer. Children are kept in drawing
// order: z-order first, then the order they were added.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/node/AffineTransform.h"

namespace eng {

class Action;
class Renderer;
struct Touch;

constexpr int kTagInvalid = -1;

// What a parent hands to its children while drawing.
struct VisitState {
    AffineTransform world;   // parent's node-to-window transform
    float fade = 1.0f;       // forced multiplier (transitions), always applied
    float parentAlpha = 1.0f;  // parent's displayed opacity 0..1, applied when cascading
};

class Node : public RefCounted {
public:
    static Ref<Node> create();
    ~Node() override;

    // Scene dump: engine class name, and the game's class name if it sets one.
    virtual const char* typeName() const { return "Node"; }
    virtual const char* gameClassName() const { return nullptr; }

    // --- hierarchy -------------------------------------------------------
    void addChild(Ref<Node> child);                 // keeps the child's own z and tag
    void addChild(Ref<Node> child, int z);
    void addChild(Ref<Node> child, int z, int tag);
    Node* getParent() const { return parent_; }
    const std::vector<Ref<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;  // first in drawing order
    template <class T>
    T* getChildByTagAs(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    // cleanup: stop actions and schedules of the child and its subtree.
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int z);  // goes last among its new z

    int getZOrder() const { return z_; }
    void setZOrder(int z);  // reorders within the parent
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // --- geometry (parent space) ------------------------------------------
    void setPosition(Vec2 p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { position_.x = x; }
    void setPositionY(float y) { position_.y = y; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // (0,0) bottom-left … (1,1) top-right of the content.
    void setAnchorPoint(Vec2 a) { anchor_ = a; }
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    // Scenes and layers place their bottom-left corner at the position.
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degreesClockwise) { rotation_ = degreesClockwise; }
    float getRotation() const { return rotation_; }
    virtual void setContentSize(Size s) { size_ = s; }
    Size getContentSize() const { return size_; }
    Rect boundingBox() const;  // in parent space
    Rect getBoundingBox() const { return boundingBox(); }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // True when this node and every ancestor are visible.
    bool isVisibleInTree() const;

    // --- colour -------------------------------------------------------------
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    // When on, children are drawn with this node's opacity multiplied in.
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    // Opacity after cascading parents, 0..255.
    uint8_t getDisplayedOpacity() const;

    // --- transforms -------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;  // world = window pixels
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The same, relative to the anchor point.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const;
    Vec2 convertToWorldSpaceAR(Vec2 nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Rect worldBoundingBox() const;  // window space

    // --- life cycle -------------------------------------------------------
    // onEnter when the node joins the running scene, onExit when it leaves;
    // overrides call the base first (onEnter) or last (onExit).
    virtual void onEnter();
    virtual void onExit();
    // Stops actions and schedules, recursively. Called on removal with cleanup.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- actions ----------------------------------------------------------
    // An action instance runs on one node at a time (use clone() to share).
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int numberOfRunningActions() const;

    // --- schedules --------------------------------------------------------
    // Repeats every `interval` seconds (0: every frame) while the node is
    // running and the director is not paused; dt is the time since the last
    // call. Scheduling an existing key changes its callback and interval.
    // Safe to call from inside any callback, including its own.
    void schedule(const std::string& key, std::function<void(float dt)> fn, float interval = 0);
    // Runs once after `delay`, then cancels itself.
    void scheduleOnce(const std::string& key, std::function<void(float dt)> fn, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllSelectors();

    // Member-function forms: schedule(&CIndexLogo::NextScene, 3.0f).
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0) {
        T* self = static_cast<T*>(this);
        schedule(memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, interval);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        T* self = static_cast<T*>(this);
        scheduleOnce(memberKey(fn), [self, fn](float dt) { (self->*fn)(dt); }, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) { unschedule(memberKey(fn)); }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const { return isScheduled(memberKey(fn)); }

    // --- drawing ------------------------------------------------------------
    // Children with z < 0, then this node, then the rest.
    virtual void visit(Renderer& r, const VisitState& parent);
    // Draws this node alone; world maps node space to window pixels, alpha is 0..1.
    virtual void draw(Renderer& r, const AffineTransform& world, float alpha) {}

protected:
    Node();
    // Computes what this node hands to its children (also used by visit()).
    VisitState childState(const VisitState& parent, float* selfAlpha) const;

    template <class F>
    static std::string memberKey(F fn) {
        std::string k(sizeof(F), '\0');
        std::memcpy(k.data(), &fn, sizeof(F));
        return "#m" + k;
    }

private:
    void insertChild(Ref<Node> child);
    void detachChild(size_t index, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Ref<Node>> children_;
    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    int z_ = 0;
    int tag_ = kTagInvalid;
    uint8_t opacity_ = 255;
    Color3B color_;
    bool visible_ = true;
    bool running_ = false;
    bool ignoreAnchor_ = false;
    bool cascadeOpacity_ = false;
};

}  // namespace eng
