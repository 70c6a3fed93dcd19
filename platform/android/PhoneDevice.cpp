// The phone: GLSurfaceView owns the context, the log goes to logcat.
#include <android/log.h>
#include <stdlib.h>

#include <cstdio>

#include "engine/base/Log.h"
#include "platform/android/Device.h"

namespace host::device {

void RouteLog() {
    eng::setLogToStderr(false);
    eng::setLogSink([](const std::string& line) { __android_log_write(ANDROID_LOG_INFO, "laotie", line.c_str()); });
}

// Android has no fontconfig set-up of its own: point it at the system fonts,
// with its cache in the private directory.
void PrepareFonts(const std::string& dataDir) {
    const std::string conf = dataDir + "/fonts.conf";
    if (FILE* f = std::fopen(conf.c_str(), "w")) {
        std::fprintf(f,
                     "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
                     "  <dir>/system/fonts</dir>\n  <cachedir>%s/fontconfig-cache</cachedir>\n</fontconfig>\n",
                     dataDir.c_str());
        std::fclose(f);
    }
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
}

bool SurfaceCreated(int, int, std::string*) { return true; }

}  // namespace host::device
