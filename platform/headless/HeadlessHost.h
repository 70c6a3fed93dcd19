#pragma once
#include "platform/headless/HostSetup.h"

namespace host {
// `laotie --headless`: runs the script and returns the exit status.
int runHeadless(const HostOptions& opts);
}
