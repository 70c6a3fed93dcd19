/*
 * Keeps one element per target, in a list for stepping and in an index for lookup. While update()
 * walks the list, removals only empty slots or mark elements dead, so positions and pointers hold;
 * compact() sweeps up once the walk is over. Outside an update the sweep follows the removal at
 * once.
 */
#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/node/Node.h"

namespace eng {

void ActionManager::addAction(Ref<Action> action, Node* target) {
    if (!action || !target) return;
    Element* el;
    auto it = index_.find(target);
    if (it == index_.end()) {
        auto e = std::make_unique<Element>();
        e->target = target;
        el = e.get();
        elements_.push_back(std::move(e));
        index_[target] = el;
    } else {
        el = it->second;
    }
    Action* a = action.get();
    // An action added in frame 7 is skipped while frame_ is 7 and first steps in frame 8. 0 means
    // added between frames, so the next update may step it.
    a->madeFrame_ = inFrame_ ? frame_ : 0;
    el->actions.push_back(std::move(action));
    a->startWithTarget(target);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    Element* el = it->second;
    // Unindexed before any stop() runs, so an action added to this node meanwhile gets a new
    // element, not the dead one.
    index_.erase(it);
    el->dead = true;
    el->target = nullptr;
    // Stopped actions are kept alive until the update that may be running
    // them has returned.
    std::vector<Ref<Action>> old;
    old.swap(el->actions);
    for (auto& a : old)
        if (a) a->stop();
    if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (auto& e : elements_) {
        if (e->dead) continue;
        for (auto& a : e->actions)
            if (a.get() == action) {
                // The slot may hold the last reference; keep lets stop() run on a live object.
                Ref<Action> keep = a;
                a = nullptr;
                keep->stop();
                if (!updating_) compact();
                return;
            }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = index_.find(target);
    if (it == index_.end()) return;
    for (auto& a : it->second->actions)
        if (a && a->getTag() == tag) {
            removeAction(a.get());
            // Return at once: removeAction() may have compacted and freed the vector this loop
            // walks.
            return;
        }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = index_.find(target);
    if (it == index_.end()) return nullptr;
    for (auto& a : it->second->actions)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = index_.find(target);
    if (it == index_.end()) return 0;
    return static_cast<int>(std::count_if(it->second->actions.begin(), it->second->actions.end(),
                                          [](const Ref<Action>& a) { return a != nullptr; }));
}

void ActionManager::removeAllActions() {
    // Copied first, because each removal may compact elements_.
    std::vector<Node*> targets;
    for (auto& e : elements_)
        if (!e->dead) targets.push_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

void ActionManager::compact() {
    for (auto& e : elements_) {
        if (e->dead) continue;
        e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), Ref<Action>()), e->actions.end());
        if (e->actions.empty()) {
            index_.erase(e->target);
            e->dead = true;
        }
    }
    elements_.erase(std::remove_if(elements_.begin(), elements_.end(), [](const auto& e) { return e->dead; }),
                    elements_.end());
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Targets added during the walk lie beyond n and wait for the next update.
    size_t n = elements_.size();
    for (size_t i = 0; i < n; ++i) {
        // A callback may grow elements_, but the Element has its own allocation, so el stays
        // valid.
        Element* el = elements_[i].get();
        if (el->dead || !el->target->isRunning()) continue;
        Ref<Node> keepTarget(el->target);
        for (size_t j = 0; j < el->actions.size() && !el->dead; ++j) {
            Ref<Action> a = el->actions[j];
            if (!a || (a->madeFrame_ != 0 && a->madeFrame_ == frame_)) continue;
            a->step(dt);
            // The step may have removed the action, which is then already stopped. dead is tested
            // first because a dead element's vector is empty and must not be indexed.
            if (el->dead || !el->actions[j] || el->actions[j] != a) continue;
            if (a->isDone()) {
                el->actions[j] = nullptr;
                a->stop();
            }
        }
    }
    updating_ = false;
    compact();
}

}  // namespace eng
