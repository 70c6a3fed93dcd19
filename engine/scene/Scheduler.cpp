/*
 * Fires keyed callbacks as their accumulated time reaches the interval. Cancelling only marks an
 * entry; compact() erases marked ones at once outside update(), or at its end, so the index loop
 * there never has entries shifted beneath it. Targets are plain pointers that update()
 * dereferences, so a node's timers must be cancelled before it is destroyed.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/node/Node.h"

namespace eng {

Scheduler::Entry* Scheduler::find(const Node* target, const std::string& key) const {
    for (auto& e : entries_)
        if (!e->cancelled && e->target == target && e->key == key) return e.get();
    return nullptr;
}

void Scheduler::schedule(Node* target, const std::string& key, Callback fn, float interval, int repeat) {
    if (!fn) return;
    if (interval < 0) interval = 0;
    // Re-scheduling a live key keeps its elapsed time: with 0.3 s gathered, a new interval of 0.5
    // fires after another 0.2 s.
    if (Entry* e = find(target, key)) {
        e->fn = std::move(fn);
        e->interval = interval;
        e->remaining = repeat;
        return;
    }
    auto e = std::make_unique<Entry>();
    e->target = target;
    e->key = key;
    e->fn = std::move(fn);
    e->interval = interval;
    e->remaining = repeat;
    // 0 can stand for "between frames" because beginFrame() raises frame_ to 1 before the first
    // frame.
    e->madeFrame = inFrame_ ? frame_ : 0;
    entries_.push_back(std::move(e));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    if (Entry* e = find(target, key)) e->cancelled = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries_)
        if (e->target == target) e->cancelled = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleEverything() {
    for (auto& e : entries_) e->cancelled = true;
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return find(target, key) != nullptr;
}

size_t Scheduler::count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const auto& e) { return !e->cancelled; }));
}

void Scheduler::compact() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->cancelled; }),
                   entries_.end());
}

void Scheduler::update(float dt) {
    updating_ = true;
    // Entries are heap objects: pushing new ones during a callback moves
    // only the pointers, so `e` stays valid.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->cancelled || (e->madeFrame != 0 && e->madeFrame == frame_)) continue;
        if (e->target && !e->target->isRunning()) continue;
        // Time builds up only past the checks above, so a timer whose target is not running
        // resumes where it stood.
        e->elapsed += dt;
        if (e->elapsed + kTimeEpsilon < e->interval) continue;
        float fired = static_cast<float>(e->elapsed);
        // The excess carries over: with interval 0.5 and steps of 0.2, the third update fires with
        // 0.6 and leaves 0.1. A long step still fires once per update. The clamp covers a timer
        // let through slightly early by the tolerance.
        e->elapsed = e->interval > 0 ? std::max(0.0, e->elapsed - e->interval) : 0.0;
        // Marked before the callback runs, so on its last fire the callback can schedule the same
        // key again and get a fresh entry.
        if (e->remaining > 0 && --e->remaining == 0) e->cancelled = true;
        Ref<Node> keep(e->target);  // a callback may remove its own node
        // A copy: the callback may re-schedule its own key, replacing e->fn.
        Callback fn = e->fn;
        fn(fired);
    }
    updating_ = false;
    compact();
}

}  // namespace eng
