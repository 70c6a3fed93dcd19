/*
 * Declares the actions a Node can run: intervals that play over a duration, and instants such as
 * calls and visibility switches. An action is built by its static create(), given its node in
 * startWithTarget() and then moved along by update(t), where t is progress rather than seconds.
 * Start values aren't parameters of create(), so they belong to the run and not to the definition.
 * Sequence, Spawn, Repeat, RepeatForever and EaseBackInOut wrap other actions, hold them by Ref
 * and also override stop(), because the inner actions have to end with the wrapper.
 */
#pragma once
// The concrete actions. Every create() returns a fresh, unstarted action.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/Types.h"
#include "engine/sprite/Animation.h"

namespace eng {

// A forward declaration is enough because Animate stores just a pointer; code that uses the sprite
// needs its full header.
class Sprite;

// --- intervals ------------------------------------------------------------

class MoveTo : public ActionInterval {
public:
    static Ref<MoveTo> create(float duration, Vec2 to);
    const char* typeName() const override { return "MoveTo"; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;

protected:
    // Protected because MoveBy has no update() of its own: it moves through MoveTo::update(),
    // which works on this pair.
    Vec2 start_, end_;
};

class MoveBy : public MoveTo {
public:
    // Hides MoveTo::create(), which has the same parameter types. The compiler can't notice a
    // mix-up: (1, {10, 0}) is an offset here and a destination there.
    static Ref<MoveBy> create(float duration, Vec2 delta);
    const char* typeName() const override { return "MoveBy"; }
    void startWithTarget(Node* target) override;
    Ref<FiniteTimeAction> clone() const override;
    // An offset has an opposite whatever the starting point, so MoveBy can declare a reverse()
    // where MoveTo declares none.
    Ref<FiniteTimeAction> reverse() const override;

private:
    Vec2 delta_;
};

class ScaleTo : public ActionInterval {
public:
    // Scales both axes alike: create(2, 0.5f) is the same as create(2, 0.5f, 0.5f).
    static Ref<ScaleTo> create(float duration, float scale) { return create(duration, scale, scale); }
    static Ref<ScaleTo> create(float duration, float sx, float sy);
    const char* typeName() const override { return "ScaleTo"; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;

private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class RotateBy : public ActionInterval {
public:
    static Ref<RotateBy> create(float duration, float degreesClockwise);
    const char* typeName() const override { return "RotateBy"; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    // There is no end angle: the current one has to come from start_ plus a share of delta_, so
    // turns beyond 360 degrees stay possible.
    float delta_ = 0, start_ = 0;
};

class FadeTo : public ActionInterval {
public:
    // The parameter type limits opacity to 0 … 255; a larger integer wraps on conversion, so 256
    // arrives as 0.
    static Ref<FadeTo> create(float duration, uint8_t opacity);
    const char* typeName() const override { return "FadeTo"; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;

protected:
    // Floats, though opacity is a byte, so that values between two steps aren't cut off: halfway
    // from 255 to 0 is 127.5. FadeIn and FadeOut inherit the code that uses them.
    float from_ = 255, to_ = 255;
};

// Start and update come from FadeTo. clone() is overridden all the same, because the inherited one
// knows nothing of this type and its typeName().
class FadeIn : public FadeTo {  // to 255
public:
    static Ref<FadeIn> create(float duration);
    const char* typeName() const override { return "FadeIn"; }
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

class FadeOut : public FadeTo {  // to 0
public:
    static Ref<FadeOut> create(float duration);
    const char* typeName() const override { return "FadeOut"; }
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;
};

class DelayTime : public ActionInterval {
public:
    static Ref<DelayTime> create(float duration);
    const char* typeName() const override { return "DelayTime"; }
    // Waiting changes nothing on the target; the duration alone holds up whatever comes next in a
    // Sequence.
    void update(float t) override {}
    Ref<FiniteTimeAction> clone() const override;
    // A pause is the same backwards. A copy is returned rather than this object, so that the two
    // can run without sharing progress.
    Ref<FiniteTimeAction> reverse() const override { return clone(); }
};

// Runs its actions one after another; time left over when one ends goes on
// to the next within the same update. Null entries are skipped.
class Sequence : public ActionInterval {
public:
    static Ref<Sequence> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    static Ref<Sequence> create(const A&... actions) {
        // Converts each argument to the base Ref, so different action types and nullptr can be
        // mixed in one call. The vector overload isn't a template and wins for a vector argument,
        // so this call doesn't come back here.
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    const char* typeName() const override { return "Sequence"; }
    void startWithTarget(Node* target) override;
    // The inner action that is running is held by this object, so a stop of the whole has to be
    // passed on from here.
    void stop() override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    std::vector<double> starts_;
    size_t current_ = 0;
    // current_ is 0 both before the first action has begun and while it runs; this flag tells the
    // two apart.
    bool currentStarted_ = false;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static Ref<Spawn> create(std::vector<Ref<FiniteTimeAction>> actions);
    template <class... A>
    static Ref<Spawn> create(const A&... actions) {
        // Same conversion as in Sequence: a MoveBy and a FadeOut become a vector of two base Refs.
        return create(std::vector<Ref<FiniteTimeAction>>{Ref<FiniteTimeAction>(actions)...});
    }
    const char* typeName() const override { return "Spawn"; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    std::vector<Ref<FiniteTimeAction>> actions_;
    // One flag per action, as shorter ones end before the whole does. With durations of 1 and 3
    // seconds, the first ends at a third of the progress while the second goes on.
    std::vector<bool> finished_;
};

// Plays an action `times` times in a row.
class Repeat : public ActionInterval {
public:
    // times is unsigned, so a negative count turns into a huge one instead of none.
    static Ref<Repeat> create(Ref<FiniteTimeAction> action, unsigned times);
    const char* typeName() const override { return "Repeat"; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    // A single object serves all the plays, so its state belongs to the play in progress and done_
    // has to count the earlier ones.
    Ref<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned done_ = 0;  // finished plays
};

// Restarts its action whenever it ends, carrying the left-over time. Never done.
class RepeatForever : public Action {
public:
    // Takes an interval because the left-over time depends on a duration; a CallFunc doesn't
    // compile here. The result is a plain Action, so it can't be put into a Sequence, Spawn or
    // Repeat, which take finite actions.
    static Ref<RepeatForever> create(Ref<ActionInterval> action);
    const char* typeName() const override { return "RepeatForever"; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    // Without an end there is no fraction of progress to act on, so the work is done in step(),
    // from elapsed time.
    void update(float t) override {}
    bool isDone() const override { return false; }
    // Stands in for clone(), whose return type is a finite action and so can't hold this one.
    Ref<Action> cloneAction() const override;
    ActionInterval* inner() const { return inner_.get(); }

private:
    Ref<ActionInterval> inner_;
};

// Shows the animation's frames on a Sprite target (ignored on other nodes).
class Animate : public ActionInterval {
public:
    static Ref<Animate> create(Ref<Animation> animation);
    const char* typeName() const override { return "Animate"; }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;  // the frames in the opposite order
    Animation* animation() const { return animation_.get(); }

private:
    Ref<Animation> animation_;
    // A plain pointer that doesn't keep the sprite alive. It stays null when the target isn't a
    // Sprite.
    Sprite* sprite_ = nullptr;
    // -1 is no frame index, so even frame 0 counts as a change the first time.
    int shown_ = -1;
};

// Back-ease-in-out of another action's progress (overshoots at both ends).
class EaseBackInOut : public ActionInterval {
public:
    static Ref<EaseBackInOut> create(Ref<ActionInterval> action);
    // The result leaves 0 … 1 near both ends, so the inner action's update() must cope with
    // progress below 0 and above 1.
    static float ease(float t);
    const char* typeName() const override { return "EaseBackInOut"; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override;

private:
    Ref<ActionInterval> inner_;
};

// --- instants -------------------------------------------------------------

class CallFunc : public ActionInstant {
public:
    static Ref<CallFunc> create(std::function<void()> fn);
    const char* typeName() const override { return "CallFunc"; }
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    // A call has no opposite, so the reverse calls the same function.
    Ref<FiniteTimeAction> reverse() const override { return clone(); }

private:
    std::function<void()> fn_;
};

class CallFuncN : public ActionInstant {
public:
    // The function receives the target node, so one function can serve several nodes without
    // capturing them.
    static Ref<CallFuncN> create(std::function<void(Node* node)> fn);
    const char* typeName() const override { return "CallFuncN"; }
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
    Ref<FiniteTimeAction> reverse() const override { return clone(); }

private:
    std::function<void(Node*)> fn_;
};

// Has no fields, so create() needs no arguments and a clone differs from the original in nothing
// but identity.
class Show : public ActionInstant {
public:
    static Ref<Show> create();
    const char* typeName() const override { return "Show"; }
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
};

class Hide : public ActionInstant {
public:
    static Ref<Hide> create();
    const char* typeName() const override { return "Hide"; }
    void update(float t) override;
    Ref<FiniteTimeAction> clone() const override;
};

}  // namespace eng
