// The word book through the real program, headless: a word kept from a
// round's notebook shows in the dictionary, and deleting it empties the file.
#include <gtest/gtest.h>

#include <string>

#include "LaotieRun.h"

using namespace laotie_test;

namespace {

// A round at city 101 left to run out, its city result, then the notebook.
// The first run chooses the character and passes the first-play guide.
std::string ToNoteBook(bool firstRun) {
    std::string s = "wait 7.5\ntapframe btnStart.png\nwait 0.2\n";
    if (firstRun) s += "tapframe SelSexSub3.png\nwait 0.2\n";
    s += "tapframe SelGame_liaoning.png\nwait 0.5\ntapframe MapStart.png\nwait 0.2\n";
    if (firstRun) s += "tap 240 400\ntap 240 400\ntap 240 400\ntap 240 400\ntap 240 400\n";
    return s + "wait 8\ntapframe PlayGame_Tool4.png\nwait 200\ntapframe cankaodaan1.png\nwait 0.5\n";
}

bool HasError(const RunResult& r) {
    for (const std::string& l : r.lines())
        if (l.rfind("error", 0) == 0) return true;
    return false;
}

}  // namespace

TEST(BookScript, KeptWordReachesTheDictionaryAndCanBeDeleted) {
    const std::string script = ToNoteBook(true) +
                               "tapframe BtnBookHelpClose1.png\n"
                               "tapframe BtnBookNote1.png\n"
                               "tapframe BtnBookcidian.png\nwait 0.3\n"
                               "tapframe MainBookNum1.png\n"  // the count shows 1
                               "tapframe MainBookBtndel1.png\nwait 0.1\n"
                               "tapframe MainBookNum0.png\n"
                               "back\nwait 0.3\n"
                               "back\nwait 3\n"  // the help page is back: the key still leaves
                               "tapframe BtnContinue.png\nquit\n";
    RunResult r = runLaotie(script);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(HasError(r)) << r.out;
    EXPECT_EQ(readFile(r.dataDir + "/WordLibrary.cxs").size(), 0u);
}

TEST(BookScript, HelpTickIsRememberedAcrossRuns) {
    RunResult first = runLaotie(ToNoteBook(true) +
                                "tapframe BtnBookHelpSelect1.png\ntapframe BtnBookHelpClose1.png\n"
                                "tapframe BtnBookNote1.png\nquit\n");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_FALSE(HasError(first)) << first.out;
    EXPECT_EQ(readFile(first.dataDir + "/WordLibrary.cxs").size(), 900u);

    RunOptions again;
    again.dataDir = first.dataDir;
    RunResult second = runLaotie(ToNoteBook(false) + "tapframe BtnBookHelpClose1.png\nquit\n", again);
    EXPECT_NE(second.out.find("error: no visible node shows BtnBookHelpClose1.png"), std::string::npos)
        << second.out;  // no help page this time
}
