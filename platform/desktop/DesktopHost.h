#pragma once
#include "platform/headless/HostSetup.h"

namespace host {
// The window module's entry, looked up by name after dlopen: a window with a
// GL ES 2 context, mouse as touch, Escape and Backspace as the back key,
// minimise or lost focus as background. Returns the exit status.
using RunWindowFn = int (*)(const HostOptions* opts);
inline constexpr const char* kRunWindowSymbol = "laotie_run_window";
}

extern "C" int laotie_run_window(const host::HostOptions* opts);
