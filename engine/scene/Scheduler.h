#pragma once
// Repeating timers keyed by (target, key). Time only comes from update(dt).
// Timers of a target run only while it is running; a timer made during an
// update first runs in the next one. Cancelling (even a timer's own) and
// scheduling from inside a callback are safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    // target may be null (runs whenever the director runs). repeat < 0: forever.
    void schedule(Node* target, const std::string& key, Callback fn, float interval, int repeat = -1);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    void unscheduleEverything();
    bool isScheduled(const Node* target, const std::string& key) const;
    size_t count() const;

    // The director brackets each frame, so timers made anywhere in a frame
    // (actions run before timers) wait for the next one.
    void beginFrame() { ++frame_; inFrame_ = true; }
    void endFrame() { inFrame_ = false; }
    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::string key;
        Callback fn;
        double interval;
        double elapsed = 0;
        int remaining;  // fires left, < 0 forever
        bool cancelled = false;
        uint64_t madeFrame = 0;  // frame it was made in, 0: between frames
    };
    Entry* find(const Node* target, const std::string& key) const;
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    bool updating_ = false;
    bool inFrame_ = false;
    uint64_t frame_ = 0;
};

}  // namespace eng
