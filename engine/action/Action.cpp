/*
 * Turns frame times into progress: an interval sums dt and hands update() a fraction that ends on
 * exactly 1, while an instant fires update(1) on its first step and ignores later ones until it is
 * started again.
 */
#include "engine/action/Action.h"

namespace eng {

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    originalTarget_ = target;
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = 1;
    // A zero duration skips this line, so its first step already gives 1.
    if (duration_ > 0 && elapsed_ + kTimeEpsilon < duration_) t = static_cast<float>(elapsed_ / duration_);
    update(t < 0 ? 0 : t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    originalTarget_ = target;
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    done_ = true;
    update(1);
}

}  // namespace eng
