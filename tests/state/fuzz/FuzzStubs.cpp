// The few engine and helper symbols the state code calls, so the fuzzers
// build from the state sources alone with clang.
#include <string>

#include "base/GlobalUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/file/FileUtils.h"

namespace eng {
void log(const char*, ...) {}
AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}
void AudioEngine::playEffect(const std::string& fullPath, bool) { lastEffect_ = fullPath; }
FileUtils& FileUtils::instance() {
    static FileUtils files;
    return files;
}
std::string FileUtils::fullPathForFilename(const std::string& name) const { return "/res/" + name; }
}  // namespace eng

const char* const g_szSoundName[7] = {"Sound/lose", "Sound/right", "Sound/time", "Sound/pass",
                                      "Sound/unPass", "Sound/AnswerBefore", "Sound/anniu1"};

namespace GlobalUtil {
std::string GetSoundPath(const char* name) { return std::string(name) + ".ogg"; }
}  // namespace GlobalUtil
