#pragma once
// What the host's calls into the library do, behind the JNI entry points of
// AndroidMain.cpp: first surface starts the game, later ones reload GPU
// resources; frames at the director's interval; touches, back, pause, resume.
#include <memory>
#include <string>

#include "platform/android/AndroidAudio.h"
#include "platform/android/AndroidHost.h"

class AppDelegate;

namespace host {

class AndroidApp {
public:
    // The package's private directory and where the activity unpacked the resources.
    static constexpr const char* kDefaultDataDir = "/data/data/com.qunse";
    static constexpr const char* kResourceSubdir = "res";
    // A frame after a long stall (a debugger, a slow phone) counts as this much.
    static constexpr double kMaxStep = 0.1;

    static AndroidApp& instance();

    // Before the first surface; later calls are ignored. Empty resDir: dataDir/res.
    void SetDirs(const std::string& dataDir, const std::string& resDir);
    void SurfaceCreated(int width, int height);
    // One frame; false once the game has ended (the activity then finishes).
    bool DrawFrame();
    // phase 0 down, 1 move, 2 up, 3 cancel; x, y in surface pixels from the top-left.
    void Touch(int phase, int id, float x, float y);
    void BackKey();
    void Pause();
    void Resume();

    bool started() const { return app_ != nullptr; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& resourceDir() const { return resDir_; }
    // Tests step exact frames of this many seconds without waiting; 0 is the wall clock.
    void SetFixedStep(double seconds) { fixedStep_ = seconds; }

private:
    AndroidApp();
    ~AndroidApp();
    double Now() const;

    std::unique_ptr<AppDelegate> app_;
    AndroidHost bridge_;
    std::string dataDir_, resDir_;
    double lastFrame_ = 0;
    double fixedStep_ = 0;
    float height_ = 0;
};

}  // namespace host
