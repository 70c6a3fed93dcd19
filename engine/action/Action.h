#pragma once
// Action base classes. step(dt) advances an action run by the action manager;
// update(t) sets the state for progress t in 0..1 (used by composites).
#include <cstdint>

#include "engine/base/Ref.h"

namespace eng {

class Node;

// Slack for comparing accumulated frame times against durations, so that
// 30 steps of 1/30 s finish a 1 s action exactly.
constexpr double kTimeEpsilon = 1e-5;

class Action : public RefCounted {
public:
    virtual const char* typeName() const { return "Action"; }
    virtual void startWithTarget(Node* target) { target_ = target; }
    // Called when the action finishes or is stopped; the target is forgotten.
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    virtual void update(float t) = 0;
    virtual bool isDone() const = 0;
    // A fresh copy, not started.
    virtual Ref<Action> cloneAction() const = 0;

    Node* getTarget() const { return target_; }
    // The node the action was given to (kept while stopped).
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
    uint64_t madeFrame_ = 0;  // set by the action manager
    friend class ActionManager;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    Ref<Action> cloneAction() const override { return clone(); }
    virtual Ref<FiniteTimeAction> clone() const = 0;
    // The action played backwards; nullptr where that means nothing.
    virtual Ref<FiniteTimeAction> reverse() const { return nullptr; }

protected:
    float duration_ = 0;
};

// Acts over a duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    double getElapsed() const { return elapsed_; }

protected:
    void setDuration(float d) { duration_ = d < 0 ? 0 : d; }
    double elapsed_ = 0;
};

// Acts once, at once.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    bool done_ = false;
};

}  // namespace eng
