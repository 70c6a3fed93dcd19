#pragma once
// The headless audio backend: plays nothing, tells the recorder what the
// game asked to hear.
#include "engine/audio/AudioEngine.h"

namespace host {

class EventRecorder;

class RecordingAudio : public eng::AudioBackend {
public:
    explicit RecordingAudio(EventRecorder* recorder) : recorder_(recorder) {}
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override { changed(); }
    void stopMusic() override { changed(); }
    void pauseMusic() override { changed(); }
    void resumeMusic() override { changed(); }
    void setMusicVolume(float) override { changed(); }
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string& fullPath, bool loop) override;

private:
    void changed();
    EventRecorder* recorder_;
};

}  // namespace host
