#pragma once
// Collects what happened for the script's `log`: scene changes, host calls,
// sound effects, music changes and debug-log lines, one event a line.
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace host {

class EventRecorder {
public:
    EventRecorder();
    ~EventRecorder();  // unhooks the engine log
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    // Installs itself as the engine log sink ("debug ..." lines).
    void hookEngineLog();
    // A line from the substitute host ("host NAME(ARGS) -> ANSWER"). The host
    // writes the same line to the engine log first; that copy is dropped.
    void hostCall(const std::string& line);
    void effect(const std::string& fullPath);
    // Reports the music state when it differs from the last one reported.
    void musicChanged();
    // Reports a new running screen (a transition counts as its incoming scene).
    void checkScene();

    std::vector<std::string> take();
    const std::vector<std::string>& pending() const { return events_; }

    // A resource path relative to the engine's resource root.
    static std::string relativePath(const std::string& fullPath);
    // The class of the screen's layer in a scene (gameClassName of its first
    // child that has one), else the scene's own type.
    static std::string screenClass(const eng::Scene* scene);
    // The scene the player is looking at: a transition's incoming scene.
    static eng::Scene* screenScene();

private:
    void push(std::string line);
    std::vector<std::string> events_;
    const eng::Scene* lastScene_ = nullptr;
    std::string lastMusic_;
    bool hooked_ = false;
};

}  // namespace host
