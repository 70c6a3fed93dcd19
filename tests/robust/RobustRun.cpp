/*
 * Runs the game through a session that is sent one command at a time, and sorts the replies into
 * dumps, scene names and log lines for the fault tests to check. The scripted walks here are plain
 * command lists, which a test hands to RunWalk together with a data directory it may have damaged
 * beforehand. RunWalk ends each walk by asking for the log, then closes the session and gathers
 * the visible texts of the last dump. The remaining helpers supply repeatable garbage bytes, the
 * resource paths and the searches through texts and log lines.
 */
#include "RobustRun.h"

#include <random>

namespace robust_test {

using laotie_test::Json;

// A walk that breaks off is reported in the result and not thrown: unanswered names the command
// that got no reply, and stays empty when all were answered. Scenes and dumps gathered up to then
// are kept, but events stays empty unless the commands asked for the log earlier, because the
// closing "log" is not sent.
WalkResult RunWalk(const std::string& dataDir, const std::vector<std::string>& commands,
                   const std::vector<std::string>& args, bool dropRoot) {
    WalkResult r;
    laotie_test::RunOptions opts;
    opts.dataDir = dataDir;
    opts.dropRoot = dropRoot;
    opts.args = {"--clock", "1700000000"};
    opts.args.insert(opts.args.end(), args.begin(), args.end());
    laotie_test::LaotieSession session(opts);
    std::vector<std::string> all = commands;
    all.push_back("log");
    for (const std::string& c : all) {
        std::vector<std::string> lines = session.send(c);
        // Even a refused command answers with one line, so no lines at all means the program has
        // stopped. The check also protects the pop_back below, which is undefined on an empty
        // vector.
        if (lines.empty()) {
            r.unanswered = c;
            break;
        }
        lines.pop_back();  // ok or error
        for (const std::string& l : lines) {
            // A dump is known by its opening brace, whichever command produced it. Both lists grow
            // together, so scenes[1] is the scene of dumps[1]. Other lines are kept only when they
            // answer "log".
            if (!l.empty() && l[0] == '{') {
                r.dumps.push_back(laotie_test::parseJsonOrNull(l));
                r.scenes.push_back(r.dumps.back().text("scene"));
            } else if (c == "log") {
                r.events.push_back(l);
            }
        }
    }
    // The session is finished after a broken walk too, so status is set either way.
    r.status = session.finish();
    if (!r.dumps.empty()) VisibleTexts(r.dumps.back()["root"], r.texts);
    return r;
}

// Written for a data directory without a chosen character: SelSexSub3.png picks one and the five
// taps get through the guide. A player who has done both needs a shorter way, as the database
// tests use. There is no dump at the end, so callers add their own.
std::vector<std::string> ToRound() {
    return {"wait 8",        "tapframe btnStart.png",       "wait 1",      "tapframe SelSexSub3.png",
            "wait 1",        "tapframe SelGame_liaoning.png", "wait 2",    "tapframe MapStart.png",
            "wait 1",        "tap 240 400",                 "tap 240 400", "tap 240 400",
            "tap 240 400",   "tap 240 400",                 "wait 8"};
}

// The list is built on the first call and lives until the program ends, so a reference to one of
// its walks stays valid. Tests pick the round by its position, ScreenWalks()[3], so a walk
// inserted before it would change what they run.
const std::vector<Walk>& ScreenWalks() {
    static const std::vector<Walk> walks = [] {
        const std::vector<std::string> toProvince = {"wait 8", "tapframe btnStart.png", "wait 1",
                                                     "tapframe SelSexSub3.png", "wait 1", "dump"};
        // The head is taken by value, so toProvince stays unchanged and can begin several walks.
        auto from = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
            head.insert(head.end(), tail.begin(), tail.end());
            return head;
        };
        std::vector<Walk> w;
        w.push_back({"title, achievements, dictionary",
                     {"wait 8", "dump", "tapframe btnChengJiu.png", "wait 1", "dump", "back", "wait 1",
                      "tapframe btncidian.png", "wait 1", "dump", "tap 60 560", "wait 0.2", "dump"}});
        w.push_back({"tool shop",
                     from(toProvince, {"tapframe SelGame_Shangdian.png", "wait 0.5", "tapframe ImgShopByTool1.png",
                                       "wait 0.5", "dump", "tapframe ImgTool_BtnBuy1.png", "wait 1.2", "dump",
                                       "tap 100 100", "tap 300 200", "tapframe ImgTool_BtnBuy1.png", "wait 1.2",
                                       "dump"})});
        w.push_back({"skill upgrade",
                     from(toProvince, {"tapframe SelGame_Shangdian.png", "wait 0.5", "tapframe ImgShopUpLevel1.png",
                                       "wait 0.5", "dump", "tapframe ImgSkill_Up1.png", "wait 1", "dump",
                                       "tap 200 330", "tap 280 330", "wait 0.5", "dump"})});
        // The wait of 200 lets the round run out, so the taps after it are meant for the result
        // screen and for the notebook, dictionary and achievements opened from there.
        std::vector<std::string> round = ToRound();
        round.insert(round.end(), {"dump", "tapframe PlayGame_Tool1.png", "tapframe PlayGame_Tool2.png",
                                   "tapframe PlayGame_Tool3.png", "tapframe PlayGame_Tool4.png", "wait 1", "dump",
                                   "wait 200", "dump", "tapframe cankaodaan1.png", "wait 0.5",
                                   "tapframe BtnBookHelpClose1.png", "tapframe BtnBookNote1.png",
                                   "tapframe BtnBookcidian.png", "wait 0.5", "dump", "back", "wait 0.5", "back",
                                   "wait 0.5", "tapframe BtnChengJiu1.png", "wait 0.5", "dump", "back", "wait 0.5",
                                   "tapframe BtnContinue.png", "wait 4", "dump"});
        w.push_back({"round, result, notebook, achievements", round});
        std::vector<std::string> pages = from(toProvince, {"tapframe SelGameRight.png", "wait 0.6", "dump",
                                                           "tapframe SelGameLeft.png", "wait 0.6", "tap 240 400",
                                                           "wait 2", "dump"});
        // The three provinces are tapped with no wait in between, so the next dump shows what is
        // left after quick switching.
        for (const char* p : {"MapLiaoning1.png", "MapJiLin1.png", "MapHeiLongJiang1.png"})
            pages.push_back(std::string("tapframe ") + p);
        pages.insert(pages.end(), {"wait 0.3", "dump"});
        for (int i = 0; i < 11; ++i) pages.insert(pages.end(), {"tapframe ImgCity_BtnRight1.png", "wait 0.1"});
        pages.push_back("dump");
        w.push_back({"province selection, map, city pages", pages});
        // Start is tapped again after the reset, so the last dump shows where the game leads with
        // the record the reset left.
        w.push_back({"settings and the data reset",
                     {"wait 8", "tapframe btnSetGame.png", "wait 0.3", "dump", "tapframe SetGameMusicClose.png",
                      "tapframe SetGameMusicOpen.png", "tapframe SetGameSoundOpen.png",
                      "tapframe SetGameSoundClose.png", "tapframe SetGameCleanAll.png", "wait 0.3", "tap 200 330",
                      "tap 280 330", "tap 170 330", "wait 0.3", "dump", "tapframe SetGameReturn1.png", "wait 0.3",
                      "tapframe btnStart.png", "wait 1", "dump"}});
        return w;
    }();
    return walks;
}

// The same length and seed give the same bytes on each run, since the standard fixes the output of
// mt19937; a failing case can therefore be repeated. With noZero a 0 becomes 1 and the other bytes
// stay as they were.
std::string Garbage(size_t n, unsigned seed, bool noZero) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) {
        unsigned v = gen() & 0xff;
        if (noZero && v == 0) v = 1;
        c = static_cast<char>(v);
    }
    return s;
}

std::string ResDir() { return LAOTIE_RES_DIR; }
std::string BundledDatabase() { return ResDir() + "/database.db"; }

// A hidden node ends the descent, so its children are left out even if they are marked visible
// themselves. Texts are appended parent first and out is not cleared, so a caller wanting one dump
// passes an empty list.
void VisibleTexts(const Json& node, std::vector<std::string>& out) {
    if (!node["visible"].b) return;
    if (const Json* t = node.get("text"); t && !t->str.empty()) out.push_back(t->str);
    if (const Json* kids = node.get("children"))
        for (const Json& c : kids->items) VisibleTexts(c, out);
}

bool Contains(const std::vector<std::string>& lines, const std::string& part) {
    return CountContaining(lines, part) > 0;
}

// Counts lines, not occurrences: a line holding the part twice adds 1. An empty part is found in
// every line, so it gives the number of lines.
int CountContaining(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

}  // namespace robust_test
