/*
 * Keeps an ordered list of event lines until take() hands them over and leaves the list empty.
 * Lines enter through push(), which first checks for a new screen so that its scene line comes
 * ahead of them. Scene and music reports are compared with the last one recorded, so polling
 * without a change adds nothing.
 */
#include "platform/headless/EventRecorder.h"

#include <cstdio>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/file/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace host {
namespace {

std::string musicLine() {
    auto& a = eng::AudioEngine::instance();
    char vol[32];
    snprintf(vol, sizeof vol, "%g", a.backgroundMusicVolume());
    bool sounding = a.musicPlaying() && !a.musicPaused();
    return "music " + EventRecorder::relativePath(a.musicFile()) + " playing=" + (sounding ? "1" : "0") +
           (a.musicPaused() ? " paused=1" : "") + " volume=" + vol;
}

}  // namespace

// Starting from the current music state means the first musicChanged() reports only a real
// difference.
EventRecorder::EventRecorder() : lastMusic_(musicLine()) {}

EventRecorder::~EventRecorder() {
    // The sink holds a pointer to this recorder, so it must not outlive it.
    if (hooked_) eng::setLogSink({});
}

void EventRecorder::hookEngineLog() {
    hooked_ = true;
    eng::setLogSink([this](const std::string& line) { push("debug " + line); });
}

void EventRecorder::hostCall(const std::string& line) {
    // Only the newest event is compared; a copy with another event after it would stay.
    if (!events_.empty() && events_.back() == "debug " + line) events_.pop_back();
    push(line);
}

void EventRecorder::effect(const std::string& fullPath) { push("effect " + relativePath(fullPath)); }

// What a new screen does on entry comes after the line that names it: the
// director already runs the new scene when it enters it.
void EventRecorder::push(std::string line) {
    checkScene();
    events_.push_back(std::move(line));
}

void EventRecorder::musicChanged() {
    std::string line = musicLine();
    if (line == lastMusic_) return;
    lastMusic_ = line;
    push(line);
}

void EventRecorder::checkScene() {
    const eng::Scene* s = screenScene();
    if (s == lastScene_) return;
    lastScene_ = s;
    if (s) events_.push_back("scene " + screenClass(s));
}

std::vector<std::string> EventRecorder::take() {
    std::vector<std::string> out;
    out.swap(events_);
    return out;
}

std::string EventRecorder::relativePath(const std::string& fullPath) {
    const std::string& root = eng::FileUtils::instance().resourceRoot();
    // The slash test keeps sibling folders apart: with root /a/res, /a/res/x.png becomes x.png but
    // /a/res2/x.png stays whole.
    if (!root.empty() && fullPath.size() > root.size() && fullPath.compare(0, root.size(), root) == 0 &&
        fullPath[root.size()] == '/')
        return fullPath.substr(root.size() + 1);
    return fullPath;
}

std::string EventRecorder::screenClass(const eng::Scene* scene) {
    if (!scene) return "";
    for (const auto& child : scene->getChildren())
        if (const char* cls = child->gameClassName()) return cls;
    return scene->typeName();
}

eng::Scene* EventRecorder::screenScene() {
    eng::Scene* s = eng::Director::instance().runningScene();
    // Loops because a transition's incoming scene may itself be a transition.
    while (s && s->isTransition()) {
        eng::Scene* in = static_cast<eng::TransitionScene*>(s)->inScene();
        if (!in) break;
        s = in;
    }
    return s;
}

}  // namespace host
