/*
 * Forwards the engine's sound calls to static methods of the host activity by name and JNI
 * signature, ignoring the result, so a call that fails costs the sound and not the game.
 */
#include "platform/android/AndroidAudio.h"

#include "platform/android/JniBridge.h"

namespace host {

void AndroidAudio::preloadMusic(const std::string& fullPath) {
    CallHostWithText("PreloadBackgroundMusic", "(Ljava/lang/String;)V", fullPath);
}

void AndroidAudio::playMusic(const std::string& fullPath, bool loop) {
    // The path fills the first parameter and the braced list the rest, so both must follow the
    // signature's order.
    CallHostWithText("PlayBackgroundMusic", "(Ljava/lang/String;Z)V", fullPath, {JBool(loop)});
}

void AndroidAudio::stopMusic() { CallHost("StopBackgroundMusic", "()V"); }
void AndroidAudio::pauseMusic() { CallHost("PauseBackgroundMusic", "()V"); }
void AndroidAudio::resumeMusic() { CallHost("ResumeBackgroundMusic", "()V"); }
void AndroidAudio::setMusicVolume(float volume) { CallHost("SetBackgroundMusicVolume", "(F)V", {JFloat(volume)}); }

void AndroidAudio::preloadEffect(const std::string& fullPath) {
    CallHostWithText("PreloadEffect", "(Ljava/lang/String;)V", fullPath);
}

void AndroidAudio::playEffect(const std::string& fullPath, bool loop) {
    CallHostWithText("PlayEffect", "(Ljava/lang/String;Z)V", fullPath, {JBool(loop)});
}

}  // namespace host
