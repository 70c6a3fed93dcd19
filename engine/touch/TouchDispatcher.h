#pragma once
// Targeted touch handling. Handlers are asked in priority order (lower
// first; equal priorities in registration order). A handler claims a touch
// by returning true from onTouchBegan and then gets its moves, end or cancel.
// A swallowing claimer hides the touch from every handler after it.
// Handlers may be added or removed while a touch is dispatched: added ones
// see the next touch, removed ones are skipped at once.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/touch/Touch.h"

namespace eng {

constexpr int kMenuHandlerPriority = -128;  // menus; modal dialogs use -129, screens 0

class TouchTarget {
public:
    virtual ~TouchTarget();
    virtual bool onTouchBegan(Touch* touch) { return false; }
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
    // The object kept alive while one of its handlers runs (nodes return themselves).
    virtual RefCounted* touchKeepAlive() { return nullptr; }
};

class TouchDispatcher {
public:
    static TouchDispatcher& instance();

    // A target is registered at most once; registering again updates it.
    void addTargetedDelegate(TouchTarget* target, int priority, bool swallows);
    void removeDelegate(TouchTarget* target);
    void removeAllDelegates();
    void setPriority(int priority, TouchTarget* target);
    bool isRegistered(const TouchTarget* target) const;
    size_t delegateCount() const;

    // Off while a transition runs.
    void setDispatchEvents(bool on) { dispatch_ = on; }
    bool isDispatchEvents() const { return dispatch_; }

    // Host input, window pixels with origin bottom-left.
    void touchBegan(int id, Vec2 p);
    void touchMoved(int id, Vec2 p);
    void touchEnded(int id, Vec2 p);
    void touchCancelled(int id, Vec2 p);

private:
    struct Handler {
        TouchTarget* target;
        int priority;
        bool swallows;
        uint64_t order;
        bool removed = false;
        std::vector<int> claimed;  // touch ids
    };
    enum class Phase { Moved, Ended, Cancelled };
    void dispatchClaimed(int id, Vec2 p, Phase phase);
    Touch* touchFor(int id);

    std::vector<std::shared_ptr<Handler>> handlers_;  // sorted by (priority, order)
    std::vector<Touch> touches_;                       // active touches
    uint64_t nextOrder_ = 0;
    bool dispatch_ = true;
};

}  // namespace eng
