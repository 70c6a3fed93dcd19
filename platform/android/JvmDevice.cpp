// The library inside a desktop Java VM: an off-screen EGL context stands in
// for the phone's window, the log goes to stderr.
#include "platform/android/Device.h"
#include "platform/headless/EglOffscreen.h"

namespace host::device {
namespace {
EglOffscreen g_surface;
}

void RouteLog() {}
void PrepareFonts(const std::string&) {}  // the machine's own fontconfig set-up

bool SurfaceCreated(int width, int height, std::string* error) {
    // The old context goes with every GL name it held, as on a phone.
    g_surface.destroy();
    return g_surface.create(width, height, error);
}

}  // namespace host::device
