/*
 * Formats a message of any length into one line, then hands it to stderr and the sink, whose
 * settings are shared by the whole process and changed without a lock.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {
std::function<void(const std::string&)> g_sink;
bool g_stderr = true;
}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and ap stays fresh for the
    // second pass.
    va_copy(copy, ap);
    int n = vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        // One extra byte for the terminating zero, which n doesn't count.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        vsnprintf(buf.data(), buf.size(), fmt, ap);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(ap);
    // Formats often end in "\n"; one event is one line.
    while (!line.empty() && line.back() == '\n') line.pop_back();
    if (g_stderr) fprintf(stderr, "%s\n", line.c_str());
    if (g_sink) g_sink(line);
}

void setLogSink(std::function<void(const std::string&)> sink) { g_sink = std::move(sink); }
void setLogToStderr(bool on) { g_stderr = on; }

}  // namespace eng
