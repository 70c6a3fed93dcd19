#pragma once
// Runs the actions of every node, in the order the nodes got their first
// action. A node's actions advance only while it is running. Stopping
// actions or removing nodes from inside an action's callback is safe.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/action/Action.h"

namespace eng {

class ActionManager {
public:
    void addAction(Ref<Action> action, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int numberOfRunningActionsInTarget(const Node* target) const;
    void removeAllActions();
    size_t targetCount() const { return index_.size(); }

    // Bracketing as in Scheduler: actions added during a frame start in the next.
    void beginFrame() { ++frame_; inFrame_ = true; }
    void endFrame() { inFrame_ = false; }
    void update(float dt);

private:
    struct Element {
        Node* target;
        std::vector<Ref<Action>> actions;  // null slots are removed ones
        bool dead = false;
    };
    void compact();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<const Node*, Element*> index_;
    bool updating_ = false;
    bool inFrame_ = false;
    uint64_t frame_ = 0;
};

}  // namespace eng
