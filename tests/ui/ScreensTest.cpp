// The settings screen and its clean-all dialog, driven in-process.
#include <cstring>
#include <string>

#include "UiFixture.h"
#include "base/SceneFlow.h"
#include "map/SelGameScene.h"
#include "ui/ExitDlg.h"
#include "ui/Index.h"
#include "ui/SetGame.h"

namespace {

class SetGameTest : public UiTest {
protected:
    // A record with some progress and one kept word, saved, then the settings.
    void SetUp() override {
        UiTest::SetUp();
        // Loading first gives a complete default record, so the lines below change only what the
        // clean-all tests look for.
        GlobalGameRecord.LoadRecord();  // creates the defaults
        tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
        r.nSex = 2;
        r.nGold = 77;
        r.Provinces[0].bPassed = 1;
        r.Provinces[1].bUnlocked = 1;
        r.Provinces[0].Cities[0].nLevel = 3;
        GlobalGameRecord.SaveRecord();
        // Zeroed first, so the fields besides the key are defined when the word is saved.
        tagReadBase q{};
        std::strcpy(q.qkey, "key");
        GlobalGameRecord.AddWordToLibrary(q);
        GlobalGameRecord.SaveWordLibrary();

        // Music must already be playing for the switch test to show that turning it off changes
        // the volume and does not stop the track.
        eng::AudioEngine::instance().playBackgroundMusic("/music.ogg", true);
        eng::Director::instance().runWithScene(CSetGame::scene());
        layer = dynamic_cast<CSetGame*>(root()->getChildren().front().get());
        ASSERT_NE(layer, nullptr);
    }
    // Both read the files and not the globals, so the tests see what was really saved.
    std::string record() const { return ReadBytes(RecordPath()); }
    std::string library() const { return ReadBytes(LibraryPath()); }

    // Not owned: the scene owns the layer, so the pointer is good only while the settings screen
    // is running.
    CSetGame* layer = nullptr;
};

}  // namespace

TEST_F(SetGameTest, MusicSwitchMovesOnlyTheVolume) {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    // The "Close" picture shows while the music is on, and a tap on it turns the music off; the
    // "Open" picture is its counterpart.
    ASSERT_TRUE(shows("SetGameMusicClose.png"));
    EXPECT_FALSE(shows("SetGameMusicOpen.png"));
    // The counter runs on across tests and screens, so only the difference from this value means
    // anything.
    const int before = effects();

    tap(where("SetGameMusicClose.png"));
    // Byte 0 of the saved record is the music flag and byte 1 the sound flag. The tap has to
    // change the file and the global flag together.
    EXPECT_EQ(record()[0], 0);
    EXPECT_EQ(g_GlobalGameUnits.bMusic, 0);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_EQ(audio.musicFile(), "/music.ogg");
    EXPECT_TRUE(shows("SetGameMusicOpen.png"));
    EXPECT_FALSE(shows("SetGameMusicClose.png"));

    tap(where("SetGameMusicOpen.png"));
    EXPECT_EQ(record()[0], 1);
    EXPECT_EQ(g_GlobalGameUnits.bMusic, 1);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio.musicPlaying());
    EXPECT_EQ(effects(), before);  // the switches make no click
}

TEST_F(SetGameTest, SoundOffSilencesTheClickAtOnce) {
    tap(where("SetGameSoundClose.png"));
    EXPECT_EQ(record()[1], 0);
    EXPECT_EQ(g_GlobalGameUnits.bSound, 0);
    const int before = effects();
    // Once directly and once through a button, so both ways to the click are shown to obey the
    // flag.
    CGameStatus::PlayBtnSound();
    tap(where("SetGameReturn1.png"));  // a button with the click
    EXPECT_EQ(effects(), before);
    EXPECT_EQ(screenAfterFrame(), "CIndex");

    tap(where("btnfenxiang.png"));  // the title's share has the click too
    EXPECT_EQ(effects(), before);
    // Setting the global alone, with no save or reload, brings the click back: the flag is read
    // each time a sound is due.
    g_GlobalGameUnits.bSound = 1;
    tap(where("btnfenxiang.png"));
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(eng::AudioEngine::instance().lastEffect(), std::string(LAOTIE_RES_DIR) + "/Sound/anniu1.ogg");
}

TEST_F(SetGameTest, NoOrATouchOutsideLeavesEverythingAsItWas) {
    // Taken after SetUp has saved, so comparing the whole files at the end shows that neither No
    // nor an outside touch changed a byte.
    const std::string rec = record(), lib = library();
    CMaskDialog* dlg = layer->GetMaskDlg();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->isVisible());

    tap(where("SetGameCleanAll.png"));
    ASSERT_TRUE(dlg->isVisible());
    // A mask dialog does not close on its own buttons, so it is the settings screen that hides it
    // after No.
    tap(where("SetGameFalse.png"));
    EXPECT_FALSE(dlg->isVisible());

    tap(where("SetGameCleanAll.png"));
    ASSERT_TRUE(dlg->isVisible());
    // Over the settings' own clean-all button: it closes the dialog and goes no further.
    eng::Vec2 clean = where("SetGameCleanAll.png");
    tap(clean);
    // Had the tap also reached the button beneath, the dialog would have been opened again.
    EXPECT_FALSE(dlg->isVisible());
    tap(where("SetGameAbout.png"));  // the screen's buttons work again
    EXPECT_EQ(screenAfterFrame(), "CAbout");

    EXPECT_EQ(record(), rec);
    EXPECT_EQ(library(), lib);
}

TEST_F(SetGameTest, YesErasesProgressSoStartAsksForACharacter) {
    tap(where("SetGameCleanAll.png"));
    tap(where("SetGameTrue.png"));
    EXPECT_FALSE(layer->GetMaskDlg()->isVisible());

    const std::string rec = record();
    // The record keeps its fixed size after the erase; progress is reset inside it and the file is
    // not cut short.
    ASSERT_EQ(rec.size(), 644u);
    int32_t sex;
    // nSex lies at byte 12 of the record. Copying it out avoids reading an int through a char
    // pointer that may not be aligned.
    std::memcpy(&sex, rec.data() + 12, 4);
    EXPECT_EQ(sex, 0);
    // Loads the library from disk first, so the zero count speaks for the saved file and not just
    // for memory.
    GlobalGameRecord.LoadWordLibrary();
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 0);
    EXPECT_EQ(rec[0], 1);  // the settings themselves stay

    // With nSex back at 0 the game has no character, so the flow goes to the character choice and
    // not to a province.
    SceneFlow::GoCharacterOrProvince();
    EXPECT_EQ(screenAfterFrame(), "CSelSex");
}

// The answer is the first province that is unlocked and not passed, counted from 1. With all three
// unlocked and the first two passed it is 3; when none qualifies, because all are passed or none
// is unlocked, it falls back to 1.
TEST_F(UiTest, StartProposesTheFirstOpenProvince) {
    struct Case {
        uint8_t unlocked[3], passed[3];
        int expected;
    } cases[] = {
        {{1, 0, 0}, {0, 0, 0}, 1},
        {{1, 1, 1}, {1, 1, 0}, 3},
        {{1, 1, 1}, {1, 1, 1}, 1},
        {{0, 0, 0}, {0, 0, 0}, 1},
        {{0, 1, 0}, {0, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 3; ++i) {
            // Set in memory without saving, since the proposal is worked out from the global
            // record and not from the file.
            GlobalGameRecord.m_GameRecord.Provinces[i].bUnlocked = c.unlocked[i];
            GlobalGameRecord.m_GameRecord.Provinces[i].bPassed = c.passed[i];
        }
        EXPECT_EQ(SceneFlow::ProvinceToPropose(), c.expected);
    }
}

namespace {
class CAsker : public eng::Layer, public CExitDlgOwner {
public:
    // Keeps the answers in order, so a test can check both their values and how many came.
    void ExitDlgCallBack(bool bOK) override { answers.push_back(bOK); }
    std::vector<bool> answers;
};
}  // namespace

TEST_F(UiTest, ExitDialogKeepsOneTitleAndAnswersOnlyKnownOwners) {
    eng::Director::instance().runWithScene(eng::Scene::create());
    eng::Ref<CAsker> owner = eng::makeRef<CAsker>();
    root()->addChild(owner);
    eng::Ref<CExitDlg> dlg = eng::makeRef<CExitDlg>();
    owner->addChild(dlg, 5);

    dlg->SetTitleImgName("ImgExit_Province.png");
    // The second title must replace the first under the same tag; if both stayed, two pictures
    // would overlap.
    dlg->SetTitleImgName("ImgExit_ReStart.png");
    int titles = 0;
    for (auto& c : dlg->getChildren())
        if (c->getTag() == CExitDlg::kTagTitle) ++titles;
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(eng::pictureName(dlg->getChildByTag(CExitDlg::kTagTitle)), "ImgExit_ReStart.png");

    // No owner yet (kind 0): nothing is called.
    tap(where("ImgExit_OK1.png"));
    EXPECT_TRUE(owner->answers.empty());
    // These kinds pass the answer on: OK gives true and NO gives false. The list is cleared for
    // each kind, so a missing call is not hidden by an earlier one.
    for (int kind : {1, 2, 5, 6}) {
        owner->answers.clear();
        dlg->SetParentObj(owner.get(), kind);
        tap(where("ImgExit_OK1.png"));
        tap(where("ImgExit_NO1.png"));
        EXPECT_EQ(owner->answers, (std::vector<bool>{true, false})) << kind;
        EXPECT_TRUE(dlg->isVisible());  // the owner hides it, never the dialog
    }
    // The owner pointer is valid here too; the kind alone decides that it is not called.
    for (int kind : {3, 4, 7}) {
        owner->answers.clear();
        dlg->SetParentObj(owner.get(), kind);
        tap(where("ImgExit_OK1.png"));
        EXPECT_TRUE(owner->answers.empty()) << kind;
    }
}

TEST_F(UiTest, StartGoesToTheCharacterChoiceOrTheProposedProvince) {
    GlobalGameRecord.LoadRecord();
    tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    for (auto& p : r.Provinces) p.bUnlocked = 1;
    // Provinces 1 and 2 are passed and all three are unlocked, so 3 is the one to propose. With
    // nSex at 0 that must not matter yet.
    r.Provinces[0].bPassed = r.Provinces[1].bPassed = 1;
    r.nSex = 0;
    GlobalGameRecord.SaveRecord();
    eng::Director::instance().runWithScene(CIndex::scene());
    const int effects = eng::AudioEngine::instance().effectsPlayed();
    tap(where("btnStart.png"));
    EXPECT_EQ(screenAfterFrame(), "CSelSex");  // whatever the provinces say
    EXPECT_EQ(eng::AudioEngine::instance().effectsPlayed(), effects);  // start has no click

    GlobalGameRecord.LoadRecord();
    // Only the character changes from the first half, so the different target screen comes from
    // nSex alone.
    GlobalGameRecord.m_GameRecord.nSex = 1;
    GlobalGameRecord.SaveRecord();
    eng::Director::instance().replaceScene(CIndex::scene());
    // The replacement takes effect on the next frame; without it the tap would still look for the
    // button on the old screen.
    run(1);
    tap(where("btnStart.png"));
    EXPECT_EQ(screenAfterFrame(), "CSelGameScene");
    // nCityID receives the proposed province's number, 3, as worked out from the record above.
    EXPECT_EQ(CSelGameScene::nCityID, 3);
}

// The eyes blink in turn, 1.2 s left, 1.8 s right, forever: between blinks
// each eye stays open on screen, and the finished blink sprites never pile up.
TEST_F(UiTest, TitleShowsOneSpritePerEyeAtEveryMoment) {
    eng::Director::instance().runWithScene(CIndex::scene());
    run(1);
    // Counts the title's sprites whose frame name starts with the prefix; rfind with position 0
    // matches at the start only. Without visibleOnly it counts hidden sprites as well, which is
    // how leftovers would show up.
    auto eyes = [](const char* prefix, bool visibleOnly) {
        int n = 0;
        for (const auto& c : layer<CIndex>()->getChildren()) {
            auto* sp = dynamic_cast<eng::Sprite*>(c.get());
            if (sp && sp->frameName().rfind(prefix, 0) == 0 && (sp->isVisible() || !visibleOnly)) ++n;
        }
        return n;
    };
    // 0.1 s steps over three whole blink cycles and a bit.
    for (int step = 0; step < 100; ++step) {
        SCOPED_TRACE(testing::Message() << "at " << step / 10 << "." << step % 10 << " s");
        // Zero would mean a moment with no eye on screen, two a blink drawn over the open eye. The
        // looser counts below include hidden sprites and would grow if finished blinks were kept.
        EXPECT_EQ(eyes("LeftEye", true), 1);
        EXPECT_EQ(eyes("RightEye", true), 1);
        EXPECT_LE(eyes("LeftEye", false), 1);
        EXPECT_LE(eyes("RightEye", false), 2);  // the still right eye stays, hidden, after the first blink
        // Three frames of 1/30 s make one 0.1 s step, so 100 passes cover 10 s, a little more than
        // three cycles of 1.2 + 1.8 = 3 s.
        run(3);
    }
}
