// The script runner in-process, on a throwaway screen of its own.
#include <gtest/gtest.h>

#include <sstream>

#include "LaotieRun.h"
#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "game/base/HostBridge.h"
#include "game/base/HostEnv.h"
#include "platform/headless/ScriptRunner.h"

using namespace laotie_test;

namespace {

// A layer that records taps: the menu callbacks push a node's tag into pressed, so the order of
// hits can be compared afterwards. Its gameClassName is also what the log prints for a scene
// holding it, as in "scene CHostTestLayer".
class CHostTestLayer : public eng::Layer {
public:
    static eng::Ref<CHostTestLayer> create() { return eng::Ref<CHostTestLayer>(new CHostTestLayer()); }
    const char* gameClassName() const override { return "CHostTestLayer"; }
    std::vector<int> pressed;
};

// A small picture of our own, so the test does not depend on the game's art.
std::string testPicture() {
    // The static is filled on the first call only, so each later call gives the same path. A test
    // relies on that when it builds a sprite from the picture and then names it again in tapframe.
    static std::string path = [] {
        eng::Image img;
        img.width = img.height = 40;
        // Width times height times four bytes, 6400 in all. Every byte is 200, alpha included, so
        // the picture is a plain, slightly see-through grey.
        img.rgba.assign(40 * 40 * 4, 200);
        std::string p = makeTempDir() + "/button.png";
        eng::savePng(p, img);
        return p;
    }();
    return path;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::FileUtils::instance().setResourceRoot(LAOTIE_RES_DIR);
        SetPrivateDataDir(makeTempDir());
    }

    // Brings the runner to a known state. One frame runs with the empty test scene, so a test
    // begins at 1/30 s and not at 0. Then the recorder and the output are emptied, which keeps the
    // set-up's own events out of the first log().
    void start(host::ScriptRunner::Options opts = {}) {
        opts.offscreenGl = false;
        runner_ = std::make_unique<host::ScriptRunner>(opts, out_);
        runner_->start();
        layer_ = CHostTestLayer::create();
        auto scene = eng::Scene::create();
        scene->addChild(layer_);
        eng::Director::instance().replaceScene(scene);
        runner_->step();
        runner_->recorder().take();
        out_.str("");
    }

    // The answer lines of one command.
    std::string run(const std::string& line) {
        // Cleared first, so that the result holds the answer to this command alone.
        out_.str("");
        runner_->execute(line);
        return out_.str();
    }

    Json dump() { return parseJsonOrNull(runner_->dumpJson()); }

    std::string log() {
        std::string s = run("log");
        return s.substr(0, s.size() - 3);  // without "ok\n"
    }

    // The runner writes its answers into this stream. Members are destroyed in reverse order, so
    // declaring it before runner_ keeps it alive as long as the runner.
    std::ostringstream out_;
    std::unique_ptr<host::ScriptRunner> runner_;
    eng::Ref<CHostTestLayer> layer_;
};

}  // namespace

TEST_F(RunnerTest, FixedClockCountsWholeVirtualSeconds) {
    host::ScriptRunner::Options o;
    o.fixedClock = true;
    o.clockStart = 1000;
    start(o);
    // One frame of the set-up already ran; 27 more stay under a second.
    EXPECT_EQ(GetHostTime(), 1000);
    run("wait 0.9");
    EXPECT_EQ(GetHostTime(), 1000);
    // Three more frames make 31, just past the first whole second.
    run("wait 0.1");
    EXPECT_EQ(GetHostTime(), 1001);
    // 75 more frames make 106, which is 3.53 s, and the clock drops the fraction.
    run("wait 2.5");
    EXPECT_EQ(GetHostTime(), 1003);
}

TEST_F(RunnerTest, BackgroundFreezesActionsAndMusicButTimeGoesOn) {
    start();
    auto spinner = eng::Sprite::create(testPicture());
    spinner->setTag(7);
    layer_->addChild(spinner);
    spinner->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    eng::AudioEngine::instance().playBackgroundMusic(eng::FileUtils::instance().fullPathForFilename("Sound/1.ogg"));
    run("wait 1");
    // Reading the log empties it, so the start of the music does not show up in the log checked
    // after "background".
    log();
    // Takes a new dump on each call. The node pointer leads into that temporary tree, so the
    // number has to be read within the same expression.
    auto rotation = [&] { return findNodeByTag(dump()["root"], 7)->number("rotation"); };
    double before = rotation();

    EXPECT_EQ(run("background"), "ok\n");
    run("wait 1");
    Json d = dump();
    EXPECT_EQ(rotation(), before);
    EXPECT_FALSE(d["music"]["playing"].b);
    EXPECT_TRUE(d["music"]["paused"].b);
    EXPECT_EQ(d["music"].text("file"), "Sound/1.ogg");
    // One set-up frame and two waits of 30 frames make 61 frames; the background command and the
    // log take none.
    EXPECT_NEAR(d.number("t"), 2 + 1 / 30.0, 1e-6);
    EXPECT_EQ(log(), "music Sound/1.ogg playing=0 paused=1 volume=1\n");

    run("foreground");
    run("wait 1");
    // Just the 90 degrees of the second after "foreground": the second spent in the background is
    // not caught up.
    EXPECT_NEAR(rotation(), before + 90, 1e-3);
    EXPECT_TRUE(dump()["music"]["playing"].b);
    EXPECT_EQ(log(), "music Sound/1.ogg playing=1 volume=1\n");
}

TEST_F(RunnerTest, TapFrameHitsTheKthVisibleNodeAndTapTextALabel) {
    start();
    auto menu = eng::Menu::create();
    menu->setPosition(0, 0);
    const float xs[] = {100, 200, 300, 400};
    for (int i = 0; i < 4; ++i) {
        auto item = eng::MenuItemImage::create(testPicture(), "", [this](eng::Node* s) { layer_->pressed.push_back(s->getTag()); });
        item->setTag(i + 1);
        item->setPosition(xs[i], 300);
        if (i == 1) item->setVisible(false);  // hidden ones are not counted
        menu->addChild(item);
    }
    auto label = eng::MenuItemLabel::create(eng::Label::create("开始游戏 start", "Marker Felt", 24),
                                            [this](eng::Node*) { layer_->pressed.push_back(99); });
    label->setPosition(240, 600);
    menu->addChild(label);
    layer_->addChild(menu);
    run("wait 0.1");

    // Without a number the first match is tapped. The visible items carry the tags 1, 3 and 4, so
    // number 3 hits tag 4 and number 4 is past the end.
    EXPECT_EQ(run("tapframe " + testPicture()), "ok\n");
    EXPECT_EQ(run("tapframe " + testPicture() + " 3"), "ok\n");
    EXPECT_EQ(run("tapframe " + testPicture() + " 4").rfind("error: ", 0), 0u);
    // Part of a label is enough, and the text may contain a space: the argument runs to the end of
    // the line.
    EXPECT_EQ(run("taptext 游戏 st"), "ok\n");
    EXPECT_EQ(run("taptext nowhere").rfind("error: ", 0), 0u);
    EXPECT_EQ(layer_->pressed, (std::vector<int>{1, 4, 99}));
}

TEST_F(RunnerTest, LogReportsEventsOnceInOrder) {
    host::ScriptRunner::Options o;
    // Host answers can be given before the start, as here, or during the run with the "host"
    // command, as below. Setting one is not itself an event.
    o.hostAnswers = {{"OpenWebUrl", "0"}};
    start(o);
    char url[] = "http://example/d.aspx?id=6";
    ShowImgAD();
    run("host GetWallMoney 7");
    EXPECT_EQ(GetWallMoney(), 7);
    // The call reaches the host as OpenWebUrl, and the log shows it under that name.
    EXPECT_EQ(TCPSocketGoUrl(url), 0);
    eng::AudioEngine::instance().playEffect(eng::FileUtils::instance().fullPathForFilename("Sound/anniu1.ogg"));
    eng::log("something %d", 5);
    auto next = eng::Scene::create();
    next->addChild(CHostTestLayer::create());
    eng::Director::instance().replaceScene(next);
    run("wait 0.1");
    EXPECT_EQ(log(),
              "host ShowImgAD()\n"
              "host GetWallMoney() -> 7\n"
              "host OpenWebUrl(http://example/d.aspx?id=6) -> 0\n"
              "effect Sound/anniu1.ogg\n"
              "debug something 5\n"
              "scene CHostTestLayer\n");
    // Events are handed out once, so a second read finds nothing.
    EXPECT_EQ(log(), "");
}

TEST_F(RunnerTest, TheEndOfTheGameStopsTheScript) {
    start();
    // Falls in the middle of the first wait. That wait still answers "ok", but "foo" is never
    // reached, or its error would be in the output.
    layer_->scheduleOnce("end", [](float) { eng::Director::instance().end(); }, 0.5f);
    std::istringstream script("wait 1\nfoo\nwait 1\n");
    out_.str("");
    EXPECT_EQ(runner_->run(script, true), 0);
    EXPECT_EQ(out_.str(), "ok\n");
    // The tolerance is a little over one frame (0.033 s), enough to tell an early stop from a wait
    // that ran its full second.
    EXPECT_NEAR(runner_->seconds(), 1 / 30.0 + 0.5, 0.04);
}
