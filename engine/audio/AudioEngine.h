#pragma once
// The game talks to sound through this; each platform supplies a backend.
#include <memory>
#include <string>

namespace eng {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void preloadMusic(const std::string& fullPath) = 0;
    virtual void playMusic(const std::string& fullPath, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;  // 0 … 1
    virtual void preloadEffect(const std::string& fullPath) = 0;
    virtual void playEffect(const std::string& fullPath, bool loop) = 0;
};

// Front end the game uses. Keeps what it was told (file, playing, volume)
// so scripts and dumps can report it whatever the backend.
class AudioEngine {
public:
    static AudioEngine& instance();
    void setBackend(std::unique_ptr<AudioBackend> backend);  // null: a silent backend

    void preloadBackgroundMusic(const std::string& fullPath);
    void playBackgroundMusic(const std::string& fullPath, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return volume_; }
    const std::string& musicFile() const { return musicFile_; }
    bool musicPlaying() const { return playing_; }  // stays true while paused
    bool musicPaused() const { return paused_; }

    void preloadEffect(const std::string& fullPath);
    void playEffect(const std::string& fullPath, bool loop = false);
    const std::string& lastEffect() const { return lastEffect_; }
    int effectsPlayed() const { return effectsPlayed_; }

private:
    std::unique_ptr<AudioBackend> backend_;
    std::string musicFile_;
    bool playing_ = false;
    bool paused_ = false;
    float volume_ = 1.0f;
    std::string lastEffect_;
    int effectsPlayed_ = 0;
};

}  // namespace eng
