/*
 * Keeps a layer's touch and back key registrations in step with whether it is running. The two
 * flags store what was asked for: the setters act at once on a running layer, otherwise onEnter()
 * registers later. onExit() withdraws the registrations but leaves the flags, so a layer entered
 * again gets its input back.
 */
#include "engine/scene/Layer.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace eng {

Layer::Layer() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    // The window size is read once; a later setWindowSize() does not resize this layer.
    setContentSize(Director::instance().winSize());
}

Layer::~Layer() {
    // Both were handed a plain pointer to this layer, so it must be withdrawn before the memory
    // goes.
    TouchDispatcher::instance().removeDelegate(this);
    Director::instance().removeKeypadLayer(this);
}

Ref<Layer> Layer::create() { return Ref<Layer>(new Layer()); }

void Layer::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        registerWithTouchDispatcher();
    else
        TouchDispatcher::instance().removeDelegate(this);
}

// setTouchEnabled() and onEnter() both register through this virtual call, so an override covers
// either path.
void Layer::registerWithTouchDispatcher() { TouchDispatcher::instance().addTargetedDelegate(this, 0, true); }

void Layer::setKeypadEnabled(bool on) {
    if (on == keypadEnabled_) return;
    keypadEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        Director::instance().addKeypadLayer(this);
    else
        Director::instance().removeKeypadLayer(this);
}

void Layer::onEnter() {
    Node::onEnter();
    if (touchEnabled_) registerWithTouchDispatcher();
    if (keypadEnabled_) Director::instance().addKeypadLayer(this);
}

void Layer::onExit() {
    if (touchEnabled_) TouchDispatcher::instance().removeDelegate(this);
    if (keypadEnabled_) Director::instance().removeKeypadLayer(this);
    Node::onExit();
}

Ref<LayerColor> LayerColor::create(Color4B color) {
    Size s = Director::instance().winSize();
    return create(color, s.width, s.height);
}

Ref<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    Ref<LayerColor> l(new LayerColor());
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    l->setContentSize({width, height});
    return l;
}

void LayerColor::draw(Renderer& r, const AffineTransform& world, float alpha) {
    Size s = getContentSize();
    Vec2 c[4] = {world.apply({0, 0}), world.apply({s.width, 0}), world.apply({s.width, s.height}),
                 world.apply({0, s.height})};
    Color3B col = getColor();
    // Adding 0.5 rounds to the nearest step: alpha 0.5 gives 128. Alpha must lie in 0..1 to fit
    // the byte.
    r.drawRect(c, {col.r, col.g, col.b, static_cast<uint8_t>(alpha * 255 + 0.5f)});
}

}  // namespace eng
