#pragma once
// The headless audio backend: plays nothing, tells the recorder what the
// game asked to hear.
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace host {

class EventRecorder;

class RecordingAudio : public eng::AudioBackend {
public:
    explicit RecordingAudio(EventRecorder* recorder) : recorder_(recorder) {}
    void preloadMusic(const std::string& fullPath) override { checkFile(fullPath); }
    void playMusic(const std::string& fullPath, bool) override {
        checkFile(fullPath);
        changed();
    }
    void stopMusic() override { changed(); }
    void pauseMusic() override { changed(); }
    void resumeMusic() override { changed(); }
    void setMusicVolume(float) override { changed(); }
    void preloadEffect(const std::string& fullPath) override { checkFile(fullPath); }
    void playEffect(const std::string& fullPath, bool loop) override;

private:
    void changed();
    // Logs a sound file that is not there, once, as a real backend would fail to load it.
    void checkFile(const std::string& fullPath);
    EventRecorder* recorder_;
    std::set<std::string> checked_;
};

}  // namespace host
