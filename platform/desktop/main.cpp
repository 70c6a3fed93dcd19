// laotie: the game in a window, or scripted without one (--headless).
// The window part (SDL2, SDL2_mixer and everything they pull in) is a module
// beside this program, loaded only for the window: scripted play starts
// without it.
#include <dlfcn.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/render/Texture.h"
#include "platform/desktop/DesktopHost.h"
#include "platform/headless/HeadlessHost.h"
#include "platform/headless/HostSetup.h"

namespace {

std::string programDir() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, size_t(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

int runWindow(const host::HostOptions& opts) {
    const std::string module = programDir() + "/" LAOTIE_WINDOW_MODULE;
    void* lib = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        fprintf(stderr, "laotie: cannot load the window part %s: %s\n", module.c_str(), dlerror());
        return 1;
    }
    auto run = reinterpret_cast<host::RunWindowFn>(dlsym(lib, host::kRunWindowSymbol));
    if (!run) {
        fprintf(stderr, "laotie: %s has no %s\n", module.c_str(), host::kRunWindowSymbol);
        return 1;
    }
    return run(&opts);
}

}  // namespace

int main(int argc, char** argv) {
    host::HostOptions opts;
    std::string error;
    if (!host::parseHostOptions(argc, argv, opts, error)) {
        fprintf(stderr, "laotie: %s\n%s", error.c_str(), host::usageText());
        return 2;
    }
    if (opts.help) {
        fputs(host::helpText(), stdout);
        return 0;
    }
    if (opts.version) {
        fputs(host::versionText(), stdout);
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
    return opts.headless ? host::runHeadless(opts) : runWindow(opts);
}
