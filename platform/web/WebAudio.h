#pragma once
// Music and effects through the page's Web Audio context. Ogg Vorbis is
// decoded here with libvorbis (not every browser decodes it), once per file;
// the page holds the decoded buffers and plays them.
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace host {

class WebAudio : public eng::AudioBackend {
public:
    void preloadMusic(const std::string& fullPath) override { load(fullPath); }
    void playMusic(const std::string& fullPath, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    void preloadEffect(const std::string& fullPath) override { load(fullPath); }
    void playEffect(const std::string& fullPath, bool loop) override;

private:
    // True once the page has the file's samples.
    bool load(const std::string& fullPath);
    std::set<std::string> loaded_, failed_;
};

}  // namespace host
