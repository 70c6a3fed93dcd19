#pragma once
#include "platform/headless/HostSetup.h"

namespace host {
// `laotie`: a window with a GL ES 2 context, mouse as touch, Escape and
// Backspace as the back key, minimise as background. Returns the exit status.
int runDesktop(const HostOptions& opts);
// Empty when a display looks available, else the one-line reason why not.
std::string missingDisplayReason();
}
