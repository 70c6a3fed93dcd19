// laotie: the game in a window, or scripted without one (--headless).
#include <cstdio>

#include "platform/desktop/DesktopHost.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/HostSetup.h"

int main(int argc, char** argv) {
    host::HostOptions opts;
    std::string error;
    if (!host::parseHostOptions(argc, argv, opts, error)) {
        fprintf(stderr, "laotie: %s\n%s", error.c_str(), host::usageText());
        return 2;
    }
    if (opts.help) {
        fputs(host::usageText(), stdout);
        return 0;
    }
    // Say so before touching the data directory: nothing would use it.
    if (!opts.headless) {
        std::string why = host::missingDisplayReason();
        if (!why.empty()) {
            fprintf(stderr,
                    "laotie: no display found (%s); run `./play --headless --script FILE` to play without a window\n",
                    why.c_str());
            return 1;
        }
    }
    if (!host::applyHostEnvironment(opts, error)) {
        fprintf(stderr, "laotie: %s\n", error.c_str());
        return 1;
    }
    return opts.headless ? host::runHeadless(opts) : host::runDesktop(opts);
}
