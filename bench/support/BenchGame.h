#pragma once
// What the in-process benchmarks stand on: the generated resources, a data
// directory of their own holding the bundled question database, and (for
// those that draw) an off-screen GL context at the design size.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/HostEnv.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "platform/headless/EglOffscreen.h"

// Quiet log, resource root, a fresh data directory with the bundled database.
inline void UseBenchDataDir() {
    eng::setLogToStderr(false);
    eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
    char dir[] = "/tmp/laotie-bench-XXXXXX";
    const std::string data = mkdtemp(dir) ? dir : "/tmp";
    std::filesystem::copy_file(std::string(LAOTIE_RES_DIR) + "/database.db", data + "/database.db",
                               std::filesystem::copy_options::overwrite_existing);
    SetPrivateDataDir(data);
}

// The context is made once and lives to the end of the program.
inline EglOffscreen* BenchGl() {
    static EglOffscreen* egl = [] {
        auto* e = new EglOffscreen;
        std::string error;
        if (!e->create(480, 800, &error) || !eng::Renderer::instance().init()) {
            std::fprintf(stderr, "no GL: %s\n", error.c_str());
            std::exit(1);
        }
        UseBenchDataDir();
        eng::Director::instance().setWindowSize({480, 800});
        return e;
    }();
    return egl;
}
