// Every screen of the game reached from the title by a script, each left by
// its return button or the back key, checking the running scene each time.
// The record starts with Liaoning and Jilin passed, so one province (ten
// rounds) leads to the province result and the game end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "E2eDriver.h"
#include "base/HostEnv.h"
#include "engine/base/Log.h"

using namespace e2e;

namespace {

// "tapframe X" taps picture X once it is visible; "back" is the back key.
// Then the running scene must be `scene`, and `shown` (a layer class inside
// it, when given) visible or, with a leading '!', not visible.
struct tagStep {
    // Run cuts off "tapframe " and gives the rest to TapPicture, which waits for the picture;
    // other commands go to the session as they are.
    const char* szCommand;
    // May be the scene already running, as for "tapframe noGirl.png", which stays on CSelSex; the
    // wait then succeeds at once.
    const char* szScene;
    const char* szShown;
};

// The order matters: each row starts on the scene where the row before ended. The first needs
// CIndex and the last leaves the guide open for the test to go on from. Many screens are entered
// twice, to leave once by the button and once by the back key.
const tagStep kFrontScreens[] = {
    {"tapframe btnSetGame.png", "CSetGame", nullptr},
    {"tapframe SetGameAbout.png", "CAbout", nullptr},
    {"tapframe AboutBack.png", "CSetGame", nullptr},
    {"tapframe SetGameAbout.png", "CAbout", nullptr},
    {"back", "CSetGame", nullptr},
    {"tapframe SetGameReturn1.png", "CIndex", nullptr},
    {"tapframe btnSetGame.png", "CSetGame", nullptr},
    {"back", "CIndex", nullptr},
    {"tapframe btnangzhu.png", "CHelp", nullptr},
    {"tapframe ImgHelpBtnRetun.png", "CIndex", nullptr},
    {"tapframe btnangzhu.png", "CHelp", nullptr},
    {"back", "CIndex", nullptr},
    {"tapframe btncidian.png", "CMainBook", nullptr},
    {"tapframe MainBookReturn1.png", "CIndex", nullptr},
    {"tapframe btncidian.png", "CMainBook", nullptr},
    {"back", "CIndex", nullptr},
    {"tapframe btnChengJiu.png", "CAchievement", nullptr},
    {"tapframe ImgClose1.png", "CIndex", nullptr},
    {"tapframe btnChengJiu.png", "CAchievement", nullptr},
    {"back", "CIndex", nullptr},
    // No character yet: the character choice comes first.
    {"tapframe btnStart.png", "CSelSex", nullptr},
    {"tapframe SelSexBack.png", "CIndex", nullptr},
    {"tapframe btnStart.png", "CSelSex", nullptr},
    {"back", "CIndex", nullptr},
    {"tapframe btnStart.png", "CSelSex", nullptr},
    {"tapframe noGirl.png", "CSelSex", nullptr},
    {"tapframe SelSexSub.png", "CSelGameScene", nullptr},
    {"back", "CIndex", nullptr},
    {"tapframe btnStart.png", "CSelGameScene", nullptr},  // a character now: straight to the provinces
    {"tapframe SelGame_Back.png", "CIndex", nullptr},
    {"tapframe btnStart.png", "CSelGameScene", nullptr},
    // The shops.
    {"tapframe SelGame_Shangdian.png", "CShop", nullptr},
    {"tapframe ImgShopByTool1.png", "CToolShop", nullptr},
    {"tapframe ImgTool_BtnReturn1.png", "CShop", nullptr},
    {"tapframe ImgShopByTool1.png", "CToolShop", nullptr},
    {"back", "CShop", nullptr},
    {"tapframe ImgShopUpLevel1.png", "CSkillUpgrade", nullptr},
    {"tapframe ImgSkill_Return1.png", "CShop", nullptr},
    {"tapframe ImgShopUpLevel1.png", "CSkillUpgrade", nullptr},
    {"back", "CShop", nullptr},
    {"tapframe ImgShopMianFeiLB1.png", "CIntegralWall", nullptr},
    {"tapframe WallBtnBack.png", "CShop", nullptr},
    {"tapframe ImgShopMianFeiLB1.png", "CIntegralWall", nullptr},
    {"back", "CShop", nullptr},
    {"tapframe ImgShopReturn1.png", "CSelGameScene", nullptr},
    {"tapframe SelGame_Shangdian.png", "CShop", nullptr},
    {"back", "CSelGameScene", nullptr},
    // Start proposes Heilongjiang, the first province not passed.
    {"tapframe SelGame_Back.png", "CIndex", nullptr},
    {"tapframe btnStart.png", "CSelGameScene", nullptr},
    {"tapframe SelGame_heilongjiang.png", "CMapOfCity", nullptr},
    {"tapframe MapHeiLongJiang1.png", "CCityState", nullptr},
    {"tapframe ImgCity_BtnReturn1.png", "CMapOfCity", nullptr},
    {"tapframe MapHeiLongJiang1.png", "CCityState", nullptr},
    {"back", "CMapOfCity", nullptr},
    // The map's exit asks first.
    {"tapframe MapBack.png", "CMapOfCity", "CExitDlg"},
    {"tapframe ImgExit_NO1.png", "CMapOfCity", "!CExitDlg"},
    {"back", "CMapOfCity", "CExitDlg"},
    {"tapframe ImgExit_OK1.png", "CSelGameScene", nullptr},
    {"tapframe SelGame_heilongjiang.png", "CMapOfCity", nullptr},
    {"tapframe MapStart.png", "CPlayGameGuide", nullptr},
};

// From a city result (the one of the first round) to its side screens and back.
const tagStep kAroundCityResult[] = {
    {"tapframe cankaodaan1.png", "CNoteBook", "CNoteBookHelp"},  // the help opens by itself
    {"tapframe BtnBookHelpClose1.png", "CNoteBook", "!CNoteBookHelp"},
    {"tapframe BtnBookcidian.png", "CMainBook", nullptr},
    {"tapframe MainBookReturn1.png", "CNoteBook", "CNoteBookHelp"},  // until it is ticked off
    {"tapframe BtnBookHelpSelect1.png", "CNoteBook", "CNoteBookHelp"},
    {"tapframe BtnBookHelpClose1.png", "CNoteBook", "!CNoteBookHelp"},
    {"tapframe BtnBookcidian.png", "CMainBook", nullptr},
    {"back", "CNoteBook", "!CNoteBookHelp"},
    {"tapframe BtnBookReturn1.png", "CResultOfCity", nullptr},
    {"tapframe cankaodaan1.png", "CNoteBook", "!CNoteBookHelp"},
    {"back", "CResultOfCity", nullptr},
    {"tapframe BtnDaoJu1.png", "CToolShop", nullptr},
    {"tapframe ImgTool_BtnReturn1.png", "CResultOfCity", nullptr},
    {"tapframe BtnDaoJu1.png", "CToolShop", nullptr},
    {"back", "CResultOfCity", nullptr},
    {"tapframe BtnMianFei1.png", "CIntegralWall", nullptr},
    {"tapframe WallBtnBack.png", "CResultOfCity", nullptr},
    {"tapframe BtnMianFei1.png", "CIntegralWall", nullptr},
    {"back", "CResultOfCity", nullptr},
    {"tapframe BtnChengJiu1.png", "CAchievement", nullptr},
    {"tapframe ImgClose1.png", "CResultOfCity", nullptr},
    {"tapframe BtnChengJiu1.png", "CAchievement", nullptr},
    {"back", "CResultOfCity", nullptr},
    {"tapframe BtnReturn.png", "CResultOfCity", "CExitDlg"},
    {"tapframe ImgExit_NO1.png", "CResultOfCity", "!CExitDlg"},
    {"tapframe BtnContinue.png", "CMapOfCity", nullptr},
};

// Starts on the province result after the tenth city. The last two rows press back twice, through
// the game end to the province selection.
const tagStep kAroundProvinceResult[] = {
    {"tapframe ImgProvice_Shop1.png", "CToolShop", nullptr},
    {"tapframe ImgTool_BtnReturn1.png", "CResultOfProvice", nullptr},
    {"tapframe ImgProvice_Shop1.png", "CToolShop", nullptr},
    {"back", "CResultOfProvice", nullptr},
    {"back", "CGameEnd", nullptr},  // the province is won: back continues
    {"back", "CSelGameScene", nullptr},
};

// Counts a layer only when its parents are visible too, unlike NodeOfClass, which also finds
// hidden ones. A closed dialog may therefore stay in the tree and still pass as hidden.
bool ShownClass(const Json& root, const std::string& cls) {
    return VisibleNode(root, [&](const Json& n) { return n.text("class") == cls; }) != nullptr;
}

// The player is held by pointer because its session may start only after SetUp has written the
// record.
class Tour : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        ASSERT_TRUE(bank.Load(LAOTIE_RES_DIR "/database.db"));
        laotie_test::RunOptions opts;
        // The record written here and the session must use the same directory, so opts carries it
        // to the game and SetPrivateDataDir sets it for this process.
        opts.dataDir = laotie_test::makeTempDir("laotie-tour");
        SetPrivateDataDir(opts.dataDir);
        CGameRecord rec;
        rec.LoadRecord();  // a new record, then two provinces passed
        // Provinces 0 and 1 are passed and province 2 is not, so winning its ten cities completes
        // the game. bUnlockShown is set for all three, so no unlock animation is due on the
        // selection.
        for (int p = 0; p < 3; ++p) {
            rec.m_GameRecord.Provinces[p].bPassed = p < 2;
            rec.m_GameRecord.Provinces[p].bUnlocked = 1;
            rec.m_GameRecord.Provinces[p].bUnlockShown = 1;
        }
        // Must come before CPlayer is made, since its constructor starts the session on this data.
        rec.SaveRecord();
        player = std::make_unique<CPlayer>(opts);
        ASSERT_TRUE(player->running());
    }

    // A failed ASSERT only returns from this function, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. The trace names the row, such as "step 4:
    // back".
    void Run(const tagStep* steps, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const tagStep& s = steps[i];
            const std::string cmd = s.szCommand;
            SCOPED_TRACE("step " + std::to_string(i) + ": " + cmd);
            // "tapframe " is nine characters long, so substr(9) leaves just the picture name.
            const bool sent = cmd.rfind("tapframe ", 0) == 0 ? player->TapPicture(cmd.substr(9)) : player->Ok(cmd);
            ASSERT_TRUE(sent) << player->LastError();
            ASSERT_TRUE(player->WaitScene(s.szScene, 3)) << player->LastError();
            if (s.szShown) {
                const bool hidden = s.szShown[0] == '!';
                // Skips the mark: "!CExitDlg" gives the class CExitDlg, expected hidden.
                const std::string cls = s.szShown + (hidden ? 1 : 0);
                // Opening or closing a dialog keeps the scene name, so WaitScene may return at
                // once; this gives the layer a moment to change.
                ASSERT_TRUE(player->Ok("wait 0.1"));
                // An EXPECT, so a wrong layer is noted and the tour goes on, while a wrong scene
                // stops it.
                EXPECT_EQ(ShownClass(player->Dump()["root"], cls), !hidden) << cls;
            }
        }
    }

    CAnswerBank bank;
    std::unique_ptr<CPlayer> player;
};

// One long session whose parts depend on each other: the front screens lead into the guide, the
// guide into the first round, and that round's result into the side screens and the other nine
// cities.
TEST_F(Tour, EveryScreenIsReachedAndLeft) {
    ASSERT_TRUE(player->WaitScene("CIndex", 12)) << player->LastError();
    ASSERT_NO_FATAL_FAILURE(Run(kFrontScreens, std::size(kFrontScreens)));

    // The guide's pages, then the round; its pause menu opens and resumes.
    for (int i = 0; i < 20 && player->Scene() == "CPlayGameGuide"; ++i) {
        ASSERT_TRUE(player->Ok("tap 240 400"));
        ASSERT_TRUE(player->Ok("wait 0.3"));
    }
    // Catches both a guide that outlasts 20 taps and one that leads to some other scene.
    ASSERT_EQ(player->Scene(), "CPlayGame");
    ASSERT_TRUE(player->Ok("wait 7"));  // the first question is open
    ASSERT_TRUE(player->TapPicture("PlayGameStopGame.png")) << player->LastError();
    EXPECT_TRUE(ShownClass(player->Dump()["root"], "CPlayGameStop"));
    ASSERT_TRUE(player->TapPicture("PlayGame_Stop3.png")) << player->LastError();
    EXPECT_FALSE(ShownClass(player->Dump()["root"], "CPlayGameStop"));
    ASSERT_TRUE(player->Ok("back"));
    EXPECT_TRUE(ShownClass(player->Dump()["root"], "CPlayGameStop")) << "the back key pauses too";
    // Resumes again, so the tool checks below start with the pause menu closed.
    ASSERT_TRUE(player->TapPicture("PlayGame_Stop3.png")) << player->LastError();

    // Three tools on the first question: another question, one wrong answer
    // hidden, more time; each costs one of the two a new record holds.
    auto questionText = [&] {
        std::string text;
        const Json d = player->Dump();
        WalkVisible(d["root"], [&](const Json& n) {
            const double tag = n.number("tag", -9);
            // The question's lines carry tags 100 to 104, the range PlayRoundRight reads. Here
            // they are joined in walk order, which is enough to compare one reading with another.
            if (n.text("type") == "Label" && tag >= 100 && tag < 105) text += n.text("text");
        });
        return text;
    };
    auto shownAnswers = [&] {
        int n = 0;
        const Json d = player->Dump();
        WalkVisible(d["root"], [&](const Json& node) {
            const double tag = node.number("tag", -9);
            // These are the tags of kAnswerLabelTags. The condition adds 1 for each visible answer
            // label and 0 for any other node.
            n += node.text("type") == "Label" && (tag == 25 || tag == 27 || tag == 28 || tag == 29);
        });
        return n;
    };
    // Has to be read before the first tool is tapped, as it is what the changed question is
    // compared with.
    const std::string first = questionText();
    ASSERT_TRUE(player->TapPicture("PlayGame_Tool1.png")) << player->LastError();
    EXPECT_NE(questionText(), first) << "the change tool";
    // All four answers must be back after the change, which makes the 3 after the next tool mean
    // that exactly one was hidden.
    EXPECT_EQ(shownAnswers(), 4);
    ASSERT_TRUE(player->TapPicture("PlayGame_Tool3.png")) << player->LastError();
    EXPECT_EQ(shownAnswers(), 3) << "the hide-one tool";
    ASSERT_TRUE(player->TapPicture("PlayGame_Tool4.png")) << player->LastError();
    // Picture numbers are not slots in the record: tapping tools 1, 3 and 4 must bring slots 0, 1
    // and 3 from 2 down to 1, while slot 2 keeps its 2.
    const tagGameRecordData tools = player->Record();
    for (int k : {0, 1, 3}) EXPECT_EQ(tools.Tools[k].nToolCount, 1) << "tool " << k + 1;
    EXPECT_EQ(tools.Tools[2].nToolCount, 2);
    // The first question is still open with three answers, so the bank must know it by its text;
    // the key of four joined answers can't match three.
    ASSERT_TRUE(player->PlayRoundRight(bank)) << player->LastError();

    // Needs the city result that PlayRoundRight ends on. Its last row taps the continue button,
    // which leaves the map ready for the next city.
    ASSERT_NO_FATAL_FAILURE(Run(kAroundCityResult, std::size(kAroundCityResult)));
    // City 301 was the round above, so this plays 302 to 310. After the tenth, the continue button
    // leads to the province result instead of the map.
    for (int c = 2; c <= 10; ++c) {
        SCOPED_TRACE("city " + std::to_string(300 + c));
        ASSERT_TRUE(player->PlayCityFromMap(bank)) << player->LastError();
        ASSERT_TRUE(player->TapPicture("BtnContinue.png")) << player->LastError();
        ASSERT_TRUE(player->WaitScene(c < 10 ? "CMapOfCity" : "CResultOfProvice")) << player->LastError();
    }
    ASSERT_NO_FATAL_FAILURE(Run(kAroundProvinceResult, std::size(kAroundProvinceResult)));

    // Problems is filled only by Log, so the log has to be fetched before the check. This one call
    // covers the whole tour.
    player->Log();
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(player->Problems().empty()) << player->Problems().front();
    // Comes last, because it ends the session that every other call needs.
    EXPECT_EQ(player->Finish(), 0);
}

}  // namespace
