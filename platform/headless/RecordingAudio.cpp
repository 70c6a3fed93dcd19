#include "platform/headless/RecordingAudio.h"

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "platform/headless/EventRecorder.h"

namespace host {

// The front end updates its own state before it calls the backend, so the
// recorder reads the new state from it.
void RecordingAudio::changed() {
    if (recorder_) recorder_->musicChanged();
}

void RecordingAudio::playEffect(const std::string& fullPath, bool) {
    checkFile(fullPath);
    if (recorder_) recorder_->effect(fullPath);
}

void RecordingAudio::checkFile(const std::string& fullPath) {
    if (!checked_.insert(fullPath).second) return;
    struct stat st;
    if (stat(fullPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        eng::log("audio: cannot load %s: no such file", fullPath.c_str());
}

}  // namespace host
