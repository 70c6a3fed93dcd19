// Any bytes as a script for the headless program, played on the real game
// from its start: every line is answered once, "ok" or "error: …", and the
// game survives whatever the lines ask of it. Long waits and drags are cut
// to a budget of game time per input and files a line names go to the
// fuzzer's own folder; the rest of each line reaches the reader unchanged.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzTemp.h"
#include "engine/base/Log.h"
#include "engine/file/FileUtils.h"
#include "game/base/HostEnv.h"
#include "game/questions/DataBaseRead.h"
#include "game/state/GameRecord.h"
#include "platform/headless/ScriptRunner.h"

namespace {

constexpr double kBudgetSeconds = 60;
constexpr long kMaxDragMoves = 60;

std::string DataDir() { return FuzzDir() + "/data"; }

// The words of a line as the reader splits them.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

std::string Budgeted(const std::string& line, double& left) {
    std::vector<std::string> w = Words(line);
    if (w.empty()) return line;
    if (w[0] == "wait" && w.size() == 2) {
        char* end = nullptr;
        double s = strtod(w[1].c_str(), &end);
        if (end != w[1].c_str() && *end == '\0' && std::isfinite(s) && s >= 0) {
            s = std::min(s, left);
            left -= s;
            return "wait " + std::to_string(s);
        }
    } else if (w[0] == "drag" && w.size() == 6) {
        char* end = nullptr;
        long n = strtol(w[5].c_str(), &end, 10);
        if (end != w[5].c_str() && *end == '\0' && n > kMaxDragMoves) {
            w[5] = std::to_string(kMaxDragMoves);
            std::string out;
            for (const std::string& s : w) out += s + " ";
            return out;
        }
    } else if ((w[0] == "shot" || w[0] == "dump") && w.size() == 2) {
        return w[0] + " " + FuzzDir() + "/out";
    }
    return line;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    eng::setLogToStderr(false);
    eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
    SetPrivateDataDir(DataDir());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every input starts as a new player with the bundled questions.
    std::error_code ec;
    std::filesystem::remove_all(DataDir(), ec);
    std::filesystem::create_directories(DataDir());
    std::filesystem::copy_file(std::string(LAOTIE_RES_DIR) + "/database.db", DataDir() + "/database.db", ec);
    GlobalGameRecord.m_GameRecord = {};
    GlobalGameRecord.ClearWordFromLibrary();
    for (int p = 1; p <= 3; ++p) ClearProvincePool(p);

    std::ostringstream out;
    host::ScriptRunner::Options opts;
    opts.fixedClock = true;
    opts.clockStart = 1700000000;
    opts.offscreenGl = false;
    host::ScriptRunner runner(opts, out);
    runner.start();

    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    double left = kBudgetSeconds;
    for (std::string line; std::getline(in, line);) {
        out.str("");
        const host::ScriptRunner::Status s = runner.execute(Budgeted(line, left));
        // An answered line ends with its answer.
        const std::string said = out.str();
        if (!said.empty()) {
            FUZZ_CHECK(said.back() == '\n');
            const size_t start = said.rfind('\n', said.size() - 2);
            const std::string last = said.substr(start == std::string::npos ? 0 : start + 1);
            FUZZ_CHECK(last == "ok\n" || last.rfind("error: ", 0) == 0);
        }
        if (s == host::ScriptRunner::Status::Quit || s == host::ScriptRunner::Status::Ended) break;
    }
    return 0;
}
