#include "platform/headless/RecordingAudio.h"

#include "platform/headless/EventRecorder.h"

namespace host {

// The front end updates its own state before it calls the backend, so the
// recorder reads the new state from it.
void RecordingAudio::changed() {
    if (recorder_) recorder_->musicChanged();
}

void RecordingAudio::playEffect(const std::string& fullPath, bool) {
    if (recorder_) recorder_->effect(fullPath);
}

}  // namespace host
