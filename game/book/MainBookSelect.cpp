#include "book/MainBookSelect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/GlobalUtil.h"
#include "engine/label/Label.h"
#include "engine/render/TextRenderer.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/touch/Touch.h"
#include "state/GameRecord.h"

namespace {
// The rows lie under the cover outside its window but their items would
// still take taps there, ahead of the dictionary's own return and play
// buttons (the list's menu is registered first). Only what is seen presses.
class CWordMenu : public eng::Menu {
public:
    static eng::Ref<CWordMenu> create(eng::Rect window) {
        eng::Ref<CWordMenu> m(new CWordMenu());
        m->m_rcWindow = window;
        return m;
    }
    bool onTouchBegan(eng::Touch* touch) override {
        if (touch && m_rcWindow.size.width > 0 && !m_rcWindow.contains(touch->getLocation())) return false;
        return eng::Menu::onTouchBegan(touch);
    }

private:
    eng::Rect m_rcWindow;
};

// What the rows and the detail box write with.
const char* const kFont = "Marker Felt";
// A key's label may run from the key's x (0.10 w) to just before the delete
// button (0.80 w): half the row box, as first laid out, put the longer
// sayings on two lines and the second on the row's lower border.
constexpr float kKeyToDelete = 0.80f - 0.10f;
constexpr float kKeyGap = 8.0f;

std::string FieldText(const char* field, size_t size) {
    std::string s(field, strnlen(field, size));
    GBKToUTF8(s, "gb18030", "utf-8");
    return s;
}
}  // namespace

eng::Ref<CMainBookSelect> CMainBookSelect::create() { return eng::Ref<CMainBookSelect>(new CMainBookSelect()); }

CMainBookSelect::CMainBookSelect() = default;

bool CMainBookSelect::GetKeyWord(std::string& text, char* key, int index) {
    if (index < 0 || !key) return false;
    tagGlobalReadBase entry{};
    if (!GlobalGameRecord.GetWordFromLibrary(entry, static_cast<unsigned>(index))) return false;
    std::memcpy(key, entry.qkey, sizeof entry.qkey);
    key[sizeof entry.qkey - 1] = '\0';
    text = FieldText(entry.qkey, sizeof entry.qkey);
    return true;
}

eng::Size CMainBookSelect::GetLayerSize() const {
    float h = m_nWordCount * m_sizeBox.height;
    if (m_nSelect >= 0) h += m_sizeDetail.height;
    return {m_sizeBox.width, h};
}

eng::Label* CMainBookSelect::GetDetailLabel(int tag) const {
    if (tag == kTagDetailRead) return m_pDetailRead;
    if (tag == kTagDetailNote) return m_pDetailNote;
    return nullptr;
}

eng::Ref<eng::Label> CMainBookSelect::CreateKeyLabel(const std::string& text, bool seen) const {
    // Half the row box, as wide as a longer key needs up to the delete
    // button: the label is the key's touch area, and the rest of the row
    // stays free for dragging the list. Out of sight nothing is measured.
    float width = m_sizeKeyHalf;
    if (seen) {
        eng::TextStyle style;
        style.font = kFont;
        style.size = kKeyFontSize;
        width = std::clamp(eng::measureText(text, style).width, m_sizeKeyHalf, m_sizeKeyLabel.width);
    }
    eng::Ref<eng::Label> label = eng::Label::create(text, kFont, kKeyFontSize, {width, m_sizeKeyLabel.height},
                                                    eng::HAlign::Left, eng::VAlign::Top);
    label->setColor({0, 0, 0});
    return label;
}

void CMainBookSelect::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    auto cb = [this](eng::Node* sender) { backCallback(sender); };

    m_nWordCount = GlobalGameRecord.GetCountFromLibrary();
    if (m_pMainBook) m_pMainBook->UpdateWorldCount(m_nWordCount);

    eng::Ref<eng::Sprite> probe = eng::Sprite::createWithSpriteFrameName("MainBookBox1.png");
    const eng::Size boxDesign = probe->getContentSize();
    m_sizeBox = {boxDesign.width * sc.width, boxDesign.height * sc.height};
    // The key item is scaled by the horizontal factor: its label in design pixels.
    m_sizeKeyLabel = {win.width * kKeyToDelete / (sc.width > 0 ? sc.width : 1) - kKeyGap, boxDesign.height};
    m_sizeKeyHalf = std::min(boxDesign.width / 2, m_sizeKeyLabel.width);

    eng::Ref<eng::Sprite> detail = eng::Sprite::createWithSpriteFrameName("MainBookBox2.png");
    GlobalUtil::setScale(detail.get());
    detail->setAnchorPoint({0, 1});
    detail->setVisible(false);
    m_sizeDetail = GlobalUtil::getScaleSize(detail.get());
    m_pDetailBox = detail.get();
    addChild(detail, kZDetailBox);
    m_pDetailRead = m_pDetailNote = nullptr;

    eng::Ref<eng::Menu> menu = CWordMenu::create(m_pMainBook ? m_pMainBook->GetListWindow() : eng::Rect());
    m_vecWordCell.clear();
    m_vecWordCell.reserve(static_cast<size_t>(std::max(m_nWordCount, 0)));
    const float rowH = m_sizeBox.height;
    for (int i = 0; i < m_nWordCount; ++i) {
        tagWordCell cell{};
        GetKeyWord(cell.strKey, cell.szKey, i);

        eng::Ref<eng::Sprite> box = eng::Sprite::createWithSpriteFrameName("MainBookBox1.png");
        GlobalUtil::setScale(box.get());
        box->setAnchorPoint({0, 1});
        box->setPosition(win.width * 0.041f, win.height * 0.728f - i * rowH);
        cell.pBox = box.get();
        addChild(box, kZBox, kTagBoxFirst + i);

        // Hidden until it is seen (UpdateVisibleRows): only then measured and drawn.
        eng::Ref<eng::MenuItemLabel> key = eng::MenuItemLabel::create(CreateKeyLabel(cell.strKey, false), cb);
        key->setScale(sc.width);
        key->setAnchorPoint({0, 1});
        key->setPosition(win.width * 0.10f, win.height * 0.71f - i * rowH);
        key->setTag(kTagKeyFirst + i);
        cell.pKeyItem = key.get();
        cell.nKeyTag = kTagKeyFirst + i;
        menu->addChild(key, kZKey);

        eng::Ref<eng::MenuItemImage> del =
            eng::MenuItemImage::createWithFrames("MainBookBtndel1.png", "MainBookBtndel2.png", "", cb);
        del->setScale(sc.width, sc.height);
        del->setAnchorPoint({0, 1});
        del->setPosition(win.width * 0.80f, win.height * 0.722f - i * rowH);
        del->setTag(kTagDelFirst + i);
        cell.pDelBtn = del.get();
        cell.nDelTag = kTagDelFirst + i;
        menu->addChild(del, kZDel);

        box->setVisible(false);
        key->setVisible(false);
        del->setVisible(false);
        cell.bInView = false;
        m_vecWordCell.push_back(std::move(cell));
    }
    menu->setPosition(0, 0);
    m_pWordMenu = menu.get();
    addChild(menu, kZMenu, kTagMenu);
    m_nSelect = -1;
    m_nUpdateFrom = 0;
    UpdateVisibleRows();
    if (m_pMainBook) m_pMainBook->UpdateWorldCount(m_nWordCount);
}

void CMainBookSelect::onExit() {
    m_vecWordCell.clear();
    m_pDetailRead = m_pDetailNote = nullptr;
    eng::Layer::onExit();
}

void CMainBookSelect::backCallback(eng::Node* sender) {
    if (!sender) return;
    // Rows are found by their items, not their tags: tags run into each
    // other's ranges past 1,000 rows, items cannot.
    for (size_t r = 0; r < m_vecWordCell.size(); ++r) {
        if (sender == m_vecWordCell[r].pKeyItem) return OnKeyTouched(static_cast<int>(r));
        if (sender == m_vecWordCell[r].pDelBtn) {
            if (m_nWordCount > 0) OnDelTouched(static_cast<int>(r));
            return;
        }
    }
    // An item of no row (one already deleted): its range says what it was.
    const int tag = sender->getTag();
    if ((tag >= kTagKeyFirst && tag <= kTagKeyLast) || (tag >= kTagDelFirst && tag <= kTagDelLast && m_nWordCount > 0))
        UpdateDisplay();
}

void CMainBookSelect::OnKeyTouched(int b) {
    if (b == m_nSelect) return;  // an open box stays open
    m_nUpdateFrom = b < m_nSelect ? b : std::max(m_nSelect, 0);
    m_nSelect = b;
    UpdateDisplay();
}

void CMainBookSelect::OnDelTouched(int d) {
    tagWordCell& cell = m_vecWordCell[static_cast<size_t>(d)];
    if (d == m_nSelect)
        m_nSelect = -1;
    else if (d < m_nSelect)
        --m_nSelect;
    m_nUpdateFrom = std::max(d - 1, 0);
    GlobalGameRecord.RemoveWordFromLibrary(cell.szKey);
    GlobalGameRecord.SaveWordLibrary();
    if (cell.pBox) cell.pBox->setVisible(false);
    if (cell.pKeyItem) cell.pKeyItem->setVisible(false);
    if (cell.pDelBtn) cell.pDelBtn->setVisible(false);
    m_vecWordCell.erase(m_vecWordCell.begin() + d);
    UpdateDisplay();
}

void CMainBookSelect::RemoveDetailLabels() {
    if (m_pDetailRead) removeChild(m_pDetailRead);
    if (m_pDetailNote) removeChild(m_pDetailNote);
    m_pDetailRead = m_pDetailNote = nullptr;
}

void CMainBookSelect::UpdateDisplay() {
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    GlobalGameRecord.LoadWordLibrary();
    m_nWordCount = GlobalGameRecord.GetCountFromLibrary();
    const float rowH = m_sizeBox.height;

    float extra = 0;
    if (m_nSelect < 0) {
        RemoveDetailLabels();
        if (m_pDetailBox) m_pDetailBox->setVisible(false);
    } else if (m_nSelect < m_nUpdateFrom) {
        extra = m_sizeDetail.height;  // the open box lies above the rows to move
    }

    // The rows and the file agree unless a save failed; lay out only rows
    // that exist in both.
    const int rows = std::min(m_nWordCount, static_cast<int>(m_vecWordCell.size()));
    for (int i = std::max(m_nUpdateFrom, 0); i < rows; ++i) {
        tagWordCell& cell = m_vecWordCell[i];
        const float top = win.height * 0.728f - i * rowH - extra;
        cell.pBox->setPosition(win.width * 0.041f, top);
        cell.pKeyItem->setPosition(win.width * 0.10f, win.height * 0.71f - i * rowH - extra);
        cell.pDelBtn->setPosition(win.width * 0.80f, win.height * 0.722f - i * rowH - extra);
        if (i != m_nSelect) continue;

        m_pDetailBox->setPosition(win.width * 0.041f, win.height * 0.728f - (i + 1) * rowH);
        m_pDetailBox->setVisible(true);
        extra = std::floor(m_sizeDetail.height);
        RemoveDetailLabels();
        tagGlobalReadBase entry{};
        GlobalGameRecord.GetWordFromLibrary(entry, static_cast<unsigned>(i));
        struct Line {
            int tag;
            std::string text;
            float y;
            float boxHeight;
            eng::Label** held;
        };
        // The labels start 0.059 w inside the box; as wide as the box they would
        // run off the window, and the explanation gets the lower half of the box
        // so a long one wraps inside it instead of losing its first and last lines.
        // The same margin on the right and one em more, for a closing mark
        // that hangs past a full line.
        const float labelWidth =
            m_sizeDetail.width - 2 * win.width * (0.10f - 0.041f) - kDetailFontSize * sc.width;
        const Line lines[] = {
            {kTagDetailRead, "读音:" + FieldText(entry.answerRead, sizeof entry.answerRead),
             win.height * 0.72f - (i + 1) * rowH, rowH * 0.5f, &m_pDetailRead},
            {kTagDetailNote, "解释:" + FieldText(entry.note, sizeof entry.note),
             win.height * 0.73f - (i + 1) * rowH - 0.5f * m_sizeDetail.height,
             std::max(rowH * 0.5f, 0.5f * m_sizeDetail.height), &m_pDetailNote},
        };
        for (const Line& l : lines) {
            eng::TextStyle style;
            style.font = kFont;
            style.size = kDetailFontSize * sc.width;
            style.box = eng::Size(labelWidth, 0);
            // Half a row holds one line; a saying's reading takes two, and a
            // box cut to half a row lost their tops and bottoms, tone marks
            // too. The box grows downwards to what the text needs.
            // Tone marks rise above a line's box: keep the slack one line has
            // in half a row.
            const float slack = std::max(0.0f, rowH * 0.5f - eng::measureText("x", style).height);
            const float height = std::max(l.boxHeight, eng::measureText(l.text, style).height + slack);
            eng::Ref<eng::Label> label = eng::Label::create(l.text, kFont, style.size, eng::Size(labelWidth, height),
                                                            eng::HAlign::Left, eng::VAlign::Center);
            label->setColor({0, 0, 0});
            label->setAnchorPoint({0, 1});
            label->setPosition(win.width * 0.10f, l.y);
            *l.held = label.get();
            addChild(label, kZDetail, l.tag);
        }
    }
    UpdateVisibleRows();
    if (m_pMainBook) m_pMainBook->UpdateWorldCount(m_nWordCount);
}

void CMainBookSelect::UpdateVisibleRows() {
    const eng::Rect window = m_pMainBook ? m_pMainBook->GetListWindow() : eng::Rect();
    const bool all = window.size.height <= 0;  // no window known: every row is seen
    const float y = getPositionY();
    const float rowH = m_sizeBox.height;
    for (tagWordCell& cell : m_vecWordCell) {
        // The row's box, and below it the lower part of the key's label.
        const float top = y + cell.pBox->getPositionY();
        const float bottom = std::min(top - rowH, y + cell.pKeyItem->getPositionY() - cell.pKeyItem->getScaleY() *
                                                                                     cell.pKeyItem->getContentSize().height);
        const bool seen = all || (bottom < window.maxY() && top > window.minY());
        if (seen == cell.bInView) continue;
        cell.bInView = seen;
        cell.pBox->setVisible(seen);
        cell.pKeyItem->setVisible(seen);
        cell.pDelBtn->setVisible(seen);
        // A label drawn once keeps its picture: a row coming into sight gets
        // a new one, and one leaving it an undrawn one, so only the rows in
        // view hold text pictures.
        static_cast<eng::MenuItemLabel*>(cell.pKeyItem)->setLabel(CreateKeyLabel(cell.strKey, seen));
    }
}
