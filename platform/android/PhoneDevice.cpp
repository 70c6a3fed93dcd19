// The phone: GLSurfaceView owns the context, the log goes to logcat.
#include <android/log.h>

#include "engine/base/Log.h"
#include "platform/android/Device.h"

namespace host::device {

void RouteLog() {
    eng::setLogToStderr(false);
    eng::setLogSink([](const std::string& line) { __android_log_write(ANDROID_LOG_INFO, "laotie", line.c_str()); });
}

bool SurfaceCreated(int, int, std::string*) { return true; }

}  // namespace host::device
