// laotie: the game in a window, or scripted without one (--headless).
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/render/Texture.h"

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
    // Decoded pictures are big and short-lived: each gets its own mapping,
    // returned whole when freed, rather than glibc raising its threshold and
    // keeping them in its heaps.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Both modes have threads: atlases decode on workers while a screen is built.
    const unsigned cores = std::thread::hardware_concurrency();
    eng::TextureCache::instance().setLoader(eng::makeThreadedImageLoader(int(std::clamp(cores, 2u, 4u))));
    return opts.headless ? host::runHeadless(opts) : host::runDesktop(opts);
}
