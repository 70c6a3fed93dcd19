// The first screens as the player meets them, through `laotie --headless`.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "tests/support/ScriptHelpers.h"

using namespace laotie_test;

namespace {

// The answer lines of one command without its final "ok".
std::vector<std::string> Events(const std::vector<std::string>& answer) {
    // Error and debug lines are dropped along with "ok", so a test that counts events does not
    // notice a failed command here.
    std::vector<std::string> v;
    for (const auto& l : answer)
        if (l != "ok" && l.rfind("error", 0) != 0 && l.rfind("debug ", 0) != 0) v.push_back(l);
    return v;
}

// The whole line must match, arguments included. CountPrefix is the looser test for when only the
// kind of event matters.
bool Has(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines)
        if (l.rfind(prefix, 0) == 0) ++n;
    return n;
}

// The children of the running screen's layer.
const std::vector<Json>& LayerChildren(const Json& dump) { return dump["root"]["children"][0]["children"].items; }

// A null node or one without the field counts as not visible, so a picture that was removed and
// one that was hidden both pass as gone.
bool VisibleNode(const Json* n) { return n && n->get("visible") && (*n)["visible"].b; }

// The dump is the first answer line that starts with a brace. Without one the test is marked as
// failed but goes on with an empty value, because ADD_FAILURE does not return.
Json Dump(LaotieSession& s) {
    auto answer = s.send("dump");
    for (const auto& l : answer)
        if (!l.empty() && l[0] == '{') return parseJsonOrNull(l);
    ADD_FAILURE() << "no dump";
    return {};
}

// A saved record written by the game's own code, with one change.
template <class F>
std::string DataDirWithRecord(F change) {
    // Every call gets a new temporary directory, so a changed record cannot leak into another
    // test.
    return WriteRecord(makeTempDir("laotie-screens"), change);
}

// A session already on the title screen.
class TitleSession : public ::testing::Test {
protected:
    // Start-up takes 6.5 s, so 7 s of waiting ends on the title. A failed assertion here leaves
    // only this function and not the calling test. Options such as the data directory must be
    // complete before the call, as the program is launched inside it.
    void Start(RunOptions opts = {}) {
        session = std::make_unique<LaotieSession>(opts);
        ASSERT_TRUE(session->running());
        session->send("wait 7");
        session->send("log");  // drop the start-up events
    }
    std::vector<std::string> Send(const std::string& cmd) { return session->send(cmd); }
    std::vector<std::string> Log() { return Events(Send("log")); }
    std::unique_ptr<LaotieSession> session;
};

}  // namespace

// The waits add up to 2.9, 3.1, 6.4, 6.6 and 11.6 s. They bracket the two changes at 3.0 and 6.5 s
// from both sides, so an early change fails as surely as a late one.
TEST(StartUp, LogoThenLoadingThenTitleOnTime) {
    LaotieSession s;
    ASSERT_TRUE(s.running());
    struct Step {
        const char* wait;
        const char* scene;  // the scene event expected in this stretch, or none
    } steps[] = {
        {"wait 2.9", nullptr},         // t = 2.9: still the logo
        {"wait 0.2", "scene CLoading"},  // 3.0 s: the cross-fade starts, loading entered
        {"wait 3.3", nullptr},         // 6.4: loading still spinning (3.5 s after 3.0)
        {"wait 0.2", "scene CIndex"},    // 6.5
        {"wait 5", nullptr},           // the logo's timer never fires again
    };
    // Read before the first wait so that the entry of the logo is kept in the full list and is not
    // counted in the first stretch.
    std::vector<std::string> all = Events(s.send("log"));
    EXPECT_TRUE(Has(all, "scene CIndexLogo"));
    for (const Step& st : steps) {
        s.send(st.wait);
        auto ev = Events(s.send("log"));
        // Reading the log also clears it, so each count covers one stretch only. The count catches
        // a second scene event that the name check alone would miss.
        EXPECT_EQ(CountPrefix(ev, "scene "), st.scene ? 1 : 0) << st.wait;
        if (st.scene) {
            EXPECT_TRUE(Has(ev, st.scene)) << st.wait;
        }
        all.insert(all.end(), ev.begin(), ev.end());
    }
    EXPECT_EQ(CountPrefix(all, "scene CLoading"), 1);
    EXPECT_EQ(CountPrefix(all, "scene CIndex"), 2);  // CIndexLogo and CIndex
    EXPECT_TRUE(Has(all, "host ShowImgAD()"));
    EXPECT_TRUE(Has(all, "music Sound/1.ogg playing=1 volume=1"));
    // The loading screen preloads, the title plays: no back key on the way.
    Json d = Dump(s);
    EXPECT_EQ(d.text("scene"), "CIndex");
}

// The first key comes at 1 s on the logo and the second at 4 s on the loading screen. Neither may
// skip ahead to the title, open the exit question or enter the loading screen twice.
TEST(StartUp, BackKeyDoesNothingOnLogoAndLoading) {
    RunResult r = runLaotie("wait 1\nback\nlog\nwait 3\nback\nlog\ndump\n");
    auto dumps = r.dumps();
    ASSERT_EQ(dumps.size(), 1u) << r.out << r.err;
    Json d = parseJsonOrNull(dumps[0]);
    EXPECT_NE(d.text("scene"), "CIndex");
    EXPECT_EQ(findNodeByPicture(d["root"], "ImgExit_App.png"), nullptr);
    EXPECT_EQ(CountPrefix(r.events(), "scene CLoading"), 1);
}

TEST(Title, ElementsAtTheirPlacesOnTwoWindowSizes) {
    // Places are fractions of the window, so one table serves both sizes: btnStart.png is at 240,
    // 264 in a 480x800 window and at 360, 422.4 in a 720x1280 one.
    struct Pic {
        const char* name;
        float fx, fy;
        int z, tag;
        // Scaled pictures stretch separately in each direction, by 1.5 across and 1.6 up at
        // 720x1280. The label moves with the window but keeps scale 1.
        bool scaled;
    } pics[] = {
        {"ImgIndex/startback.png", 0.50f, 0.50f, 0, -1, true},
        {"startlogo.png", 0.50f, 0.55f, 3, -1, true},
        {"RightEye1.png", 0.545f, 0.645f, 3, 9, true},
        {"ImgBianPao_Main.png", 0.611f, 0.57f, 3, -1, true},
        {"btnStart.png", 0.50f, 0.33f, 0, 3, true},
        {"btnSetGame.png", 0.88f, 0.10f, 0, 4, true},
        {"btncidian.png", 0.13f, 0.10f, 0, 5, true},
        {"btnChengJiu.png", 0.38f, 0.10f, 0, 6, true},
        {"btnfenxiang.png", 0.63f, 0.10f, 0, 7, true},
        {"btnangzhu.png", 0.90f, 0.90f, 0, 8, true},
        {"ImgIndex/Label.png", 90.0f / 480, 680.0f / 800, 4, -1, false},
        {"ImgExit_Dlg.png", 0.50f, 0.70f, 1, -1, true},
        {"ImgExit_OK1.png", 0.27f, 0.66f, 0, 1, true},
        {"ImgExit_NO1.png", 0.71f, 0.66f, 0, 2, true},
    };
    struct Win {
        const char* size;
        float w, h;
    } wins[] = {{"480x800", 480, 800}, {"720x1280", 720, 1280}};
    for (const Win& win : wins) {
        RunOptions o;
        o.args = {"--size", win.size};
        RunResult r = runLaotie("wait 7\ndump\n", o);
        auto dumps = r.dumps();
        ASSERT_EQ(dumps.size(), 1u) << r.err;
        Json d = parseJsonOrNull(dumps[0]);
        const Json& root = d["root"];
        for (const Pic& p : pics) {
            const Json* n = findNodeByPicture(root, p.name);
            ASSERT_NE(n, nullptr) << p.name << " " << win.size;
            const Json& pos = (*n)["pos"];
            EXPECT_NEAR(pos[0].num, p.fx * win.w, 0.01) << p.name << " " << win.size;
            EXPECT_NEAR(pos[1].num, p.fy * win.h, 0.01) << p.name << " " << win.size;
            EXPECT_EQ((*n)["z"].num, p.z) << p.name;
            EXPECT_EQ((*n)["tag"].num, p.tag) << p.name;
            const Json& scale = (*n)["scale"];
            EXPECT_NEAR(scale[0].num, p.scaled ? win.w / 480 : 1, 1e-4) << p.name << " " << win.size;
            EXPECT_NEAR(scale[1].num, p.scaled ? win.h / 800 : 1, 1e-4) << p.name << " " << win.size;
        }
        // The three animations, the exit dialog hidden above everything.
        struct Anim {
            const char* prefix;
            float fx, fy;
        } anims[] = {{"ImgBianPao_", 0.82f, 0.45f}, {"ImgShengTai_", 0.20f, 0.92f}};
        // The animations change their frame all the time, so they are found by the start of the
        // frame name. The still picture ImgBianPao_Main.png shares that start and has to be left
        // out, or it could be taken for the animation.
        for (const Anim& a : anims) {
            const Json* n = nullptr;
            for (const Json& c : LayerChildren(d)) {
                std::string f = c.text("frame");
                if (f.rfind(a.prefix, 0) == 0 && f != "ImgBianPao_Main.png") n = &c;
            }
            ASSERT_NE(n, nullptr) << a.prefix;
            EXPECT_NEAR((*n)["pos"][0].num, a.fx * win.w, 0.01) << a.prefix;
            EXPECT_NEAR((*n)["pos"][1].num, a.fy * win.h, 0.01) << a.prefix;
            EXPECT_EQ((*n)["z"].num, 3) << a.prefix;
        }
        // The dialog is looked up by class among the layer's children, because it has to be in the
        // tree from the start, only hidden. Its z of 5 puts it over the label, which has 4.
        const Json* layer = &root["children"][0];
        ASSERT_EQ(layer->text("class"), "CIndex");
        const Json* dlg = nullptr;
        for (const Json& c : (*layer)["children"].items)
            if (c.text("class") == "CExitDlg") dlg = &c;
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ((*dlg)["z"].num, 5);
        EXPECT_FALSE((*dlg)["visible"].b);
    }
}

TEST_F(TitleSession, ExitDialogBlocksTheTitleUntilNoAndOkEndsTheGame) {
    Start();
    Send("back");
    Send("back");  // asked twice: still one question picture
    Json d = Dump(*session);
    int titles = 0;
    // The last argument asks for the k-th match, and the search ends at the first null. A second
    // dialog picture from the repeated key would make the count 2.
    for (int k = 0; findNodeByPicture(d["root"], "ImgExit_App.png", k); ++k) ++titles;
    EXPECT_EQ(titles, 1);
    const Json* title = findNodeByPicture(d["root"], "ImgExit_App.png");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ((*title)["tag"].num, 3);
    EXPECT_EQ((*title)["z"].num, 2);
    EXPECT_NEAR((*title)["pos"][1].num, 0.77 * 800, 0.01);

    // Dead while it shows: start, share, settings and the ecosystem badge.
    Send("log");
    Send("tapframe btnStart.png");
    Send("tapframe btnfenxiang.png");
    Send("tapframe btnSetGame.png");
    // This is the centre of the ecosystem badge: 0.20 * 480 = 96 and 0.92 * 800 = 736. It is
    // tapped by position because its frame name changes with the animation.
    Send("tap 96 736");
    Send("wait 0.2");
    // Sounds are checked as well as scenes and host calls, since a button that only clicks has
    // still received the tap.
    auto ev = Log();
    EXPECT_EQ(CountPrefix(ev, "scene "), 0);
    EXPECT_EQ(CountPrefix(ev, "host "), 0);
    EXPECT_EQ(CountPrefix(ev, "effect "), 0);

    Send("tapframe ImgExit_NO1.png");
    d = Dump(*session);
    const Json* dlg = nullptr;
    for (const Json& c : LayerChildren(d))
        if (c.text("class") == "CExitDlg") dlg = &c;
    // The No button hides the dialog but does not remove it, so the node must still be found
    // before its visibility is tested.
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(VisibleNode(dlg));
    Send("tapframe btnfenxiang.png");
    ev = Log();
    // The number 0 also shows that the share tap made under the dialog was not counted. Otherwise
    // this one would be the second share, with number 1.
    EXPECT_TRUE(Has(ev, "host SinaShare(0)"));
    EXPECT_TRUE(Has(ev, "effect Sound/anniu1.ogg"));

    Send("back");
    Send("tapframe ImgExit_OK1.png");
    // After OK the program is gone and no answer can come, so an empty one within the time limit
    // is the expected result. The exit code 0 then tells a normal end from a crash.
    EXPECT_TRUE(session->send("dump", 10).empty());  // the program has ended
    EXPECT_EQ(session->finish(), 0);
}

TEST_F(TitleSession, EcosystemBadgeOpensTheHostPage) {
    Start();
    Send("tap 96 736");
    auto ev = Log();
    EXPECT_TRUE(Has(ev, "host ShowEcosphereOpen()"));
    EXPECT_TRUE(Has(ev, "effect Sound/anniu1.ogg"));
    // A point away from the badge must stay silent, which shows that the badge reacts to its own
    // area and not to a touch anywhere on the title.
    Send("tap 240 600");  // elsewhere on the title: nothing
    EXPECT_EQ(CountPrefix(Log(), "host "), 0);
}

TEST_F(TitleSession, SharesCycleThroughTheFiveTexts) {
    Start();
    std::vector<std::string> shares;
    // Seven taps are two more than there are texts, so the list must run from 0 to 4 and begin
    // again with 0 and 1.
    for (int i = 0; i < 7; ++i) {
        Send("tapframe btnfenxiang.png");
        for (const auto& l : Log())
            if (l.rfind("host SinaShare", 0) == 0) shares.push_back(l);
    }
    const std::vector<std::string> expected = {"host SinaShare(0)", "host SinaShare(1)", "host SinaShare(2)",
                                               "host SinaShare(3)", "host SinaShare(4)", "host SinaShare(0)",
                                               "host SinaShare(1)"};
    EXPECT_EQ(shares, expected);
}

TEST_F(TitleSession, MusicOffStillPlaysAtVolumeZero) {
    RunOptions o;
    // The record has to be written before the start, because the program takes its music setting
    // from it. Music that is off is muted and not stopped, so it can be turned up later without
    // starting the piece again.
    o.dataDir = DataDirWithRecord([](tagGameRecordData& r) { r.bMusic = 0; });
    Start(o);
    Json d = Dump(*session);
    EXPECT_EQ(d["music"].text("file"), "Sound/1.ogg");
    EXPECT_TRUE(d["music"]["playing"].b);
    EXPECT_EQ(d["music"]["volume"].num, 0);
}

TEST_F(TitleSession, SettingsMusicOffThenBackToTheTitle) {
    Start();
    Send("tapframe btnSetGame.png");
    Send("wait 0.1");
    EXPECT_EQ(Dump(*session).text("scene"), "CSetGame");
    // The tap mutes the music at once and swaps the pictures: Open becomes visible and Close does
    // not. Returning to the title must not bring the volume back.
    Send("tapframe SetGameMusicClose.png");
    Json d = Dump(*session);
    EXPECT_TRUE(d["music"]["playing"].b);
    EXPECT_EQ(d["music"]["volume"].num, 0);
    EXPECT_TRUE(VisibleNode(findNodeByPicture(d["root"], "SetGameMusicOpen.png")));
    EXPECT_FALSE(VisibleNode(findNodeByPicture(d["root"], "SetGameMusicClose.png")));

    Send("back");
    Send("wait 0.1");
    d = Dump(*session);
    EXPECT_EQ(d.text("scene"), "CIndex");
    EXPECT_TRUE(d["music"]["playing"].b);
    EXPECT_EQ(d["music"]["volume"].num, 0);
    // The file is read while the program is still running, so the setting must be written before
    // exit. The first two bytes are the music and sound switches, and the size check guards the
    // reads that follow.
    std::string rec = readFile(session->dataDir() + "/wvk.cxs");
    ASSERT_EQ(rec.size(), 644u);
    EXPECT_EQ(rec[0], 0);  // bMusic
    EXPECT_EQ(rec[1], 1);  // bSound untouched
}

TEST_F(TitleSession, HelpAndAboutLeadBack) {
    Start();
    // Every step starts on the screen where the one before it ended, so the order matters. The
    // settings page is entered once and left only by the last step, after both ways back from the
    // about page.
    struct Step {
        const char* command;
        const char* scene;
    } steps[] = {
        {"tapframe btnangzhu.png", "CHelp"},     {"tapframe ImgHelpBtnRetun.png", "CIndex"},
        {"tapframe btnangzhu.png", "CHelp"},     {"back", "CIndex"},
        {"tapframe btnSetGame.png", "CSetGame"}, {"tapframe SetGameAbout.png", "CAbout"},
        {"back", "CSetGame"},                    {"tapframe SetGameAbout.png", "CAbout"},
        {"tapframe AboutBack.png", "CSetGame"},  {"tapframe SetGameReturn1.png", "CIndex"},
    };
    for (const Step& st : steps) {
        auto answer = Send(st.command);
        ASSERT_FALSE(answer.empty());
        // A command that finds no picture does not answer "ok", so a missing button is reported
        // here and not later as a wrong scene.
        EXPECT_EQ(answer.back(), "ok") << st.command;
        Send("wait 0.1");
        EXPECT_EQ(Dump(*session).text("scene"), st.scene) << st.command;
    }
}

TEST_F(TitleSession, ScreenshotIsNotBlank) {
    Start();
    std::string file = makeTempDir("laotie-shot") + "/title.png";
    auto answer = Send("shot " + file);
    ASSERT_FALSE(answer.empty());
    // Drawing needs a graphics context. Where the program cannot make one the test is skipped, as
    // that says nothing about the picture.
    if (answer.back() != "ok") GTEST_SKIP() << "no GL here: " << answer.back();
    eng::Image img;
    ASSERT_TRUE(eng::loadPng(file, img));
    EXPECT_EQ(img.width, 480);
    EXPECT_EQ(img.height, 800);
    std::set<uint32_t> colours;
    // Looks at every 97th pixel, about 3,960 of the 384,000. The width of 480 is not a multiple of
    // 97, so the samples move across the columns from row to row instead of staying on one.
    for (size_t i = 0; i + 3 < img.rgba.size(); i += 4 * 97) {
        uint32_t c;
        // The four bytes are copied into an integer because reading them through a cast pointer
        // could break alignment and aliasing rules.
        std::memcpy(&c, &img.rgba[i], 4);
        colours.insert(c);
    }
    // A blank picture would give a single colour, so more than 20 means that something was really
    // drawn.
    EXPECT_GT(colours.size(), 20u);
}
