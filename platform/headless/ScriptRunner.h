#pragma once
// Scripted play without a window: a virtual clock of exact 1/30 s frames,
// off-screen GL for screenshots, a silent recording audio backend and the
// substitute host. One command a line; each is answered with "ok" or
// "error: WHY" (the output of dump and log comes first).
#include <cstdint>
#include <ctime>
#include <iosfwd>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/AppDelegate.h"
#include "game/app/Host.h"
#include "platform/headless/EventRecorder.h"
#include "platform/headless/PlayHost.h"

namespace host {

// Where `shot` draws: the headless host's off-screen framebuffer, or the web
// page's canvas. The runner is platform-neutral; each host links the target
// it makes with makeFrameTarget().
class FrameTarget {
public:
    virtual ~FrameTarget() = default;
    // False with a readable reason in *error when there is no GL.
    virtual bool create(int width, int height, std::string* error) = 0;
    // Makes the context current and binds the frame the runner draws into.
    virtual bool makeCurrent() = 0;
};
std::unique_ptr<FrameTarget> makeFrameTarget();

class ScriptRunner {
public:
    struct Options {
        int width = 480;
        int height = 800;
        bool fixedClock = false;  // the host clock is clockStart + whole virtual seconds
        time_t clockStart = 0;
        std::vector<std::pair<std::string, std::string>> hostAnswers;
        bool offscreenGl = true;  // false: no GL, `shot` answers an error
    };
    enum class Status { Ok, Error, Quit, Ended };

    static constexpr double kFrameSeconds = 1.0 / 30;

    ScriptRunner(const Options& options, std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Installs host, audio and clock, creates the GL context and launches the
    // game (the logo is the running scene afterwards). An option the host
    // refuses is reported in *error; the launch still happens.
    bool start(std::string* error = nullptr);

    // One script line; blank and comment lines answer nothing and give Ok.
    Status execute(const std::string& line);
    // Reads lines until the end, quit or the end of the game. With
    // stopOnError (script files) the first error ends the run with 1.
    int run(std::istream& in, bool stopOnError);

    void step();  // one frame of game time
    uint64_t frames() const { return frames_; }
    double seconds() const { return double(frames_) * kFrameSeconds; }
    bool ended() const;
    bool hasGl() const { return glReady_; }
    const std::string& glError() const { return glError_; }

    std::string dumpJson() const;
    // Draws the current frame and writes it as a PNG.
    bool screenshot(const std::string& file, std::string& error);

    EventRecorder& recorder() { return recorder_; }
    PlayHost& substituteHost() { return host_; }
    AppDelegate& app() { return app_; }

private:
    bool dispatch(const std::vector<std::string>& words, const std::string& rest, std::string& error);
    void tapAt(float x, float y);

    Options options_;
    std::ostream& out_;
    EventRecorder recorder_;
    PlayHost host_;
    AppDelegate app_;
    std::unique_ptr<FrameTarget> target_;
    bool glReady_ = false;
    std::string glError_;
    uint64_t frames_ = 0;
    bool started_ = false;
};

}  // namespace host
