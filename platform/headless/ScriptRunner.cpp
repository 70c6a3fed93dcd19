/*
 * Plays the game from text commands, one line at a time. start() installs the recorder, host,
 * audio backend and clock before it launches the app; execute() then splits a line and passes it
 * to dispatch(), which sends touches or keys to the director and calls step() to let time pass.
 * Game time is frames_ alone, so waiting in real time changes nothing. The engine holds references
 * into this object, which the destructor takes back.
 */
#include "platform/headless/ScriptRunner.h"

#include <sqlite3.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/app/Host.h"
#include "platform/headless/RecordingAudio.h"

namespace host {
namespace {

bool toNumber(const std::string& s, double& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = strtod(s.c_str(), &end);
    // The whole word must be a number: "1.5x" stops short of the end, overflow sets errno, and
    // "inf" or "nan" parse but are not finite.
    return *end == '\0' && errno == 0 && std::isfinite(v);
}

bool toInt(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    v = strtol(s.c_str(), &end, 10);
    // Base 10 only, so "0x10" stops at the x and is refused.
    return *end == '\0' && errno == 0;
}

std::string num(double v) {
    char b[48];
    // Tiny values become plain 0, which keeps "-0" out of the JSON.
    snprintf(b, sizeof b, "%.6f", std::fabs(v) < 5e-7 ? 0.0 : v);
    std::string s = b;
    // 2.500000 becomes "2.5" and 100.000000 becomes "100." and then "100"; the point stops the
    // erasing before the zeros of the whole part.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

// Cuts a comment: '#' at the start or after a blank.
std::string stripComment(const std::string& line) {
    // "tap 10 20 # ok" loses its end, while "taptext a#b" stays whole because no blank stands
    // before the '#'.
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

std::string trim(const std::string& s) {
    // The same blanks that split the words, so a trimmed line always has one.
    size_t a = s.find_first_not_of(" \t\r\n\f\v");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(a, b - a + 1);
}

}  // namespace

ScriptRunner::ScriptRunner(const Options& options, std::ostream& out) : options_(options), out_(out) {}

ScriptRunner::~ScriptRunner() {
    // A runner that was never started installed nothing, and must not reset an engine somebody
    // else may be using.
    if (!started_) return;
    // Leaves the engine as it found it, so another runner can start in this process.
    eng::Director::instance().reset();
    // The bridge, the observer, the audio recorder and the time source all point into this object,
    // so they are removed before its members go.
    SetHostBridge(nullptr);
    host_.SetObserver({});
    eng::AudioEngine::instance().setBackend(nullptr);
    SetHostTimeSource({});
    // Seed 0 gives SQLite back its ordinary random seeding.
    if (options_.fixedClock) sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, 0, nullptr);
}

bool ScriptRunner::start(std::string* error) {
    // Set before anything is installed, so the destructor cleans up even when start() returns
    // false.
    started_ = true;
    bool ok = true;
    recorder_.hookEngineLog();
    host_.SetObserver([this](const std::string& line) { recorder_.hostCall(line); });
    for (const auto& [op, value] : options_.hostAnswers) {
        // A refused answer does not stop the loop; with several refused, *error names the last
        // one.
        if (!host_.SetAnswer(op, value)) {
            if (error) *error = "cannot set the host answer " + op + "=" + value;
            ok = false;
        }
    }
    // No clipboard here: what would be copied is logged, the notice is shown.
    host_.copyText = [this](const std::string& text) {
        recorder_.hostCall("host clipboard(" + text + ")");
        return true;
    };
    SetHostBridge(&host_);
    eng::AudioEngine::instance().setBackend(std::make_unique<RecordingAudio>(&recorder_));
    if (options_.fixedClock) {
        time_t start = options_.clockStart;
        // The question pool comes in SQLite's random order: replayable from the clock too.
        sqlite3_test_control(SQLITE_TESTCTRL_PRNG_SEED, static_cast<int>(start | 1), nullptr);
        // Integer division makes the clock move in whole seconds: frames 0 to 29 read start, frame
        // 30 reads start + 1.
        SetHostTimeSource([this, start] { return start + static_cast<time_t>(frames_ / 30); });
    }
    if (options_.offscreenGl) {
        target_ = makeFrameTarget();
        // The renderer is started only once a context exists. A failure here leaves the run
        // usable, and screenshot() reports glError_ later.
        glReady_ = target_->create(options_.width, options_.height, &glError_) && eng::Renderer::instance().init();
        if (!glReady_ && glError_.empty()) glError_ = "the renderer could not start";
    } else {
        glError_ = "no GL context in this run";
    }
    eng::Director::instance().setWindowSize(
        {static_cast<float>(options_.width), static_cast<float>(options_.height)});
    // Launched last, so the game finds its host, sound, clock and window size in place from its
    // first call.
    app_.applicationDidFinishLaunching();
    recorder_.checkScene();
    return ok;
}

bool ScriptRunner::ended() const { return eng::Director::instance().isEnded(); }

void ScriptRunner::step() {
    // Once the game has ended, frames_ stands still, and with it seconds() and the fixed clock.
    if (ended()) return;
    eng::Director::instance().mainLoop(static_cast<float>(kFrameSeconds));
    // Counted after the loop, so code running inside the first frame still sees frame 0 on the
    // clock.
    ++frames_;
    recorder_.checkScene();
}

// Press and release fall in different frames, and one more frame lets the release take effect. A
// tap therefore costs two frames, unless the game ends on the way.
void ScriptRunner::tapAt(float x, float y) {
    auto& d = eng::Director::instance();
    d.touchBegan(0, {x, y});
    step();
    d.touchEnded(0, {x, y});
    step();
}

std::string ScriptRunner::dumpJson() const {
    auto& audio = eng::AudioEngine::instance();
    eng::Scene* running = eng::Director::instance().runningScene();
    // The scene name and the node tree come from the recorder's screen scene, whereas the
    // transition flag comes from the director's running scene; the two may differ during a
    // transition.
    eng::Scene* screen = EventRecorder::screenScene();
    std::string j = "{\"t\":" + num(seconds()) + ",\"frames\":" + std::to_string(frames_);
    j += ",\"window\":[" + std::to_string(options_.width) + "," + std::to_string(options_.height) + "]";
    j += ",\"scene\":" + eng::jsonString(EventRecorder::screenClass(screen));
    j += std::string(",\"transition\":") + (running && running->isTransition() ? "true" : "false");
    j += std::string(",\"paused\":") + (eng::Director::instance().isPaused() ? "true" : "false");
    j += ",\"music\":{\"file\":" + eng::jsonString(EventRecorder::relativePath(audio.musicFile()));
    // A paused track is reported as not playing, so "playing" and "paused" are never both true.
    j += std::string(",\"playing\":") + (audio.musicPlaying() && !audio.musicPaused() ? "true" : "false");
    j += std::string(",\"paused\":") + (audio.musicPaused() ? "true" : "false");
    j += ",\"volume\":" + num(audio.backgroundMusicVolume()) + "}";
    j += ",\"root\":";
    eng::appendNodeJson(j, screen);
    j += "}";
    return j;
}

bool ScriptRunner::screenshot(const std::string& file, std::string& error) {
    if (!glReady_) {
        error = "no GL context for screenshots (" + glError_ + ")";
        return false;
    }
    if (!target_->makeCurrent()) {
        error = "cannot make the GL context current";
        return false;
    }
    // Draws directly instead of through step(), so a shot uses up no game time and leaves frames_
    // alone.
    eng::Director::instance().drawScene();
    eng::Image img = eng::Renderer::instance().readPixels(options_.width, options_.height);
    if (img.empty()) {
        error = "cannot read the frame back";
        return false;
    }
    if (!eng::savePng(file, img)) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

// Needs at least one word in w, which execute() ensures. Each branch checks its argument count
// before it reads an argument, and sets error whenever it returns false.
bool ScriptRunner::dispatch(const std::vector<std::string>& w, const std::string& rest, std::string& error) {
    const std::string& cmd = w[0];
    auto& d = eng::Director::instance();
    auto args = [&](size_t lo, size_t hi) {
        if (w.size() - 1 < lo || w.size() - 1 > hi) {
            error = cmd + " wants " + (lo == hi ? std::to_string(lo) : std::to_string(lo) + " to " + std::to_string(hi)) +
                    " argument" + (hi == 1 ? "" : "s");
            return false;
        }
        return true;
    };
    // Reads w[i] and w[i + 1] unchecked, so args() has to pass first; the || in the callers keeps
    // that order.
    auto point = [&](size_t i, eng::Vec2& p) {
        double x, y;
        if (!toNumber(w[i], x) || !toNumber(w[i + 1], y)) {
            error = "not a point: " + w[i] + " " + w[i + 1];
            return false;
        }
        p = {static_cast<float>(x), static_cast<float>(y)};
        return true;
    };

    if (cmd == "wait") {
        double s;
        if (!args(1, 1)) return false;
        if (!toNumber(w[1], s) || s < 0) {
            error = "wait wants seconds >= 0, not " + w[1];
            return false;
        }
        // Rounds to the nearest frame: 0.1 s is 3 frames, 0.02 s is 1, and 0.01 s is none.
        long long n = std::llround(s / kFrameSeconds);
        for (long long i = 0; i < n && !ended(); ++i) step();
        return true;
    }
    if (cmd == "tap") {
        eng::Vec2 p;
        if (!args(2, 2) || !point(1, p)) return false;
        tapAt(p.x, p.y);
        return true;
    }
    if (cmd == "touch") {
        eng::Vec2 p;
        if (!args(3, 3) || !point(2, p)) return false;
        // No frame passes here, so a script can place several touch events in one frame or put a
        // wait between them.
        if (w[1] == "down") d.touchBegan(0, p);
        else if (w[1] == "move") d.touchMoved(0, p);
        else if (w[1] == "up") d.touchEnded(0, p);
        else {
            error = "touch wants down, move or up, not " + w[1];
            return false;
        }
        return true;
    }
    if (cmd == "drag") {
        eng::Vec2 a, b;
        long n;
        if (!args(5, 5) || !point(1, a) || !point(3, b)) return false;
        if (!toInt(w[5], n) || n < 0 || n > 100000) {
            error = "drag wants a number of moves >= 0, not " + w[5];
            return false;
        }
        d.touchBegan(0, a);
        // Counting from 1 ends exactly on b and never divides by zero when n is 0. With n = 4 from
        // x 0 to 100 the moves land on 25, 50, 75 and 100, each in its own frame, and the drag
        // takes n + 2 = 6 frames.
        for (long i = 1; i <= n && !ended(); ++i) {
            step();
            float f = static_cast<float>(i) / static_cast<float>(n);
            d.touchMoved(0, {a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
        }
        step();
        d.touchEnded(0, b);
        step();
        return true;
    }
    if (cmd == "tapframe") {
        long k = 1;
        if (!args(1, 2)) return false;
        if (w.size() == 3 && (!toInt(w[2], k) || k < 1)) {
            error = "tapframe wants a count from 1, not " + w[2];
            return false;
        }
        eng::Scene* screen = EventRecorder::screenScene();
        // Scripts count matches from 1, the search from 0: "tapframe a.png 2" asks for index 1.
        eng::Node* n = screen ? eng::findVisibleNodeWithPicture(screen, w[1], static_cast<int>(k - 1)) : nullptr;
        if (!n) {
            error = "no visible node shows " + w[1] + (k > 1 ? " (" + std::to_string(k) + " times)" : "");
            return false;
        }
        // The centre is copied out before the tap, since the frames that follow may remove the
        // node.
        eng::Vec2 c = eng::worldCenter(n);
        tapAt(c.x, c.y);
        return true;
    }
    if (cmd == "taptext") {
        // Uses rest rather than the words, so blanks inside the text are matched as written.
        if (rest.empty()) {
            error = "taptext wants a text";
            return false;
        }
        eng::Scene* screen = EventRecorder::screenScene();
        eng::Node* n = screen ? eng::findVisibleNodeWithText(screen, rest) : nullptr;
        if (!n) {
            error = "no visible label contains " + rest;
            return false;
        }
        eng::Vec2 c = eng::worldCenter(n);
        tapAt(c.x, c.y);
        return true;
    }
    if (cmd == "back") {
        if (!args(0, 0)) return false;
        d.backKey();
        step();  // a scene change asked for by the key takes effect
        return true;
    }
    if (cmd == "background") {
        if (!args(0, 0)) return false;
        app_.applicationDidEnterBackground();
        return true;
    }
    if (cmd == "foreground") {
        if (!args(0, 0)) return false;
        app_.applicationWillEnterForeground();
        return true;
    }
    if (cmd == "host") {
        if (!args(2, 2)) return false;
        if (!host_.SetAnswer(w[1], w[2])) {
            error = "cannot set " + w[1] + " to " + w[2] + " (DownLoadMusic, OpenWebUrl or GetWallMoney; a whole number)";
            return false;
        }
        return true;
    }
    if (cmd == "shot") {
        if (!args(1, 1)) return false;
        return screenshot(w[1], error);
    }
    if (cmd == "dump") {
        if (!args(0, 1)) return false;
        std::string j = dumpJson();
        if (w.size() == 2) {
            std::ofstream f(w[1], std::ios::binary | std::ios::trunc);
            f << j << "\n";
            // Tested after the write, so a file that could not be opened is reported here too.
            if (!f) {
                error = "cannot write " + w[1];
                return false;
            }
        } else {
            out_ << j << "\n";
        }
        return true;
    }
    if (cmd == "log") {
        if (!args(0, 0)) return false;
        for (const std::string& e : recorder_.take()) out_ << e << "\n";
        return true;
    }
    error = "unknown command " + cmd;
    return false;
}

ScriptRunner::Status ScriptRunner::execute(const std::string& rawLine) {
    std::string line = trim(stripComment(rawLine));
    if (line.empty()) return Status::Ok;
    std::vector<std::string> words;
    {
        std::istringstream in(line);
        std::string word;
        while (in >> word) words.push_back(word);
    }
    // Handled before dispatch(), whose bool result has no way to say Quit.
    if (words[0] == "quit") {
        if (words.size() != 1) {
            out_ << "error: quit wants no arguments" << std::endl;
            return Status::Error;
        }
        out_ << "ok" << std::endl;
        return Status::Quit;
    }
    // The line is trimmed, so it begins with the first word and its length marks where the
    // arguments start.
    std::string rest = trim(line.substr(words[0].size()));
    std::string error;
    bool ok = dispatch(words, rest, error);
    if (ok)
        out_ << "ok" << std::endl;
    else
        out_ << "error: " << error << std::endl;
    // The end of the game outranks the command's own result, so even a failed command gives Ended
    // here; its answer has already been written.
    if (ended()) return Status::Ended;
    return ok ? Status::Ok : Status::Error;
}

// Returns 1 only for an error under stopOnError. Otherwise errors are answered and reading goes
// on, with 0 at the end.
int ScriptRunner::run(std::istream& in, bool stopOnError) {
    if (ended()) return 0;
    std::string line;
    while (std::getline(in, line)) {
        switch (execute(line)) {
            case Status::Ok: break;
            case Status::Error:
                if (stopOnError) return 1;
                break;
            case Status::Quit:
            case Status::Ended: return 0;
        }
    }
    return 0;
}

}  // namespace host
