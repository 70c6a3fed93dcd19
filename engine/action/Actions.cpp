/*
 * Implements the concrete actions: tweens that read a start value from the node and interpolate
 * from it, composites that run other actions, and one-shot calls. Sequence, Spawn, Repeat and the
 * easing wrapper never step their children; they start them, convert their own progress into the
 * child's and call update() and stop() themselves. RepeatForever does step its child, since it has
 * no overall duration to take a fraction of. A callback deep inside may stop the whole tree, which
 * clears target_, so the composites check it before they go on.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/node/Node.h"
#include "engine/sprite/Sprite.h"

namespace eng {
namespace {

// Ends exactly on the target value.
float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

}  // namespace

// --- MoveTo / MoveBy ----------------------------------------------------------------

Ref<MoveTo> MoveTo::create(float duration, Vec2 to) {
    Ref<MoveTo> a(new MoveTo());
    a->setDuration(duration);
    a->end_ = to;
    return a;
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start, not at creation, so a move that follows another in a sequence sets out from
    // where the node then stands.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The position is computed from start_, not added to the current one, so a change made
    // elsewhere during the move is overwritten by the next update.
    target_->setPosition(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t));
}

Ref<FiniteTimeAction> MoveTo::clone() const { return MoveTo::create(duration_, end_); }

Ref<MoveBy> MoveBy::create(float duration, Vec2 delta) {
    Ref<MoveBy> a(new MoveBy());
    a->setDuration(duration);
    a->delta_ = delta;
    return a;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // The end is fixed anew at each start, so repeated moves add up: a delta of 10 run three times
    // from x = 5 ends at 35.
    end_ = start_ + delta_;
}

Ref<FiniteTimeAction> MoveBy::clone() const { return MoveBy::create(duration_, delta_); }
Ref<FiniteTimeAction> MoveBy::reverse() const { return MoveBy::create(duration_, delta_ * -1); }

// --- ScaleTo ----------------------------------------------------------------------------

Ref<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    Ref<ScaleTo> a(new ScaleTo());
    a->setDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return a;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

Ref<FiniteTimeAction> ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }

// --- RotateBy --------------------------------------------------------------------------

Ref<RotateBy> RotateBy::create(float duration, float degrees) {
    Ref<RotateBy> a(new RotateBy());
    a->setDuration(duration);
    a->delta_ = degrees;
    return a;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(lerp(start_, start_ + delta_, t));
}

Ref<FiniteTimeAction> RotateBy::clone() const { return RotateBy::create(duration_, delta_); }
Ref<FiniteTimeAction> RotateBy::reverse() const { return RotateBy::create(duration_, -delta_); }

// --- fades ------------------------------------------------------------------------------

Ref<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    Ref<FadeTo> a(new FadeTo());
    a->setDuration(duration);
    a->to_ = opacity;
    return a;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The fade sets out from the node's present opacity, so a half-faded node doesn't jump first.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float v = lerp(from_, to_, t);
    // Clamped before narrowing, because an easing curve can pass progress below 0: from 0 to 255
    // at t = -0.1 gives about -25, which would wrap to a nearly opaque value.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)));
}

Ref<FiniteTimeAction> FadeTo::clone() const { return FadeTo::create(duration_, static_cast<uint8_t>(to_)); }

Ref<FadeIn> FadeIn::create(float duration) {
    Ref<FadeIn> a(new FadeIn());
    a->setDuration(duration);
    a->to_ = 255;
    return a;
}
Ref<FiniteTimeAction> FadeIn::clone() const { return FadeIn::create(duration_); }
Ref<FiniteTimeAction> FadeIn::reverse() const { return FadeOut::create(duration_); }

Ref<FadeOut> FadeOut::create(float duration) {
    Ref<FadeOut> a(new FadeOut());
    a->setDuration(duration);
    a->to_ = 0;
    return a;
}
Ref<FiniteTimeAction> FadeOut::clone() const { return FadeOut::create(duration_); }
Ref<FiniteTimeAction> FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- DelayTime ------------------------------------------------------------------------

Ref<DelayTime> DelayTime::create(float duration) {
    Ref<DelayTime> a(new DelayTime());
    a->setDuration(duration);
    return a;
}
Ref<FiniteTimeAction> DelayTime::clone() const { return DelayTime::create(duration_); }

// --- Sequence --------------------------------------------------------------------------

Ref<Sequence> Sequence::create(std::vector<Ref<FiniteTimeAction>> actions) {
    Ref<Sequence> s(new Sequence());
    double t = 0;
    for (auto& a : actions) {
        if (!a) continue;
        // Start times are running sums: children of 0.5, 0 and 1 s start at 0, 0.5 and 0.5, for a
        // total of 1.5. Null entries are dropped beforehand, so starts_ and actions_ keep matching
        // indices.
        s->starts_.push_back(t);
        t += a->getDuration();
        s->actions_.push_back(a);
    }
    s->setDuration(static_cast<float>(t));
    return s;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here; update() does that when its turn comes, so it reads the node as
    // the earlier children left it.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only the child in progress needs stopping: earlier ones were stopped as they finished, later
    // ones never started.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// One call may finish several children. With children of 0.5 and 1 s, t = 0.6 gives now = 0.9: the
// first gets update(1) and stop(), then the second is started and gets (0.9 - 0.5) / 1 = 0.4.
void Sequence::update(float t) {
    Ref<Sequence> keep(this);  // a callback may stop and drop us
    double now = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    while (target_ && current_ < actions_.size()) {
        Ref<FiniteTimeAction> a = actions_[current_];
        double start = starts_[current_];
        double d = a->getDuration();
        if (!currentStarted_) {
            // Progress can lie before the first start, as with the negative values of an easing
            // curve; nothing is started then.
            if (now + kTimeEpsilon < start && t < 1) break;
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // t >= 1 finishes the remaining children whatever rounding did to the summed times, so a
        // callback at the very end isn't missed.
        if (t >= 1 || now + kTimeEpsilon >= start + d) {
            a->update(1);
            // currentStarted_ also catches a callback that stopped this sequence and started it
            // again: target_ is set once more, but advancing current_ would skip the first child.
            if (!target_ || !currentStarted_) break;  // stopped from inside
            a->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        a->update(d > 0 ? static_cast<float>((now - start) / d) : 1.0f);
        break;
    }
}

Ref<FiniteTimeAction> Sequence::clone() const {
    std::vector<Ref<FiniteTimeAction>> v;
    // Children hold run state such as start values, so the copy needs its own.
    for (auto& a : actions_) v.push_back(a->clone());
    return Sequence::create(std::move(v));
}

Ref<FiniteTimeAction> Sequence::reverse() const {
    std::vector<Ref<FiniteTimeAction>> v;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        Ref<FiniteTimeAction> r = (*it)->reverse();
        // A child with no reverse is copied as it is and plays forwards in its mirrored place, so
        // the sequence keeps its length.
        v.push_back(r ? r : (*it)->clone());
    }
    return Sequence::create(std::move(v));
}

// --- Spawn -----------------------------------------------------------------------------

Ref<Spawn> Spawn::create(std::vector<Ref<FiniteTimeAction>> actions) {
    Ref<Spawn> s(new Spawn());
    float d = 0;
    for (auto& a : actions) {
        if (!a) continue;
        d = std::max(d, a->getDuration());
        s->actions_.push_back(a);
    }
    // Sized here as well as at start, because stop() indexes it even if the spawn was never
    // started.
    s->finished_.assign(s->actions_.size(), false);
    s->setDuration(d);
    return s;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    // The children all start before any is updated, so they read the same initial node state.
    for (auto& a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    // Finished children were already stopped by update().
    for (size_t i = 0; i < actions_.size(); ++i)
        if (!finished_[i]) actions_[i]->stop();
    ActionInterval::stop();
}

// Children share one clock but end separately: with 0.5 and 2 s, t = 0.5 gives now = 1, so the
// first ends and the second gets 0.5.
void Spawn::update(float t) {
    Ref<Spawn> keep(this);
    double now = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        Ref<FiniteTimeAction> a = actions_[i];
        double d = a->getDuration();
        bool end = t >= 1 || now + kTimeEpsilon >= d;
        // The test on d avoids dividing by zero when negative progress reaches a child without
        // duration.
        a->update(end || d <= 0 ? 1.0f : static_cast<float>(now / d));
        // If the child's update stopped the spawn, stop() has already stopped this child along
        // with the other unfinished ones.
        if (end && target_) {
            finished_[i] = true;
            a->stop();
        }
    }
}

Ref<FiniteTimeAction> Spawn::clone() const {
    std::vector<Ref<FiniteTimeAction>> v;
    for (auto& a : actions_) v.push_back(a->clone());
    return Spawn::create(std::move(v));
}

Ref<FiniteTimeAction> Spawn::reverse() const {
    std::vector<Ref<FiniteTimeAction>> v;
    for (auto& a : actions_) {
        Ref<FiniteTimeAction> r = a->reverse();
        v.push_back(r ? r : a->clone());
    }
    return Spawn::create(std::move(v));
}

// --- Repeat ----------------------------------------------------------------------------

Ref<Repeat> Repeat::create(Ref<FiniteTimeAction> action, unsigned times) {
    Ref<Repeat> r(new Repeat());
    r->inner_ = std::move(action);
    // A count of 0 is taken as 1, so the action runs at least once.
    r->times_ = times == 0 ? 1 : times;
    r->setDuration(r->inner_ ? r->inner_->getDuration() * static_cast<float>(r->times_) : 0);
    return r;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    done_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last round update() has stopped the inner action and not restarted it.
    if (inner_ && done_ < times_) inner_->stop();
    ActionInterval::stop();
}

// Catches up on whole rounds before showing a partial one: an inner action of 0.5 s repeated 4
// times at t = 0.6 gives now = 1.2, so two rounds finish and the third gets (1.2 - 1.0) / 0.5 =
// 0.4. An inner action without duration plays all its rounds in one call.
void Repeat::update(float t) {
    if (!inner_) return;
    Ref<Repeat> keep(this);
    double d = inner_->getDuration();
    double now = t >= 1 ? duration_ : t * static_cast<double>(duration_);
    while (target_ && done_ < times_) {
        double start = done_ * d;
        if (t >= 1 || now + kTimeEpsilon >= start + d) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            ++done_;
            // Restarting makes the inner action read its start values again, which lets relative
            // moves accumulate from round to round.
            if (done_ < times_) inner_->startWithTarget(target_);
            continue;
        }
        inner_->update(d > 0 ? static_cast<float>((now - start) / d) : 1.0f);
        break;
    }
}

Ref<FiniteTimeAction> Repeat::clone() const { return Repeat::create(inner_ ? inner_->clone() : nullptr, times_); }
Ref<FiniteTimeAction> Repeat::reverse() const {
    Ref<FiniteTimeAction> r = inner_ ? inner_->reverse() : nullptr;
    return Repeat::create(r ? r : clone(), times_);
}

// --- RepeatForever ------------------------------------------------------------------

Ref<RepeatForever> RepeatForever::create(Ref<ActionInterval> action) {
    Ref<RepeatForever> r(new RepeatForever());
    r->inner_ = std::move(action);
    return r;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // The base start sets only target_, and this class doesn't go through ActionInterval, which
    // would record the original target.
    originalTarget_ = target;
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!inner_ || !target_) return;
    Ref<RepeatForever> keep(this);
    inner_->step(dt);
    // Carry the overshoot into the next round; bounded for zero-length actions.
    for (int guard = 0; guard < 1000 && target_ && inner_->isDone(); ++guard) {
        // Read before the restart clears the elapsed time. An inner action of 0.5 s that has
        // reached 0.53 restarts and is stepped by 0.03, so the loop doesn't drift behind the
        // clock.
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // An inner action without duration is done after every step; leaving here plays it once
        // per frame.
        if (inner_->getDuration() <= 0) break;
        inner_->step(static_cast<float>(over > 0 ? over : 0));
        if (over <= kTimeEpsilon) break;
    }
}

Ref<Action> RepeatForever::cloneAction() const {
    Ref<ActionInterval> c;
    // The cast relies on an interval's clone() being an interval too. The temporary lives to the
    // end of the statement, so c takes its own reference before the clone could be freed.
    if (inner_) c = Ref<ActionInterval>(static_cast<ActionInterval*>(inner_->clone().get()));
    return RepeatForever::create(c);
}

// --- Animate ---------------------------------------------------------------------------

Ref<Animate> Animate::create(Ref<Animation> animation) {
    Ref<Animate> a(new Animate());
    a->animation_ = std::move(animation);
    a->setDuration(a->animation_ ? a->animation_->duration() : 0);
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null when the target isn't a sprite; the action then shows nothing but still takes its full
    // time.
    sprite_ = dynamic_cast<Sprite*>(target);
    // -1 matches no frame, so the first update after a restart sets the picture even if it is
    // frame 0 again.
    shown_ = -1;
}

void Animate::update(float t) {
    if (!sprite_ || !target_ || !animation_) return;
    const auto& frames = animation_->frames();
    if (frames.empty()) return;
    int n = static_cast<int>(frames.size());
    // A frame starts when its share of the time is reached; the slack keeps
    // float rounding from showing a frame one step late.
    int idx = t >= 1 ? n - 1 : static_cast<int>(std::floor(t * n + 1e-4));
    // With 4 frames, t = 0.5 gives floor(2.0001) = 2, the third frame. The clamp also maps
    // negative eased progress to the first.
    idx = std::clamp(idx, 0, n - 1);
    if (idx != shown_) {
        shown_ = idx;
        sprite_->setDisplayFrame(frames[static_cast<size_t>(idx)]);
    }
}

// Copies share the Animation; only the playing state is separate.
Ref<FiniteTimeAction> Animate::clone() const { return Animate::create(animation_); }

Ref<FiniteTimeAction> Animate::reverse() const {
    if (!animation_) return Animate::create(nullptr);
    // The frames are reversed in a new list, since the Animation may be in use by other actions.
    std::vector<Ref<SpriteFrame>> frames(animation_->frames().rbegin(), animation_->frames().rend());
    return Animate::create(Animation::create(std::move(frames), animation_->delayPerFrame()));
}

// --- EaseBackInOut --------------------------------------------------------------------

Ref<EaseBackInOut> EaseBackInOut::create(Ref<ActionInterval> action) {
    Ref<EaseBackInOut> e(new EaseBackInOut());
    e->inner_ = std::move(action);
    e->setDuration(e->inner_ ? e->inner_->getDuration() : 0);
    return e;
}

// Two cubic halves that meet at 0.5. The curve leaves the range 0..1 on both sides: ease(0.25) is
// about -0.1 and ease(0.75) about 1.1, so inner actions must cope with such progress.
float EaseBackInOut::ease(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float overshoot = 1.70158f * 1.525f;
    t *= 2;
    if (t < 1) return (t * t * ((overshoot + 1) * t - overshoot)) / 2;
    t -= 2;
    return (t * t * ((overshoot + 1) * t + overshoot)) / 2 + 1;
}

void EaseBackInOut::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseBackInOut::stop() {
    if (inner_) inner_->stop();
    ActionInterval::stop();
}

void EaseBackInOut::update(float t) {
    // The inner action is driven by progress alone; its own elapsed time stays at 0.
    if (inner_) inner_->update(t >= 1 ? 1.0f : ease(t));
}

Ref<FiniteTimeAction> EaseBackInOut::clone() const {
    Ref<ActionInterval> c;
    if (inner_) c = Ref<ActionInterval>(static_cast<ActionInterval*>(inner_->clone().get()));
    return EaseBackInOut::create(c);
}

Ref<FiniteTimeAction> EaseBackInOut::reverse() const {
    Ref<FiniteTimeAction> r = inner_ ? inner_->reverse() : nullptr;
    Ref<ActionInterval> ri(dynamic_cast<ActionInterval*>(r.get()));
    return EaseBackInOut::create(ri ? ri : Ref<ActionInterval>(static_cast<ActionInterval*>(clone().get())));
}

// --- instants --------------------------------------------------------------------------

Ref<CallFunc> CallFunc::create(std::function<void()> fn) {
    Ref<CallFunc> c(new CallFunc());
    c->fn_ = std::move(fn);
    return c;
}

void CallFunc::update(float) {
    if (!fn_) return;
    auto fn = fn_;  // the call may drop this action
    fn();
}

// The copied function carries copies of its captures; captured pointers still lead to the same
// objects.
Ref<FiniteTimeAction> CallFunc::clone() const { return CallFunc::create(fn_); }

Ref<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    Ref<CallFuncN> c(new CallFuncN());
    c->fn_ = std::move(fn);
    return c;
}

void CallFuncN::update(float) {
    if (!fn_ || !target_) return;
    auto fn = fn_;
    // The callback may remove the node from its parent; this reference keeps it alive until the
    // call returns, as the copy of fn does for the function.
    Ref<Node> node(target_);
    fn(node.get());
}

Ref<FiniteTimeAction> CallFuncN::clone() const { return CallFuncN::create(fn_); }

Ref<Show> Show::create() { return Ref<Show>(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
Ref<FiniteTimeAction> Show::clone() const { return Show::create(); }

Ref<Hide> Hide::create() { return Ref<Hide>(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
Ref<FiniteTimeAction> Hide::clone() const { return Hide::create(); }

}  // namespace eng
