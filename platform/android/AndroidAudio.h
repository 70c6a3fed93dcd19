#pragma once
// Sound on Android: the engine's music and effect calls go to static methods
// of the host activity, whose Java side plays them (MediaPlayer for the
// music, SoundPool for the effects). Paths are full paths of files in the
// app's private directory.
#include "engine/audio/AudioEngine.h"

namespace host {

class AndroidAudio : public eng::AudioBackend {
public:
    void preloadMusic(const std::string& fullPath) override;
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& fullPath) override;
    void playEffect(const std::string& fullPath, bool loop) override;
};

}  // namespace host
