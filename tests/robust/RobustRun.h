#pragma once
// Walks of the real program over damaged files: each walk is a list of
// script commands sent one by one (a tap that finds nothing is answered
// "error" and the walk goes on), so a crash shows as a command left
// unanswered or a bad exit status.
#include <string>
#include <vector>

#include "LaotieRun.h"

namespace robust_test {

struct Walk {
    const char* name;
    std::vector<std::string> commands;  // "dump" lines name the scenes reached
};

struct WalkResult {
    int status = -1;                  // exit status of the program
    std::string unanswered;           // the first command that got no answer
    std::vector<std::string> scenes;  // the scene of every dump, in order
    std::vector<std::string> events;  // every `log` line, "debug …" included
    std::vector<laotie_test::Json> dumps;
    std::vector<std::string> texts;   // every visible label text of the last dump
};

// The program with its engine log gathered through `log` after every command.
// With dropRoot, a root test runs the program without root's right to pass over file modes (see RunOptions).
WalkResult RunWalk(const std::string& dataDir, const std::vector<std::string>& commands,
                   const std::vector<std::string>& args = {}, bool dropRoot = false);

// The walks over every screen a saved record reaches: title, achievements,
// dictionary, character, province, tool shop, skill upgrade, map, city pages,
// round with tools, city result, notebook, settings with the data reset.
const std::vector<Walk>& ScreenWalks();
// Title → start → character → Liaoning → map → guide → round (opening done).
std::vector<std::string> ToRound();

// Deterministic bytes; with noZero, never a terminator.
std::string Garbage(size_t n, unsigned seed, bool noZero = false);
std::string ResDir();  // the generated resources
std::string BundledDatabase();
// Every visible label text under node.
void VisibleTexts(const laotie_test::Json& node, std::vector<std::string>& out);
bool Contains(const std::vector<std::string>& lines, const std::string& part);
int CountContaining(const std::vector<std::string>& lines, const std::string& part);

}  // namespace robust_test
