#pragma once
// A scene is the root of what the director runs. Transition scenes wrap
// the incoming scene and draw both scenes for their duration.
#include "engine/node/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Ref<Scene> create();
    const char* typeName() const override { return "Scene"; }
    virtual bool isTransition() const { return false; }

protected:
    Scene();
};

class TransitionScene : public Scene {
public:
    bool isTransition() const override { return true; }
    float getDuration() const { return duration_; }
    float progress() const;  // 0..1
    Scene* inScene() const { return in_.get(); }
    Scene* outScene() const { return out_.get(); }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene(float duration, Ref<Scene> in);
    virtual void tick(float dt);

    float duration_;
    double elapsed_ = 0;
    Ref<Scene> in_;
    Ref<Scene> out_;
    bool finished_ = false;

private:
    friend class Director;
    void setOutScene(Ref<Scene> out) { out_ = std::move(out); }
};

// The outgoing scene fades out while the incoming one fades in. The
// incoming scene is entered when the transition starts and becomes the
// running scene when it ends.
class TransitionCrossFade : public TransitionScene {
public:
    static Ref<TransitionCrossFade> create(float duration, Ref<Scene> in);
    const char* typeName() const override { return "TransitionCrossFade"; }
    void visit(Renderer& r, const VisitState& parent) override;

private:
    using TransitionScene::TransitionScene;
};

using TransitionFade = TransitionCrossFade;

}  // namespace eng
