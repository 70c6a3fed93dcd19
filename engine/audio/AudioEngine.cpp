/*
 * Passes the game's sound requests to the current AudioBackend and records the music state, volume
 * and last effect on the way. instance() installs a silent backend before handing the engine out,
 * so calls work before a platform supplies its own. Because the state is kept here, setBackend()
 * can bring a new backend up to date.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

namespace eng {
namespace {

class SilentBackend : public AudioBackend {
public:
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string&, bool) override {}
};

}  // namespace

AudioEngine& AudioEngine::instance() {
    // Created on first use and not deleted, so it can still be reached while other static objects
    // are being destroyed at exit.
    static AudioEngine* a = [] {
        auto* e = new AudioEngine();
        e->setBackend(nullptr);
        return e;
    }();
    return *a;
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<SilentBackend>();
    // A new backend picks up what the game already asked for.
    backend_->setMusicVolume(volume_);
    // playing_ has to be tested as well as the file name, because stopping leaves musicFile_ set.
    if (playing_ && !musicFile_.empty()) {
        backend_->playMusic(musicFile_, true);
        // Comes after playMusic(), which would otherwise leave paused music sounding.
        if (paused_) backend_->pauseMusic();
    }
}

void AudioEngine::preloadBackgroundMusic(const std::string& fullPath) { backend_->preloadMusic(fullPath); }

void AudioEngine::playBackgroundMusic(const std::string& fullPath, bool loop) {
    musicFile_ = fullPath;
    playing_ = true;
    paused_ = false;
    backend_->playMusic(fullPath, loop);
}

void AudioEngine::stopBackgroundMusic() {
    playing_ = false;
    paused_ = false;
    backend_->stopMusic();
}

void AudioEngine::pauseBackgroundMusic() {
    // Pausing twice, or with no music on, doesn't reach the backend; resuming has the matching
    // guard.
    if (!playing_ || paused_) return;
    paused_ = true;
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    if (!playing_ || !paused_) return;
    paused_ = false;
    backend_->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Out-of-range volumes are cut to the nearest limit: 1.5 is stored and passed on as 1.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(volume_);
}

void AudioEngine::preloadEffect(const std::string& fullPath) { backend_->preloadEffect(fullPath); }

void AudioEngine::playEffect(const std::string& fullPath, bool loop) {
    lastEffect_ = fullPath;
    ++effectsPlayed_;
    backend_->playEffect(fullPath, loop);
}

}  // namespace eng
