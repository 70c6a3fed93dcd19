#pragma once
// The engine's debug log. Lines go to stderr and to an optional sink, so a
// script runner can report them.
#include <functional>
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void setLogSink(std::function<void(const std::string& line)> sink);  // empty: none
void setLogToStderr(bool on);

}  // namespace eng
