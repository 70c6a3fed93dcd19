#include "platform/desktop/SdlAudio.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>

#include "engine/base/Log.h"

namespace host {
namespace {

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound device libasound prints a screenful of its own errors before
// SDL gives up; our one "audio: ..." line says the same. SDL opens the same
// library later and finds it loaded with the quiet handler.
void quietAlsa() {
    void* lib = dlopen("libasound.so.2", RTLD_LAZY);
    if (!lib) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(ignoreAlsaError);
}

}  // namespace

bool SdlAudio::open() {
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        eng::log("audio: %s", SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) eng::log("audio: no Ogg Vorbis support: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        eng::log("audio: %s", Mix_GetError());
        return false;
    }
    Mix_AllocateChannels(16);
    open_ = true;
    return true;
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, m] : music_)
        if (m) Mix_FreeMusic(m);
    for (auto& [path, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    Mix_Quit();
}

// A file that fails to load is remembered as null so it is not retried every play.
Mix_Music* SdlAudio::music(const std::string& path) {
    auto it = music_.find(path);
    if (it != music_.end()) return it->second;
    Mix_Music* m = Mix_LoadMUS(path.c_str());
    if (!m) eng::log("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
    music_[path] = m;
    return m;
}

Mix_Chunk* SdlAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) eng::log("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
    chunks_[path] = c;
    return c;
}

void SdlAudio::preloadMusic(const std::string& fullPath) {
    if (open_) music(fullPath);
}

void SdlAudio::playMusic(const std::string& fullPath, bool loop) {
    if (!open_) return;
    if (Mix_Music* m = music(fullPath)) Mix_PlayMusic(m, loop ? -1 : 1);
}

void SdlAudio::stopMusic() {
    if (open_) Mix_HaltMusic();
}

void SdlAudio::pauseMusic() {
    if (open_) Mix_PauseMusic();
}

void SdlAudio::resumeMusic() {
    if (open_) Mix_ResumeMusic();
}

void SdlAudio::setMusicVolume(float volume) {
    if (open_) Mix_VolumeMusic(static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudio::preloadEffect(const std::string& fullPath) {
    if (open_) chunk(fullPath);
}

void SdlAudio::playEffect(const std::string& fullPath, bool loop) {
    if (!open_) return;
    if (Mix_Chunk* c = chunk(fullPath)) Mix_PlayChannel(-1, c, loop ? -1 : 0);
}

}  // namespace host
