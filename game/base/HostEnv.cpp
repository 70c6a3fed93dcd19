/*
 * Holds the data directory, clock and save hook set by the host, each with a fallback: the current
 * directory, the system clock, and no action.
 */
#include "base/HostEnv.h"

namespace {
std::string g_dataDir = ".";
std::function<time_t()> g_timeSource;
std::function<void()> g_savedHook;
}  // namespace

// Trailing slashes go because GetPrivateFilePath adds one: "data//" becomes "data", while a lone
// "/" stays.
void SetPrivateDataDir(const std::string& dir) {
    g_dataDir = dir.empty() ? std::string(".") : dir;
    while (g_dataDir.size() > 1 && g_dataDir.back() == '/') g_dataDir.pop_back();
}

const std::string& GetPrivateDataDir() { return g_dataDir; }

std::string GetPrivateFilePath(const char* name) { return g_dataDir + "/" + name; }

void SetHostTimeSource(std::function<time_t()> source) { g_timeSource = std::move(source); }

time_t GetHostTime() { return g_timeSource ? g_timeSource() : time(nullptr); }

void SetPrivateDataSavedHook(std::function<void()> hook) { g_savedHook = std::move(hook); }

void NotifyPrivateDataSaved() {
    if (g_savedHook) g_savedHook();
}
