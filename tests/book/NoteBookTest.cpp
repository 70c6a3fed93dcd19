// The notebook and its help page: paging the wheel, keeping words, the help
// tick, and the ways out.
#include "BookFixture.h"
#include "book/MainBook.h"
#include "book/NoteBook.h"
#include "book/NoteBookHelp.h"
#include "engine/render/TextRenderer.h"
#include "tests/support/BundledBank.h"

namespace {

// Drives the notebook screen by swipes, picture taps and the back key, then checks the wheel
// position, the panel labels, the kept words and the stored help flag. Open sets the help flag,
// hands over five numbered words, starts the scene and stores its layer in book. Detail and CellY
// read through that pointer, so book must be set before either is used. A test that leaves the
// notebook and returns has to fetch the layer again.
class NoteBookTest : public BookTest {
protected:
    void Open(bool help) {
        // Written on each opening, so a flag left at 0 by an earlier round can't keep the help
        // page from coming up.
        g_GlobalGameUnits.bNoteHelp = help ? 1 : 0;
        tagReadBase round[5];
        for (int i = 0; i < 5; ++i) {
            const std::string k = "key" + std::to_string(i);
            round[i] = Word(k.c_str(), ("read" + std::to_string(i)).c_str(), ("note" + std::to_string(i)).c_str());
        }
        eng::Ref<eng::Scene> s = CNoteBook::scene();
        CNoteBook::SetNoteInfo(round);
        Start(s);
        book = layer<CNoteBook>();
        ASSERT_NE(book, nullptr);
    }
    std::string Detail(int tag) const {
        auto* l = book->getChildByTagAs<eng::Label>(tag);
        return l ? l->getString() : "<none>";
    }
    // The wheel height that puts word k on the middle row.
    float WheelY(int k) const { return 800 * 0.335f + k * 52.0f; }
    // Meant to be compared with WheelY: 800 * 0.335 is 268, so word 0 puts the cell at 268, word 2
    // at 372 and word 4 at 476, one row being 52.
    float CellY() const { return book->getChildByTag(CNoteBook::kTagNoteCell)->getPositionY(); }

    CNoteBook* book = nullptr;
    const eng::Vec2 kMiddle{240, 330};
};

TEST_F(NoteBookTest, OpensOnTheMiddleWordWithItsDetails) {
    Open(false);
    EXPECT_EQ(book->GetCurIndex(), 2);
    EXPECT_FLOAT_EQ(CellY(), WheelY(2));
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "key2");
    EXPECT_EQ(Detail(CNoteBook::kTagLabelRead), "拼音:read2");
    EXPECT_EQ(Detail(CNoteBook::kTagLabelNote), "解释:note2");
    // With the flag at 0 the help page isn't created at all; after closing it, by contrast, the
    // node stays and is only hidden.
    EXPECT_EQ(book->getChildByTag(CNoteBook::kTagHelp), nullptr);
    EXPECT_FALSE(book->getChildByTag(CNoteBook::kTagSaveOK)->isVisible());
    // All five words are on the wheel.
    for (int i = 0; i < 5; ++i)
        EXPECT_NE(eng::findVisibleNodeWithText(root(), "key" + std::to_string(i)), nullptr) << i;
}

// Every word of the bundled bank on the notebook's panel: its key, reading
// and explanation whole in their labels, the ink inside the panel.
TEST_F(NoteBookTest, EveryWordOfTheBankShowsWhole) {
    const std::vector<tagBankRow> bank = ReadBundledBank(LAOTIE_RES_DIR "/database.db");
    // 330 words make 66 full rounds of five, so the modulo below doesn't wrap. With 332 the last
    // round would be words 330 and 331, then 0, 1 and 2. The check also stops an empty bank from
    // passing without one word tested.
    ASSERT_EQ(bank.size(), 330u);
    Open(false);
    const eng::Rect panel = find("ImgNoteBookLabel.png")->worldBoundingBox();
    for (size_t first = 0; first < bank.size(); first += 5) {
        tagReadBase round[5] = {};
        for (size_t k = 0; k < 5; ++k) round[k] = bank[(first + k) % bank.size()].record;
        // The words are swapped under the open layer and SetCurLabel then fills the labels, so one
        // scene serves the whole bank.
        CNoteBook::SetNoteInfo(round);
        for (unsigned k = 0; k < 5; ++k) {
            SCOPED_TRACE(bank[(first + k) % bank.size()].where);
            book->SetCurLabel(k);
            for (int tag : {CNoteBook::kTagLabelKey, CNoteBook::kTagLabelRead, CNoteBook::kTagLabelNote}) {
                const auto* l = book->getChildByTagAs<eng::Label>(tag);
                ASSERT_NE(l, nullptr);
                eng::TextStyle st = l->style();
                // Clearing the box height lets the text be measured at the height it needs, which
                // is then held against the height the label has.
                st.box.height = 0;
                EXPECT_LE(eng::measureText(l->getString(), st).height, l->getContentSize().height) << l->getString();
                // Drawn with the label's own style, box height included, so that ink lost at the
                // box edge shows up in the pixel scan.
                const eng::Image img = eng::renderText(l->getString(), l->style());
                // Stays -1 when nothing is drawn. The scan reads the fourth byte of each pixel,
                // its alpha, and ignores values up to 32 so that faint edge smoothing doesn't
                // count as ink.
                int maxX = -1;
                bool cut = false;
                for (int y = 0; y < img.height; ++y)
                    for (int x = 0; x < img.width; ++x)
                        if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 32) {
                            maxX = std::max(maxX, x);
                            // Ink on the very first or last row is taken as a sign that a glyph
                            // runs on beyond the image.
                            cut |= y == 0 || y == img.height - 1;
                        }
                EXPECT_FALSE(cut) << l->getString();
                const eng::Rect box = l->worldBoundingBox();
                // maxX counts image pixels, so it is scaled and added to the label's left edge
                // before it can be compared with the panel. The real ink is used here because the
                // label box may be wider than its text.
                EXPECT_LE(box.minX() + maxX * l->getScaleX(), panel.maxX()) << l->getString();
                EXPECT_GE(box.minY(), panel.minY()) << l->getString();
            }
        }
    }
}

TEST_F(NoteBookTest, GbkWordsAreShownConverted) {
    g_GlobalGameUnits.bNoteHelp = 0;
    tagReadBase round[5] = {};
    // Raw GBK, two bytes a character. Open's words are plain ASCII, the same bytes in GBK and
    // UTF-8, and would not show whether a conversion takes place. All five words are alike, so the
    // opening row doesn't matter.
    for (auto& q : round) q = Word("\xc4\xe3\xba\xc3", "ni hao", "\xb6\xab\xb1\xb1");  // 你好, 东北
    eng::Ref<eng::Scene> s = CNoteBook::scene();
    CNoteBook::SetNoteInfo(round);
    Start(s);
    book = layer<CNoteBook>();
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "你好");
    EXPECT_EQ(Detail(CNoteBook::kTagLabelNote), "解释:东北");
}

TEST_F(NoteBookTest, SwipesMoveOneRowAndStopAtBothEnds) {
    Open(false);
    // The index changes as soon as the swipe ends, while the wheel and the panel follow only when
    // the move is over.
    swipe(kMiddle, 20);  // up: the next word
    EXPECT_EQ(book->GetCurIndex(), 3);
    EXPECT_TRUE(book->IsMoving());
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "key2");  // the panel waits for the wheel
    swipe(kMiddle, 20);  // ignored while moving
    EXPECT_EQ(book->GetCurIndex(), 3);
    run(21);  // 0.7 s
    EXPECT_FALSE(book->IsMoving());
    EXPECT_FLOAT_EQ(CellY(), WheelY(3));
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "key3");

    swipe(kMiddle, 20);
    run(21);
    EXPECT_EQ(book->GetCurIndex(), 4);
    swipe(kMiddle, 20);  // already on the last word
    EXPECT_FALSE(book->IsMoving());
    EXPECT_EQ(book->GetCurIndex(), 4);

    // From word 4 through 3, 2 and 1 to 0. Each swipe needs its 21 frames, since one made during a
    // move is dropped.
    for (int i = 0; i < 4; ++i) {
        swipe(kMiddle, -20);
        run(21);
    }
    EXPECT_EQ(book->GetCurIndex(), 0);
    EXPECT_FLOAT_EQ(CellY(), WheelY(0));
    swipe(kMiddle, -20);  // already on the first word
    EXPECT_FALSE(book->IsMoving());
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "key0");
}

TEST_F(NoteBookTest, KeepingAWordSavesItOnceAndShowsTheNotice) {
    SaveLibrary({"old"});
    Open(false);
    eng::Node* notice = book->getChildByTag(CNoteBook::kTagSaveOK);
    ASSERT_TRUE(tapPicture("BtnBookNote1.png"));
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"old", "key2"}));  // the file was read first
    EXPECT_TRUE(notice->isVisible());
    // At the 30 frames a second used here, 31 frames are just over one second, enough for the
    // notice to go away by itself.
    run(31);
    EXPECT_FALSE(notice->isVisible());

    ASSERT_TRUE(tapPicture("BtnBookNote1.png"));  // again: the library refuses it, the notice shows
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"old", "key2"}));
    EXPECT_TRUE(notice->isVisible());
    tap(kMiddle);  // any touch that ends hides it
    EXPECT_FALSE(notice->isVisible());

    // During a move the word moved to is kept.
    swipe(kMiddle, -20);
    // The swipe went back from word 2 to word 1. The keep button goes by the index, already 1, so
    // key1 is stored while the panel still reads key2.
    ASSERT_TRUE(book->IsMoving());
    ASSERT_TRUE(tapPicture("BtnBookNote1.png"));
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"old", "key2", "key1"}));
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "key2");
}

TEST_F(NoteBookTest, LeavingDropsTheLibraryInMemory) {
    Open(false);
    ASSERT_TRUE(tapPicture("BtnBookNote1.png"));
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 1);
    ASSERT_TRUE(tapPicture("BtnBookReturn1.png"));
    EXPECT_EQ(screenAfterFrame(), "CResultOfCity");
    // Only the copy in memory is emptied; the next check still finds key2 in the saved library.
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 0);
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"key2"}));
}

TEST_F(NoteBookTest, DictionaryButtonOpensTheDictionaryFromTheNotebook) {
    Open(false);
    // Cleared first, so the 1 found later must come from this tap.
    CMainBook::m_nCallObj = 0;
    const int before = effects();
    ASSERT_TRUE(tapPicture("BtnBookcidian.png"));
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(screenAfterFrame(), "CMainBook");
    EXPECT_EQ(CMainBook::m_nCallObj, 1);
    // And back: the same five words, on word 2 again.
    eng::Director::instance().backKey();
    EXPECT_EQ(screenAfterFrame(), "CNoteBook");
    // The earlier pointer belongs to the screen that was left, so the layer is looked up anew.
    book = layer<CNoteBook>();
    EXPECT_EQ(book->GetCurIndex(), 2);
    EXPECT_EQ(Detail(CNoteBook::kTagLabelKey), "key2");
}

TEST_F(NoteBookTest, HelpPageBlocksTheNotebookUntilClosed) {
    Open(true);
    auto* help = book->getChildByTagAs<CNoteBookHelp>(CNoteBook::kTagHelp);
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(book->IsHelpShown());
    ASSERT_TRUE(find("ImgBookHelpBK.png"));

    swipe(kMiddle, 20);
    EXPECT_EQ(book->GetCurIndex(), 2);
    EXPECT_FALSE(book->IsMoving());
    // Touches at the places of the notebook's own buttons must stop at the help page: nothing is
    // kept and the screen doesn't change.
    tap({240, 80});  // where the keep button lies
    EXPECT_TRUE(LibraryKeys().empty());
    tap({48, 720});  // where the return button lies
    EXPECT_EQ(screenAfterFrame(), "CNoteBook");

    // The close button lies right over the dictionary button.
    ASSERT_TRUE(tapPicture("BtnBookHelpClose1.png"));
    EXPECT_FALSE(help->isVisible());
    EXPECT_FALSE(book->IsHelpShown());
    // Still the notebook: the closing tap must not reach the dictionary button underneath.
    EXPECT_EQ(screenAfterFrame(), "CNoteBook");
    ASSERT_TRUE(tapPicture("BtnBookNote1.png"));
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"key2"}));
}

TEST_F(NoteBookTest, BackKeyLeavesEvenWithTheHelpShown) {
    Open(true);
    const int before = effects();
    // The help page holds back touches but not the back key, which leaves at once with one click
    // sound.
    eng::Director::instance().backKey();
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(screenAfterFrame(), "CResultOfCity");
}

TEST_F(NoteBookTest, HelpTickDecidesTheNextOpening) {
    struct Case {
        int ticks;
        uint8_t flag;
    };
    // The page opens with the flag at 1 and each tick flips it, so an odd number of ticks ends at
    // 0 and an even number at 1.
    for (const Case c : {Case{1, 0}, Case{2, 1}, Case{3, 0}}) {
        SCOPED_TRACE(c.ticks);
        Open(true);
        const int before = effects();
        for (int i = 0; i < c.ticks; ++i) {
            // The box shows one of two pictures depending on its state, so after each tap the
            // other one has to be looked for.
            eng::Node* box = find("BtnBookHelpSelect1.png");
            if (!box) box = find("BtnBookHelpSelect2.png");
            ASSERT_NE(box, nullptr);
            tap(eng::worldCenter(box));
        }
        EXPECT_EQ(effects(), before);  // the page makes no click
        ASSERT_TRUE(tapPicture("BtnBookHelpClose1.png"));
        EXPECT_EQ(g_GlobalGameUnits.bNoteHelp, c.flag);
        // Loading the record again proves that the flag was saved and not just changed in
        // g_GlobalGameUnits.
        GlobalGameRecord.LoadRecord();
        EXPECT_EQ(GlobalGameRecord.m_GameRecord.bNoteHelp, c.flag);

        // Each case starts from a fresh director, and the window size has to be given again after
        // the reset.
        eng::Director::instance().reset();
        eng::Director::instance().setWindowSize({480, 800});
    }
}

}  // namespace
