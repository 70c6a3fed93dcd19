/*
 * Preloading and playing both go through load, which decodes a whole file into memory, hands its
 * samples to the page under the full path and remembers the outcome. Playing then just names that
 * path, so the samples have to be stored first. Stop, pause, resume and volume go straight to the
 * page and act on the music alone.
 */
#include "platform/web/WebAudio.h"

#include <emscripten.h>
#include <vorbis/vorbisfile.h>

#include <vector>

#include "engine/base/Log.h"

// The page side lives in page/laotie.js (Module.laotieAudio).
EM_JS(void, laotie_audio_store, (const char* path, const float* planar, int frames, int channels, int rate), {
    Module.laotieAudio.store(UTF8ToString(path), HEAPF32.subarray(planar >> 2, (planar >> 2) + frames * channels),
                             frames, channels, rate);
});
EM_JS(void, laotie_audio_music, (const char* path, int loop), {
    Module.laotieAudio.playMusic(UTF8ToString(path), !!loop);
});
EM_JS(void, laotie_audio_stop_music, (), { Module.laotieAudio.stopMusic(); });
EM_JS(void, laotie_audio_pause_music, (), { Module.laotieAudio.pauseMusic(); });
EM_JS(void, laotie_audio_resume_music, (), { Module.laotieAudio.resumeMusic(); });
EM_JS(void, laotie_audio_volume, (float v), { Module.laotieAudio.setMusicVolume(v); });
EM_JS(void, laotie_audio_effect, (const char* path, int loop), {
    Module.laotieAudio.playEffect(UTF8ToString(path), !!loop);
});

namespace host {

bool WebAudio::load(const std::string& fullPath) {
    if (loaded_.count(fullPath)) return true;
    // A failed file is not tried again by this object, so repeated plays neither decode it nor log
    // it again.
    if (failed_.count(fullPath)) return false;
    OggVorbis_File vf;
    if (ov_fopen(fullPath.c_str(), &vf) != 0) {
        eng::log("audio: cannot load %s: not an Ogg Vorbis file", fullPath.c_str());
        failed_.insert(fullPath);
        return false;
    }
    vorbis_info* info = ov_info(&vf, -1);
    const int channels = info ? info->channels : 0;
    const int rate = info ? int(info->rate) : 0;
    std::vector<std::vector<float>> chans(size_t(channels > 0 ? channels : 0));
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // A hole is a gap in the data, and decoding goes on after it. Zero is the end of the file;
        // other errors also stop here and keep what was decoded so far.
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        for (int c = 0; c < channels; ++c) chans[c].insert(chans[c].end(), pcm[c], pcm[c] + n);
    }
    // Closes the file too. The channel count and rate were copied out earlier because info points
    // into vf.
    ov_clear(&vf);
    const size_t frames = chans.empty() ? 0 : chans[0].size();
    if (channels <= 0 || rate <= 0 || frames == 0) {
        eng::log("audio: cannot load %s: no samples", fullPath.c_str());
        failed_.insert(fullPath);
        return false;
    }
    // One channel after another: 1000 stereo frames give 2000 floats, the second channel starting
    // at index 1000.
    std::vector<float> planar;
    planar.reserve(frames * channels);
    for (const auto& c : chans) planar.insert(planar.end(), c.begin(), c.end());
    // The page gets a view of planar, which is freed when load returns.
    laotie_audio_store(fullPath.c_str(), planar.data(), int(frames), channels, rate);
    loaded_.insert(fullPath);
    return true;
}

void WebAudio::playMusic(const std::string& fullPath, bool loop) {
    if (load(fullPath)) laotie_audio_music(fullPath.c_str(), loop ? 1 : 0);
}
void WebAudio::stopMusic() { laotie_audio_stop_music(); }
void WebAudio::pauseMusic() { laotie_audio_pause_music(); }
void WebAudio::resumeMusic() { laotie_audio_resume_music(); }
void WebAudio::setMusicVolume(float volume) { laotie_audio_volume(volume); }
void WebAudio::playEffect(const std::string& fullPath, bool loop) {
    if (load(fullPath)) laotie_audio_effect(fullPath.c_str(), loop ? 1 : 0);
}

}  // namespace host
