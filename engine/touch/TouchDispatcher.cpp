/*
 * Routes each finger's events to the registered targets that claimed it. touchBegan records the
 * touch and asks the handlers in order; the ids they claim are stored in the handler, and
 * dispatchClaimed later delivers moves, end and cancel by those ids. Both walk a copy of the
 * handler list, so callbacks may register and remove freely; the shared removed flag tells a
 * running walk to skip a handler that has left the list.
 */
#include "engine/touch/TouchDispatcher.h"

#include <algorithm>

namespace eng {

// Unregisters on destruction, so handlers_ keeps no pointer to a dead target.
TouchTarget::~TouchTarget() { TouchDispatcher::instance().removeDelegate(this); }

TouchDispatcher& TouchDispatcher::instance() {
    static TouchDispatcher* d = new TouchDispatcher();  // outlives every node
    return *d;
}

void TouchDispatcher::addTargetedDelegate(TouchTarget* target, int priority, bool swallows) {
    if (!target) return;
    // Registering again makes a fresh handler: touches claimed under the old one are dropped, and
    // the target goes behind others of equal priority.
    removeDelegate(target);
    auto h = std::make_shared<Handler>();
    h->target = target;
    h->priority = priority;
    h->swallows = swallows;
    h->order = nextOrder_++;
    auto it = std::upper_bound(handlers_.begin(), handlers_.end(), h, [](const auto& a, const auto& b) {
        return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
    });
    handlers_.insert(it, std::move(h));
}

void TouchDispatcher::removeDelegate(TouchTarget* target) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
        if ((*it)->target == target) {
            (*it)->removed = true;
            handlers_.erase(it);
            return;
        }
}

void TouchDispatcher::removeAllDelegates() {
    for (auto& h : handlers_) h->removed = true;
    handlers_.clear();
    // Fingers still down are forgotten without a cancel; their later moves and ends find no touch
    // and do nothing.
    touches_.clear();
}

void TouchDispatcher::setPriority(int priority, TouchTarget* target) {
    for (auto& h : handlers_)
        if (h->target == target) {
            // Copied first, because addTargetedDelegate erases the element h refers to. The loop
            // must also end there, as its iterators are no longer valid.
            bool swallows = h->swallows;
            addTargetedDelegate(target, priority, swallows);
            return;
        }
}

bool TouchDispatcher::isRegistered(const TouchTarget* target) const {
    return std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& h) { return h->target == target; });
}

size_t TouchDispatcher::delegateCount() const { return handlers_.size(); }

Touch* TouchDispatcher::touchFor(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void TouchDispatcher::touchBegan(int id, Vec2 p) {
    if (touchFor(id)) touchCancelled(id, p);  // a lost end: finish the old one first
    // A touch that begins while dispatch is off is not recorded, so its moves and end are ignored
    // too. Touches begun earlier still get theirs.
    if (!dispatch_) return;
    touches_.push_back(Touch{id, p, p, p});
    std::vector<std::shared_ptr<Handler>> list = handlers_;  // registration changes wait for the next touch
    for (auto& h : list) {
        if (h->removed) continue;
        Touch t = *touchFor(id);
        Ref<RefCounted> keep(h->target->touchKeepAlive());
        bool claimed = h->target->onTouchBegan(&t);
        // A target removed during its own callback neither claims nor swallows the touch.
        if (claimed && !h->removed) {
            h->claimed.push_back(id);
            if (h->swallows) break;
        }
    }
}

void TouchDispatcher::dispatchClaimed(int id, Vec2 p, Phase phase) {
    Touch* cur = touchFor(id);
    if (!cur) return;
    cur->previous = cur->location;
    cur->location = p;
    Touch t = *cur;
    // The entry goes before the callbacks run, and cur is invalid after the erase; the handlers
    // work from the copy t.
    if (phase != Phase::Moved) touches_.erase(touches_.begin() + (cur - touches_.data()));
    std::vector<std::shared_ptr<Handler>> list = handlers_;
    for (auto& h : list) {
        auto it = std::find(h->claimed.begin(), h->claimed.end(), id);
        if (it == h->claimed.end()) continue;
        // Dropped before the callback, which may itself change the claims and invalidate the
        // iterator.
        if (phase != Phase::Moved) h->claimed.erase(it);
        if (h->removed) continue;
        Ref<RefCounted> keep(h->target->touchKeepAlive());
        Touch copy = t;
        switch (phase) {
            case Phase::Moved: h->target->onTouchMoved(&copy); break;
            case Phase::Ended: h->target->onTouchEnded(&copy); break;
            case Phase::Cancelled: h->target->onTouchCancelled(&copy); break;
        }
    }
}

void TouchDispatcher::touchMoved(int id, Vec2 p) { dispatchClaimed(id, p, Phase::Moved); }
void TouchDispatcher::touchEnded(int id, Vec2 p) { dispatchClaimed(id, p, Phase::Ended); }
void TouchDispatcher::touchCancelled(int id, Vec2 p) { dispatchClaimed(id, p, Phase::Cancelled); }

}  // namespace eng
