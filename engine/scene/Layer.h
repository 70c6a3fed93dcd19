#pragma once
// A full-window layer that can take touches and the back key.
#include "engine/node/Node.h"
#include "engine/touch/TouchDispatcher.h"

namespace eng {

class Layer : public Node, public TouchTarget {
public:
    static Ref<Layer> create();
    ~Layer() override;
    const char* typeName() const override { return "Layer"; }

    // Touches: while running, registered through registerWithTouchDispatcher().
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Default: targeted at priority 0, swallowing what it claims.
    virtual void registerWithTouchDispatcher();

    // Back key: keyBackClicked() while running.
    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked() {}

    bool onTouchBegan(Touch* touch) override { return false; }
    void onTouchMoved(Touch* touch) override {}
    void onTouchEnded(Touch* touch) override {}
    void onTouchCancelled(Touch* touch) override {}
    RefCounted* touchKeepAlive() override { return this; }

    void onEnter() override;
    void onExit() override;

protected:
    Layer();

private:
    bool touchEnabled_ = false;
    bool keypadEnabled_ = false;
};

// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static Ref<LayerColor> create(Color4B color);
    static Ref<LayerColor> create(Color4B color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

protected:
    LayerColor() = default;
};

}  // namespace eng
