/*
 * Turns the parsed options into a ScriptRunner and feeds it the script from a file or, for "-",
 * from standard input. An unreadable script or a failed start gives exit status 1; otherwise the
 * runner's result is the status.
 */
#include "platform/headless/HeadlessHost.h"

#include <fstream>
#include <iostream>

#include "platform/headless/ScriptRunner.h"

namespace host {

int runHeadless(const HostOptions& opts) {
    std::ifstream file;
    bool fromStdin = opts.script == "-";
    if (!fromStdin) {
        file.open(opts.script);
        if (!file) {
            std::cerr << "laotie: cannot read the script " << opts.script << "\n";
            return 1;
        }
    }
    ScriptRunner::Options ro;
    ro.width = opts.width;
    ro.height = opts.height;
    ro.fixedClock = opts.fixedClock;
    ro.clockStart = opts.clockStart;
    ro.hostAnswers = opts.hostAnswers;
    ScriptRunner runner(ro, std::cout);
    std::string error;
    if (!runner.start(&error)) {
        std::cerr << "laotie: " << error << "\n";
        return 1;
    }
    // Missing GL is only a warning, since the script still runs without it.
    if (!runner.hasGl()) std::cerr << "laotie: " << runner.glError() << "; shot will not work\n";
    // Driven by another program: answer each line as soon as it is read.
    return runner.run(fromStdin ? std::cin : file, !fromStdin);
}

}  // namespace host
