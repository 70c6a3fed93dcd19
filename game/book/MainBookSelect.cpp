#include "book/MainBookSelect.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/GlobalUtil.h"
#include "engine/label/Label.h"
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

    eng::Ref<eng::Sprite> detail = eng::Sprite::createWithSpriteFrameName("MainBookBox2.png");
    GlobalUtil::setScale(detail.get());
    detail->setAnchorPoint({0, 1});
    detail->setVisible(false);
    m_sizeDetail = GlobalUtil::getScaleSize(detail.get());
    m_pDetailBox = detail.get();
    addChild(detail, kZDetailBox);

    eng::Ref<eng::Menu> menu = CWordMenu::create(m_pMainBook ? m_pMainBook->GetListWindow() : eng::Rect());
    m_vecWordCell.clear();
    const float rowH = m_sizeBox.height;
    for (int i = 0; i < m_nWordCount; ++i) {
        tagWordCell cell{};
        std::string text;
        GetKeyWord(text, cell.szKey, i);

        eng::Ref<eng::Sprite> box = eng::Sprite::createWithSpriteFrameName("MainBookBox1.png");
        GlobalUtil::setScale(box.get());
        box->setAnchorPoint({0, 1});
        box->setPosition(win.width * 0.041f, win.height * 0.728f - i * rowH);
        cell.pBox = box.get();
        addChild(box, kZBox, kTagBoxFirst + i);

        eng::Ref<eng::Label> label =
            eng::Label::create(text, "Marker Felt", kKeyFontSize, eng::Size(boxDesign.width / 2, boxDesign.height),
                               eng::HAlign::Left, eng::VAlign::Top);
        label->setColor({0, 0, 0});
        eng::Ref<eng::MenuItemLabel> key = eng::MenuItemLabel::create(label, cb);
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

        m_vecWordCell.push_back(cell);
    }
    menu->setPosition(0, 0);
    m_pWordMenu = menu.get();
    addChild(menu, kZMenu, kTagMenu);
    m_nSelect = -1;
    m_nUpdateFrom = 0;
    if (m_pMainBook) m_pMainBook->UpdateWorldCount(m_nWordCount);
}

void CMainBookSelect::onExit() {
    m_vecWordCell.clear();
    eng::Layer::onExit();
}

void CMainBookSelect::backCallback(eng::Node* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    if (tag >= kTagKeyFirst && tag <= kTagKeyLast)
        OnKeyTouched(tag);
    else if (tag >= kTagDelFirst && tag <= kTagDelLast && m_nWordCount > 0)
        OnDelTouched(tag);
}

void CMainBookSelect::OnKeyTouched(int tag) {
    auto it = std::find_if(m_vecWordCell.begin(), m_vecWordCell.end(),
                           [tag](const tagWordCell& c) { return c.nKeyTag == tag; });
    if (it == m_vecWordCell.end()) {
        UpdateDisplay();
        return;
    }
    const int b = static_cast<int>(it - m_vecWordCell.begin());
    if (b == m_nSelect) return;  // an open box stays open
    m_nUpdateFrom = b < m_nSelect ? b : std::max(m_nSelect, 0);
    m_nSelect = b;
    UpdateDisplay();
}

void CMainBookSelect::OnDelTouched(int tag) {
    auto it = std::find_if(m_vecWordCell.begin(), m_vecWordCell.end(),
                           [tag](const tagWordCell& c) { return c.nDelTag == tag; });
    if (it == m_vecWordCell.end()) {
        UpdateDisplay();
        return;
    }
    const int d = static_cast<int>(it - m_vecWordCell.begin());
    if (d == m_nSelect)
        m_nSelect = -1;
    else if (d < m_nSelect)
        --m_nSelect;
    m_nUpdateFrom = std::max(d - 1, 0);
    GlobalGameRecord.RemoveWordFromLibrary(it->szKey);
    GlobalGameRecord.SaveWordLibrary();
    if (it->pBox) it->pBox->setVisible(false);
    if (it->pKeyItem) it->pKeyItem->setVisible(false);
    if (it->pDelBtn) it->pDelBtn->setVisible(false);
    m_vecWordCell.erase(it);
    UpdateDisplay();
}

void CMainBookSelect::UpdateDisplay() {
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    GlobalGameRecord.LoadWordLibrary();
    m_nWordCount = GlobalGameRecord.GetCountFromLibrary();
    const float rowH = m_sizeBox.height;

    float extra = 0;
    if (m_nSelect < 0) {
        removeChildByTag(kTagDetailRead);
        removeChildByTag(kTagDetailNote);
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
        removeChildByTag(kTagDetailRead);
        removeChildByTag(kTagDetailNote);
        tagGlobalReadBase entry{};
        GlobalGameRecord.GetWordFromLibrary(entry, static_cast<unsigned>(i));
        struct Line {
            int tag;
            std::string text;
            float y;
            float boxHeight;
        };
        // The labels start 0.059 w inside the box; as wide as the box they would
        // run off the window, and the explanation gets the lower half of the box
        // so a long one wraps inside it instead of losing its first and last lines.
        const float labelWidth = m_sizeDetail.width - 2 * win.width * (0.10f - 0.041f);
        const Line lines[] = {
            {kTagDetailRead, "读音:" + FieldText(entry.answerRead, sizeof entry.answerRead),
             win.height * 0.72f - (i + 1) * rowH, rowH * 0.5f},
            {kTagDetailNote, "解释:" + FieldText(entry.note, sizeof entry.note),
             win.height * 0.73f - (i + 1) * rowH - 0.5f * m_sizeDetail.height,
             std::max(rowH * 0.5f, 0.5f * m_sizeDetail.height)},
        };
        for (const Line& l : lines) {
            eng::Ref<eng::Label> label =
                eng::Label::create(l.text, "Marker Felt", kDetailFontSize * sc.width,
                                   eng::Size(labelWidth, l.boxHeight), eng::HAlign::Left, eng::VAlign::Center);
            label->setColor({0, 0, 0});
            label->setAnchorPoint({0, 1});
            label->setPosition(win.width * 0.10f, l.y);
            addChild(label, kZDetail, l.tag);
        }
    }
    if (m_pMainBook) m_pMainBook->UpdateWorldCount(m_nWordCount);
}
