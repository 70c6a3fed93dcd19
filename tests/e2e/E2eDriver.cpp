/*
 * Plays the game through a text-command session: it asks for a JSON dump of the running scene,
 * decides from the visible nodes, then sends a tap or a wait and looks again. CPlayer's longer
 * moves are built from Ok and Dump, and a failed move leaves its reason in m_strError. CAnswerBank
 * has to be loaded before a round, because it turns the question and answers on screen into the
 * text to tap. Problem lines pile up in m_Problems only when Log is called.
 */
#include "E2eDriver.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "base/GlobalUtil.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"

namespace e2e {

using laotie_test::LaotieSession;
using laotie_test::parseJsonOrNull;

namespace {

// Makes a key that ignores order, since the game shuffles the answers: {"b", "a"} and {"a", "b"}
// both give "a\x1fb\x1f". The separator keeps {"ab", "c"} apart from {"a", "bc"}. The vector comes
// by value, so sorting leaves the caller's order alone.
std::string JoinSorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    std::string out;
    for (const std::string& s : v) out += s + '\x1f';
    return out;
}

const char* const kTables[] = {"shenyang",  "jilin", "heilongjiang", "GetSpecialQuesTion_sy",
                               "GetSpecialQuesTion_jl", "GetSpecialQuesTion_hlj"};
// Shares its index with kAnswerLabelTags: position 2 is the label with tag 28 and the button
// PlayGame_C.png. The tags skip 26, so a position can't be computed from a tag.
const char* const kAnswerButtons[4] = {"PlayGame_A.png", "PlayGame_B.png", "PlayGame_C.png", "PlayGame_D.png"};
const int kAnswerLabelTags[4] = {25, 27, 28, 29};
const int kJudgeTag = 30;
const int kFirstTextLineTag = 100;

// Log lines that mean a way between screens is broken or the bank failed.
const char* const kProblemMarks[] = {"scene flow:",      "Cannot open db",  "db get table error", "could not be read",
                                     "cannot replace",   "cannot write",    "no picture for",     "no questions for",
                                     "question pool",    "out of range",    "no city",            "no output for",
                                     "no free tag"};

}  // namespace

// Adds to the maps without clearing them. A table that can't be queried is skipped, so true means
// that at least one question was read, not that every table was.
bool CAnswerBank::Load(const std::string& dbPath) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too;
        // closing a null one does nothing.
        sqlite3_close(db);
        return false;
    }
    for (const char* table : kTables) {
        sqlite3_stmt* st = nullptr;
        std::string sql = std::string("select question, answerRight, answerA, answerB, answerC, answerD from ") + table;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        while (sqlite3_step(st) == SQLITE_ROW) {
            // Turns a NULL column into an empty string and GBK into UTF-8, the encoding the
            // lookups compare in. SQLite's pointer is good only until the next step, so the text
            // must be copied here.
            auto text = [&](int c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                return GBKToUTF8Copy(t ? reinterpret_cast<const char*>(t) : "");
            };
            const std::string right = text(1);
            // The same question may stand in several rows with different right answers, so all are
            // kept and RightAnswer picks the one on screen. In m_byAnswers a later row with the
            // same four answers replaces the earlier one.
            m_byQuestion[text(0)].insert(right);
            m_byAnswers[JoinSorted({text(2), text(3), text(4), text(5)})] = right;
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return !m_byQuestion.empty();
}

std::string CAnswerBank::RightAnswer(const std::string& question, std::vector<std::string> answers) const {
    auto q = m_byQuestion.find(question);
    if (q != m_byQuestion.end())
        for (const std::string& right : q->second)
            if (std::find(answers.begin(), answers.end(), right) != answers.end()) return right;
    // The screen breaks the question into lines; the four answers still tell it.
    auto a = m_byAnswers.find(JoinSorted(answers));
    return a == m_byAnswers.end() ? std::string() : a->second;
}

// Visits a parent before its children and stops at a hidden node, so a child marked visible under
// a hidden parent is not reported.
void WalkVisible(const Json& node, const std::function<void(const Json&)>& fn) {
    if (!node["visible"].b) return;
    fn(node);
    if (const Json* kids = node.get("children"))
        for (const Json& c : kids->items) WalkVisible(c, fn);
}

// Returns the first match in walk order. The pointer leads into root, so the dump must outlive it;
// a temporary Dump() is good only for a null test within the same expression.
const Json* VisibleNode(const Json& root, const std::function<bool(const Json&)>& pred) {
    const Json* found = nullptr;
    WalkVisible(root, [&](const Json& n) {
        if (!found && pred(n)) found = &n;
    });
    return found;
}

const Json* VisiblePicture(const Json& root, const std::string& picture) {
    return VisibleNode(root, [&](const Json& n) { return n.text("frame") == picture || n.text("file") == picture; });
}

int CountVisiblePicture(const Json& root, const std::string& picture) {
    int count = 0;
    WalkVisible(root, [&](const Json& n) { count += n.text("frame") == picture || n.text("file") == picture; });
    return count;
}

const Json* NodeOfClass(const Json& root, const std::string& cls) {
    if (root.text("class") == cls) return &root;
    if (const Json* kids = root.get("children"))
        for (const Json& c : kids->items)
            if (const Json* f = NodeOfClass(c, cls)) return f;
    return nullptr;
}

CPlayer::CPlayer(laotie_test::RunOptions opts) {
    eng::setLogToStderr(false);  // the record reads below would log every path
    m_pSession = std::make_unique<LaotieSession>(opts);
}

CPlayer::~CPlayer() = default;

int CPlayer::Finish() { return m_pSession->finish(); }

// The last line of the reply is the verdict. Success does not clear m_strError, so LastError means
// something only right after a failure.
bool CPlayer::Ok(const std::string& command) {
    std::vector<std::string> lines = m_pSession->send(command);
    if (!lines.empty() && lines.back() == "ok") return true;
    m_strError = command + ": " + (lines.empty() ? std::string("no answer") : lines.back());
    return false;
}

Json CPlayer::Dump() {
    for (const std::string& l : m_pSession->send("dump"))
        if (!l.empty() && l[0] == '{') return parseJsonOrNull(l);
    m_strError = "dump: no answer";
    return {};
}

std::string CPlayer::Scene() { return Dump().text("scene"); }

// Looks before it waits, so a scene already running costs no game time. The limit counts the
// seconds asked for in wait commands, not real time, and step must be above zero for the loop to
// end.
bool CPlayer::WaitScene(const std::string& scene, float maxSeconds, float step) {
    char wait[32];
    snprintf(wait, sizeof wait, "wait %.3f", step);
    std::string now;
    for (float t = 0; t <= maxSeconds; t += step) {
        now = Scene();
        if (now == scene) return true;
        if (!Ok(wait)) return false;
    }
    m_strError = "waited for " + scene + ", still on " + now;
    return false;
}

bool CPlayer::TapPicture(const std::string& picture, float maxSeconds) {
    for (float t = 0; t <= maxSeconds; t += 0.2f) {
        if (VisiblePicture(Dump()["root"], picture)) return Ok("tapframe " + picture);
        if (!Ok("wait 0.2")) return false;
    }
    m_strError = "no visible " + picture + " on " + Scene();
    return false;
}

std::vector<std::string> CPlayer::Log() {
    std::vector<std::string> lines = m_pSession->send("log");
    // The last line is the command's own verdict, not a log line.
    if (!lines.empty()) lines.pop_back();
    for (const std::string& l : lines)
        for (const char* mark : kProblemMarks)
            if (l.find(mark) != std::string::npos) m_Problems.push_back(l);
    return lines;
}

// Reads the record from the session's data directory, so it shows what the game has saved so far.
// The private data directory of this process stays pointed there afterwards.
tagGameRecordData CPlayer::Record() {
    SetPrivateDataDir(DataDir());
    CGameRecord rec;
    rec.LoadRecord();
    return rec.m_GameRecord;
}

// Polls each question up to 150 times; at 0.2 s a pass that is 30 s, longer than the opening and
// the clock together. A pass waits, or taps and checks the judgement. It may also start with the
// first question already open.
bool CPlayer::PlayRoundRight(const CAnswerBank& bank) {
    for (int q = 0; q < 5; ++q) {
        bool answered = false;
        // A question opens within 7 s; the clock would end it after 20 s.
        for (int step = 0; step < 150 && !answered; ++step) {
            Json d = Dump();
            if (d.text("scene") != "CPlayGame") {
                m_strError = "question " + std::to_string(q + 1) + ": left the round for " + d.text("scene");
                return false;
            }
            const Json& root = d["root"];
            auto visibleTag = [&](int tag, const char* type) {
                return VisibleNode(root, [&](const Json& n) { return n.number("tag", -9) == tag && n.text("type") == type; });
            };
            std::string question;
            for (int tag = kFirstTextLineTag; tag < kFirstTextLineTag + 5; ++tag)
                if (const Json* l = visibleTag(tag, "Label")) question += l->text("text");
            // The answers shown, by position; the tools may have hidden one or two.
            std::vector<std::string> answers;
            std::vector<int> positions;
            for (int i = 0; i < 4; ++i)
                if (const Json* l = visibleTag(kAnswerLabelTags[i], "Label")) {
                    answers.push_back(l->text("text"));
                    positions.push_back(i);
                }
            // A visible judgement belongs to the question just answered, so tapping now would be
            // too early. Fewer than two answers or no text means the next question is still coming
            // in.
            if (visibleTag(kJudgeTag, "Sprite") || answers.size() < 2 || question.empty()) {
                if (!Ok("wait 0.2")) return false;
                continue;
            }
            const std::string right = bank.RightAnswer(question, answers);
            const auto it = std::find(answers.begin(), answers.end(), right);
            if (right.empty() || it == answers.end()) {
                m_strError = "no right answer known for \"" + question + "\"";
                return false;
            }
            // Until the answers have eased in the round ignores taps: try again.
            if (!Ok(std::string("tapframe ") + kAnswerButtons[positions[it - answers.begin()]]) || !Ok("wait 0.05")) {
                if (!Ok("wait 0.2")) return false;
                continue;
            }
            // An accepted tap doesn't prove that the game took the answer; the judge sprite does.
            // The new dump replaces the one that root and visibleTag refer to, so it is searched
            // afresh below.
            d = Dump();
            // The next pass reports the lost scene with its name.
            if (d.text("scene") != "CPlayGame") continue;
            const Json* judge = VisibleNode(d["root"], [&](const Json& n) {
                return n.number("tag", -9) == kJudgeTag && n.text("type") == "Sprite";
            });
            if (!judge) continue;
            if (judge->text("frame") != "PlayGame_Right.png") {
                m_strError = "question " + std::to_string(q + 1) + " \"" + question + "\" judged " +
                             judge->text("frame") + " for \"" + right + "\"";
                return false;
            }
            answered = true;
        }
        if (!answered) {
            m_strError = "question " + std::to_string(q + 1) + " never opened for an answer";
            return false;
        }
    }
    return WaitScene("CResultOfCity", 10);
}

// Gives the way from map to round 40 passes of 0.3 s, about 12 s. Each pass on the guide taps once
// to turn a page; on other scenes it just waits.
bool CPlayer::PlayCityFromMap(const CAnswerBank& bank) {
    if (!TapPicture("MapStart.png")) return false;
    for (int i = 0; i < 40; ++i) {
        const std::string s = Scene();
        if (s == "CPlayGame") return PlayRoundRight(bank);
        if (s == "CPlayGameGuide") {
            if (!Ok("tap 240 400")) return false;
        }
        if (!Ok("wait 0.3")) return false;
    }
    m_strError = "the map's start did not lead to a round: " + Scene();
    return false;
}

}  // namespace e2e
