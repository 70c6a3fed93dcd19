// The dictionary: the list of kept words, its detail box, deleting,
// scrolling, and where its two buttons lead.
#include "BookFixture.h"
#include "book/MainBook.h"
#include "book/MainBookSelect.h"
#include "engine/render/TextRenderer.h"
#include "tests/support/BundledBank.h"

namespace {

constexpr float kTop = 800 * 0.728f;  // top of the first row box
constexpr float kRow = 60;            // "MainBookBox1.png" at 480 × 800
constexpr float kDetail = 210;        // "MainBookBox2.png"

class MainBookTest : public BookTest {
protected:
    void Open(const std::vector<std::string>& keys, int callObj = CMainBook::kCallFromTitle) {
        SaveLibrary(keys);
        eng::Ref<eng::Scene> s = CMainBook::scene();
        CMainBook::m_nCallObj = callObj;
        Start(s);
        book = layer<CMainBook>();
        ASSERT_NE(book, nullptr);
        list = book->GetSelect();
    }
    static std::vector<std::string> Words(int n) {
        std::vector<std::string> w;
        for (int i = 0; i < n; ++i) w.push_back("w" + std::to_string(i));
        return w;
    }
    void TapKey(int row) { tap(eng::worldCenter(list->GetWordCells().at(row).pKeyItem)); }
    void TapDel(int row) { tap(eng::worldCenter(list->GetWordCells().at(row).pDelBtn)); }
    float BoxTop(int row) const { return list->GetWordCells().at(row).pBox->getPositionY(); }
    std::string RowKey(int row) const { return list->GetWordCells().at(row).szKey; }
    std::string Detail(int tag) const {
        auto* l = list->GetDetailLabel(tag);
        return l ? l->getString() : "<none>";
    }
    bool DetailOpen() const { return find("MainBookBox2.png") != nullptr; }
    bool ShowsCount(int digit) const { return find("MainBookNum" + std::to_string(digit) + ".png") != nullptr; }
    // Drags on the list where no word or button lies, one move per step.
    static void Drag(const std::vector<float>& steps) {
        eng::Director& d = eng::Director::instance();
        eng::Vec2 p{330, 300};
        d.touchBegan(3, p);
        for (float dy : steps) {
            p.y += dy;
            d.touchMoved(3, p);
        }
        d.touchEnded(3, p);
    }
    float ListY() const { return list->getPositionY(); }
    // Scrolls the list, as a drag would, until the row's box is near the top of the window.
    void ShowRowAtTheTop(int row) {
        list->setPositionY(kTop - 30 - BoxTop(row));
        list->UpdateVisibleRows();
    }

    CMainBook* book = nullptr;
    CMainBookSelect* list = nullptr;
};

TEST_F(MainBookTest, EmptyLibraryShowsTheEmptyBookAndBothButtonsWork) {
    Open({});
    EXPECT_EQ(list, nullptr);
    EXPECT_NE(find("MainBookNoWord.png"), nullptr);
    EXPECT_TRUE(ShowsCount(0));
    Drag({50, 50});  // nothing to scroll
    ASSERT_TRUE(tapPicture("MainBookGame1.png"));
    EXPECT_EQ(screenAfterFrame(), "CSelSex");  // no character yet

    Open({});
    eng::Director::instance().backKey();
    EXPECT_EQ(screenAfterFrame(), "CIndex");
}

TEST_F(MainBookTest, ListsTheLibraryInOrderWithItsCount) {
    Open({"b", "\xc4\xe3\xba\xc3", "a"});  // GBK 你好 in the middle
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(find("MainBookNoWord.png"), nullptr);
    EXPECT_TRUE(ShowsCount(3));
    ASSERT_EQ(list->GetWordCells().size(), 3u);
    EXPECT_EQ(RowKey(1), "\xc4\xe3\xba\xc3");
    EXPECT_NE(eng::findVisibleNodeWithText(root(), "你好"), nullptr);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(BoxTop(i), kTop - i * kRow) << i;
        EXPECT_EQ(list->GetWordCells()[i].nKeyTag, 1 + i);
        EXPECT_EQ(list->GetWordCells()[i].nDelTag, 2001 + i);
    }
    EXPECT_FALSE(DetailOpen());
    EXPECT_FLOAT_EQ(list->GetLayerSize().height, 3 * kRow);
}

TEST_F(MainBookTest, TouchingAWordOpensItsDetailsUnderIt) {
    Open(Words(3));
    TapKey(1);
    EXPECT_EQ(list->GetSelect(), 1);
    EXPECT_TRUE(DetailOpen());
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailRead), "读音:r-w1");
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailNote), "解释:n-w1");
    EXPECT_FLOAT_EQ(BoxTop(0), kTop);
    EXPECT_FLOAT_EQ(BoxTop(1), kTop - kRow);
    EXPECT_FLOAT_EQ(BoxTop(2), kTop - 2 * kRow - kDetail);
    EXPECT_FLOAT_EQ(list->GetLayerSize().height, 3 * kRow + kDetail);
    // Both labels stay inside the window, the explanation inside the box.
    for (int tag : {CMainBookSelect::kTagDetailRead, CMainBookSelect::kTagDetailNote}) {
        const eng::Rect r = list->GetDetailLabel(tag)->worldBoundingBox();
        EXPECT_LE(r.maxX(), 480.f) << tag;
        EXPECT_GE(r.minY(), kTop - 2 * kRow - kDetail - 0.5f) << tag;
    }

    TapKey(1);  // the open word again: stays open
    EXPECT_EQ(list->GetSelect(), 1);
    EXPECT_TRUE(DetailOpen());

    TapKey(0);  // a word above: the box moves up with it
    EXPECT_EQ(list->GetSelect(), 0);
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailRead), "读音:r-w0");
    EXPECT_FLOAT_EQ(BoxTop(1), kTop - kRow - kDetail);
    EXPECT_FLOAT_EQ(BoxTop(2), kTop - 2 * kRow - kDetail);

    TapKey(2);  // a word below
    EXPECT_EQ(list->GetSelect(), 2);
    EXPECT_FLOAT_EQ(BoxTop(1), kTop - kRow);
    EXPECT_FLOAT_EQ(BoxTop(2), kTop - 2 * kRow);
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailNote), "解释:n-w2");
}

TEST_F(MainBookTest, DeletingARowAboveKeepsTheOpenWordOneRowHigher) {
    Open(Words(4));
    TapKey(2);
    TapDel(0);
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"w1", "w2", "w3"}));
    EXPECT_EQ(list->GetSelect(), 1);
    EXPECT_EQ(RowKey(1), "w2");
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailRead), "读音:r-w2");
    EXPECT_FLOAT_EQ(BoxTop(0), kTop);
    EXPECT_FLOAT_EQ(BoxTop(1), kTop - kRow);
    EXPECT_FLOAT_EQ(BoxTop(2), kTop - 2 * kRow - kDetail);
    EXPECT_TRUE(ShowsCount(3));
    EXPECT_EQ(find("MainBookBtndel1.png", 3), nullptr);  // the deleted row is hidden
}

TEST_F(MainBookTest, DeletingTheOpenRowClosesTheDetails) {
    Open(Words(3));
    TapKey(1);
    TapDel(1);
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"w0", "w2"}));
    EXPECT_EQ(list->GetSelect(), -1);
    EXPECT_FALSE(DetailOpen());
    EXPECT_EQ(list->GetDetailLabel(CMainBookSelect::kTagDetailRead), nullptr);
    EXPECT_EQ(list->getChildByTag(CMainBookSelect::kTagDetailRead), nullptr);
    EXPECT_FLOAT_EQ(BoxTop(1), kTop - kRow);
    EXPECT_EQ(RowKey(1), "w2");

    TapDel(1);  // a row below nothing open
    EXPECT_EQ(LibraryKeys(), (std::vector<std::string>{"w0"}));
    TapDel(0);
    EXPECT_TRUE(LibraryKeys().empty());
    EXPECT_TRUE(list->GetWordCells().empty());
    EXPECT_TRUE(ShowsCount(0));
    EXPECT_EQ(find("MainBookNoWord.png"), nullptr);  // only on the next entry
    Drag({40});
    EXPECT_FLOAT_EQ(ListY(), 0);
    eng::Director::instance().backKey();
    EXPECT_EQ(screenAfterFrame(), "CIndex");
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 0);  // dropped on leaving
}

TEST_F(MainBookTest, ScrollingStaysBetweenTheStartAndTheListEnd) {
    Open(Words(12));  // 720 high in a 452 high window: up to 268
    Drag({100});
    EXPECT_FLOAT_EQ(ListY(), 100);
    Drag({200});  // would pass the end
    EXPECT_FLOAT_EQ(ListY(), 100);
    Drag({160});
    EXPECT_FLOAT_EQ(ListY(), 260);
    Drag({-300});  // would pass the start
    EXPECT_FLOAT_EQ(ListY(), 260);
    Drag({-100, -100, -59});
    EXPECT_FLOAT_EQ(ListY(), 1);
    Drag({-1});  // back to exactly 0 is not allowed
    EXPECT_FLOAT_EQ(ListY(), 1);

    TapKey(0);  // an open box makes the list longer: up to 388
    Drag({380});
    EXPECT_FLOAT_EQ(ListY(), 381);
}

TEST_F(MainBookTest, RowsOutsideTheWindowDoNotTakeTheButtonsTaps) {
    GlobalGameRecord.m_GameRecord.nSex = 1;
    GlobalGameRecord.SaveRecord();
    Open(Words(12));
    // Row 8 lies under the play button, under the cover.
    ASSERT_TRUE(tapPicture("MainBookGame1.png"));
    EXPECT_EQ(list->GetSelect(), -1);
    EXPECT_EQ(screenAfterFrame(), "CSelGameScene");

    Open(Words(12));
    Drag({150});  // row 0 now lies under the return button
    ASSERT_TRUE(tapPicture("MainBookReturn1.png"));
    EXPECT_EQ(list->GetSelect(), -1);
    EXPECT_EQ(screenAfterFrame(), "CIndex");
}

TEST_F(MainBookTest, OnlyTheRowsInTheWindowAreShownAsTheListScrolls) {
    Open(Words(330));
    const eng::Rect window = book->GetListWindow();
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        int seen = 0;
        for (const tagWordCell& c : list->GetWordCells()) {
            // The row: its box and the key's label reaching below it.
            const float top = c.pBox->worldBoundingBox().maxY();
            const float bottom = std::min(c.pBox->worldBoundingBox().minY(), c.pKeyItem->worldBoundingBox().minY());
            const bool inWindow = bottom < window.maxY() && top > window.minY();
            EXPECT_EQ(c.pBox->isVisible(), inWindow) << c.szKey;
            EXPECT_EQ(c.pKeyItem->isVisible(), inWindow) << c.szKey;
            EXPECT_EQ(c.pDelBtn->isVisible(), inWindow) << c.szKey;
            seen += inWindow;
        }
        EXPECT_GE(seen, 5);  // fewer below an open detail box
        EXPECT_LE(seen, 10);
    };
    check("at the start");
    EXPECT_NE(eng::findVisibleNodeWithText(root(), "w0"), nullptr);
    EXPECT_EQ(eng::findVisibleNodeWithText(root(), "w20"), nullptr);
    Drag({100, 100, 100, 100, 100, 100});  // 10 rows on
    check("scrolled");
    EXPECT_FLOAT_EQ(ListY(), 600);
    EXPECT_EQ(eng::findVisibleNodeWithText(root(), "w0"), nullptr);
    ASSERT_NE(eng::findVisibleNodeWithText(root(), "w12"), nullptr);
    TapKey(12);  // a row that came into view opens and deletes as any other
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailRead), "读音:r-w12");
    check("opened");
    TapDel(11);
    EXPECT_EQ(list->GetSelect(), 11);
    EXPECT_EQ(RowKey(11), "w12");
    EXPECT_FLOAT_EQ(BoxTop(11), kTop - 11 * kRow);
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), 329);
    check("deleted");
    Drag({-100, -100, -100, -100, -100, -99});
    EXPECT_FLOAT_EQ(ListY(), 1);
    check("back");
}

// Past 1,000 rows the boxes' tags 3001 + i reach the detail labels' 4001
// and 4002: every row must still open and delete, and no box may go.
class ManyWordsTest : public MainBookTest, public ::testing::WithParamInterface<int> {};

TEST_P(ManyWordsTest, EveryRowOpensAndDeletes) {
    const int n = GetParam();
    Open(Words(n));
    ASSERT_EQ(list->GetWordCells().size(), static_cast<size_t>(n));
    auto boxes = [&] {
        int k = 0;
        for (const auto& c : list->getChildren())
            if (dynamic_cast<eng::Sprite*>(c.get()) && c->getTag() >= CMainBookSelect::kTagBoxFirst) ++k;
        return k;
    };
    EXPECT_EQ(boxes(), n);
    TapKey(0);  // the detail labels come and go beside boxes tagged 4001 and 4002
    TapKey(1);
    EXPECT_EQ(boxes(), n);
    EXPECT_EQ(Detail(CMainBookSelect::kTagDetailRead), "读音:r-w1");

    // To the end of the list, then the rows past 1,000.
    Drag({list->GetLayerSize().height - book->GetNoWordSize().height - 1});
    for (int row : {n - 2, n - 1, 1000, 1001}) {
        ShowRowAtTheTop(row);
        TapKey(row);
        EXPECT_EQ(list->GetSelect(), row);
        EXPECT_EQ(Detail(CMainBookSelect::kTagDetailRead), "读音:r-w" + std::to_string(row));
        EXPECT_EQ(Detail(CMainBookSelect::kTagDetailNote), "解释:n-w" + std::to_string(row));
    }
    EXPECT_EQ(boxes(), n);
    ShowRowAtTheTop(1001);  // opening it moved it up past the box it left
    TapDel(1001);
    EXPECT_EQ(list->GetSelect(), -1);
    ShowRowAtTheTop(1000);
    TapDel(1000);
    EXPECT_EQ(GlobalGameRecord.GetCountFromLibrary(), n - 2);
    const std::vector<std::string> keys = LibraryKeys();
    ASSERT_EQ(keys.size(), static_cast<size_t>(n - 2));
    EXPECT_EQ(keys[999], "w999");
    EXPECT_EQ(keys.back(), n > 1002 ? "w" + std::to_string(n - 1) : "w999");
    if (n > 1002) {  // the rows below moved up into their places
        EXPECT_EQ(RowKey(1000), "w1002");
        EXPECT_FLOAT_EQ(BoxTop(1000), kTop - 1000 * kRow);
    }
}

INSTANTIATE_TEST_SUITE_P(Dictionary, ManyWordsTest, ::testing::Values(1002, 2000));

// The whole bundled bank kept: each key word, reading and explanation shows
// whole in its label, and each label inside its row or the detail box.
TEST_F(MainBookTest, EveryWordOfTheBankShowsWhole) {
    const std::vector<tagBankRow> bank = ReadBundledBank(LAOTIE_RES_DIR "/database.db");
    ASSERT_EQ(bank.size(), 330u);
    GlobalGameRecord.ClearWordFromLibrary();
    for (const tagBankRow& row : bank) GlobalGameRecord.AddWordToLibrary(row.record);
    GlobalGameRecord.SaveWordLibrary();
    GlobalGameRecord.ClearWordFromLibrary();
    Start(CMainBook::scene());
    book = layer<CMainBook>();
    list = book->GetSelect();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetWordCells().size(), 330u);

    // What a label's text needs: its lines at the label's width.
    auto needed = [](const eng::Label* l) {
        eng::TextStyle st = l->style();
        st.box.height = 0;
        return eng::measureText(l->getString(), st).height;
    };
    // The ink of a label's picture, in window x, and whether it touches the
    // picture's top or bottom row (cut there).
    struct Ink {
        float maxX = -1;
        bool cut = false;
    };
    auto inkOf = [](const eng::Label* l) {
        const eng::Image img = eng::renderText(l->getString(), l->style());
        Ink ink;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (img.rgba[(size_t(y) * img.width + x) * 4 + 3] > 32) {
                    ink.maxX = std::max(ink.maxX, float(x));
                    ink.cut |= y == 0 || y == img.height - 1;
                }
        return ink;
    };
    for (size_t r = 0; r < bank.size(); ++r) {
        SCOPED_TRACE(bank[r].where);
        const tagWordCell& cell = list->GetWordCells()[r];
        ShowRowAtTheTop(static_cast<int>(r));
        ASSERT_TRUE(cell.pKeyItem->isVisible());

        // The key: one line, left of the delete button, inside its row.
        auto* key = static_cast<eng::MenuItemLabel*>(cell.pKeyItem)->label();
        const eng::Rect keyBox = cell.pKeyItem->worldBoundingBox();
        const eng::Rect row = cell.pBox->worldBoundingBox();
        const float keyText = needed(key) * cell.pKeyItem->getScaleY();
        EXPECT_LE(keyText, 25.f) << key->getString();
        EXPECT_GE(keyBox.maxY() - keyText, row.minY()) << key->getString();
        EXPECT_LE(keyBox.minX() + inkOf(key).maxX * cell.pKeyItem->getScaleX(),
                  cell.pDelBtn->worldBoundingBox().minX()) << key->getString();

        // The reading above the explanation, both whole inside the detail box.
        list->backCallback(cell.pKeyItem);
        ASSERT_EQ(list->GetSelect(), static_cast<int>(r));
        const eng::Rect detail = find("MainBookBox2.png")->worldBoundingBox();
        const eng::Label* read = list->GetDetailLabel(CMainBookSelect::kTagDetailRead);
        const eng::Label* note = list->GetDetailLabel(CMainBookSelect::kTagDetailNote);
        ASSERT_TRUE(read && note);
        for (const eng::Label* l : {read, note}) {
            const eng::Rect box = l->worldBoundingBox();
            EXPECT_LE(needed(l), box.size.height) << l->getString();
            EXPECT_GE(box.minY(), detail.minY() - 0.5f) << l->getString();
            EXPECT_LE(box.maxY(), detail.maxY()) << l->getString();
            const Ink ink = inkOf(l);
            EXPECT_FALSE(ink.cut) << l->getString();
            EXPECT_LE(box.minX() + ink.maxX, detail.maxX()) << l->getString();
        }
        EXPECT_GE(read->worldBoundingBox().minY(), note->worldBoundingBox().maxY()) << read->getString();
    }
}

TEST_F(MainBookTest, OpenedFromTheNotebookReturnsThereAndContinuesTheProvince) {
    Open({"w"}, CMainBook::kCallFromNoteBook);
    eng::Director::instance().backKey();
    EXPECT_EQ(screenAfterFrame(), "CNoteBook");

    g_GameStatus.SetCityInfo(1, 105);
    g_GameStatus.SetCurGameInfo(20, 5);
    const int level = g_GameStatus.GetCurGameLevel();
    Open({"w"}, CMainBook::kCallFromNoteBook);
    const int before = effects();
    ASSERT_TRUE(tapPicture("MainBookGame1.png"));
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(screenAfterFrame(), "CMapOfCity");
    EXPECT_EQ(g_GameStatus.GetCityID(), 106);
    EXPECT_EQ(g_GameStatus.GetPassLevel(105), level);
    EXPECT_EQ(g_GameStatus.GetPassLevel(106), 0);
}

TEST_F(MainBookTest, ContinuingAfterTheTenthCityStaysOnIt) {
    g_GameStatus.SetCityInfo(2, 210);
    g_GameStatus.SetCurGameInfo(20, 5);
    const int level = g_GameStatus.GetCurGameLevel();
    CMainBook::ContinueAfterRound();
    EXPECT_EQ(g_GameStatus.GetCityID(), 210);
    EXPECT_EQ(g_GameStatus.GetPassLevel(210), level);

    g_GameStatus.SetCityInfo(0, 5);  // no province: nothing happens
    EXPECT_FALSE(CMainBook::ContinueAfterRound());
    EXPECT_EQ(g_GameStatus.GetCityID(), 5);
}

}  // namespace
