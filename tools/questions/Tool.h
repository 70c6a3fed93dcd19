#pragma once
#include <string>

namespace qbank {

// Both return the process exit code: 0 clean, 1 errors or findings.
int runBuild(const std::string& contentDir, const std::string& outPath);
int runCheck(const std::string& dbPath);

// What the round's screen gives a text (font size 25): the question's box
// is 350 wide with five lines; an answer label is kept to ten Chinese
// characters so it stays on its button.
constexpr int kFontSize = 25;
constexpr int kQuestionWidth = 350;
constexpr int kQuestionLines = 5;
constexpr int kAnswerWidth = 10 * kFontSize;
constexpr int kFieldBytes = 299;

}  // namespace qbank
