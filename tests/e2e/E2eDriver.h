#pragma once
// Drives one `laotie --headless --script -` session the way a player would:
// taps what is on screen, waits in small steps until the screen is ready,
// and finds the right answer of each question by the question bank.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LaotieRun.h"
#include "state/GameRecord.h"

namespace e2e {

using laotie_test::Json;

// Question text → right answer, and the four answers (sorted, joined) → right
// answer, UTF-8, from every table of the bundled database.
class CAnswerBank {
public:
    bool Load(const std::string& dbPath);
    // The right answer's text for what the screen shows, empty when unknown.
    std::string RightAnswer(const std::string& question, std::vector<std::string> answers) const;
    bool empty() const { return m_byQuestion.empty(); }

private:
    std::map<std::string, std::set<std::string>> m_byQuestion;
    std::map<std::string, std::string> m_byAnswers;
};

// Visible nodes only (a node is seen when it and all its parents are visible).
void WalkVisible(const Json& node, const std::function<void(const Json&)>& fn);
const Json* VisibleNode(const Json& root, const std::function<bool(const Json&)>& pred);
const Json* VisiblePicture(const Json& root, const std::string& picture);
int CountVisiblePicture(const Json& root, const std::string& picture);
// Any node (visible or not) of this class.
const Json* NodeOfClass(const Json& root, const std::string& cls);

class CPlayer {
public:
    explicit CPlayer(laotie_test::RunOptions opts = {});
    ~CPlayer();

    bool running() const { return m_pSession && m_pSession->running(); }
    int Finish();
    const std::string& DataDir() const { return m_pSession->dataDir(); }
    int Pid() const { return m_pSession ? m_pSession->pid() : -1; }

    // One command; false (and the reason in LastError) unless it answered ok.
    bool Ok(const std::string& command);
    Json Dump();
    std::string Scene();
    // Waits in steps of `step` seconds until the running scene is `scene`.
    bool WaitScene(const std::string& scene, float maxSeconds = 10, float step = 0.2f);
    // Taps a picture once it is visible (waiting up to maxSeconds).
    bool TapPicture(const std::string& picture, float maxSeconds = 5);
    // The log since the last call; lines that show a broken way between
    // screens are gathered in Problems().
    std::vector<std::string> Log();
    const std::vector<std::string>& Problems() const { return m_Problems; }
    const std::string& LastError() const { return m_strError; }

    tagGameRecordData Record();

    // From a round's start to its city result, every answer right. False with
    // the reason in LastError.
    bool PlayRoundRight(const CAnswerBank& bank);
    // From the map of a city to its city result; passes the guide when it comes.
    bool PlayCityFromMap(const CAnswerBank& bank);

private:
    std::unique_ptr<laotie_test::LaotieSession> m_pSession;
    std::string m_strError;
    std::vector<std::string> m_Problems;
};

}  // namespace e2e
