#pragma once
// Music and effects through SDL2_mixer: one looping Mix_Music at a time,
// effects from a Mix_Chunk cache.
#include <SDL_mixer.h>

#include <map>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace host {

class SdlAudio : public eng::AudioBackend {
public:
    // False (and a log line) when no audio device opens; the game then stays silent.
    bool open();
    ~SdlAudio() override;

    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(const std::string& fullPath, bool loop) override;

private:
    Mix_Music* music(const std::string& path);
    Mix_Chunk* chunk(const std::string& path);

    bool open_ = false;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace host
