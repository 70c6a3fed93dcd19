#pragma once
// The dictionary's list: one box per kept word with its delete button, and
// one detail box (reading and explanation) under the word touched last.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace eng {
class Label;
class Menu;
class MenuItem;
class MenuItemLabel;
class Sprite;
}  // namespace eng

// What the dictionary gives its list: where the list is seen, and the word
// count it draws on top.
class CMainBookSelectOwner {
public:
    virtual ~CMainBookSelectOwner() = default;
    virtual void UpdateWorldCount(int n) = 0;
    // Where the list is seen through the cover, in window pixels.
    virtual eng::Rect GetListWindow() const = 0;
};

struct tagWordCell {
    char szKey[300];          // the key as stored in the library (GBK)
    eng::Sprite* pBox;        // the row's box
    eng::MenuItem* pKeyItem;  // the key word
    eng::MenuItem* pDelBtn;   // the row's delete button
    int nKeyTag;              // row number at creation + 1
    int nDelTag;              // row number at creation + 2001
    std::string strKey;       // the key as drawn (UTF-8), for a label made again
    bool bInView;             // the row lies in the list window and is drawn
};

class CMainBookSelect : public eng::Layer {
public:
    enum {
        kTagKeyFirst = 1,
        kTagKeyLast = 1000,
        kTagMenu = 1001,
        kTagDelFirst = 2001,
        kTagDelLast = 3000,
        kTagBoxFirst = 3001,
        kTagDetailRead = 4001,
        kTagDetailNote = 4002,
    };
    enum { kZDetailBox = 0, kZBox = 10, kZKey = 11, kZDel = 13, kZMenu = 15, kZDetail = 20 };
    static constexpr float kKeyFontSize = 20.0f;
    static constexpr float kDetailFontSize = 20.0f;

    static eng::Ref<CMainBookSelect> create();
    const char* gameClassName() const override { return "CMainBookSelect"; }

    void onEnter() override;
    void onExit() override;
    void backCallback(eng::Node* sender);

    // Library entry index: its key into `key` (300 bytes) and as UTF-8 into `text`.
    bool GetKeyWord(std::string& text, char* key, int index);
    eng::Size GetLayerSize() const;
    void UpdateDisplay();
    // Shows the rows that lie in the owner's list window and hides the rest,
    // so only those are drawn; a row leaving it lets its text picture go.
    // Runs after every layout and every scroll.
    void UpdateVisibleRows();

    int GetSelect() const { return m_nSelect; }
    int GetWordCount() const { return m_nWordCount; }
    const std::vector<tagWordCell>& GetWordCells() const { return m_vecWordCell; }
    // The open word's reading (tag 4001) or explanation (4002), none when closed.
    eng::Label* GetDetailLabel(int tag) const;

    CMainBookSelectOwner* m_pMainBook = nullptr;  // the dictionary it belongs to, not owned

protected:
    CMainBookSelect();

private:
    void OnKeyTouched(int row);
    void OnDelTouched(int row);
    void RemoveDetailLabels();
    eng::Ref<eng::Label> CreateKeyLabel(const std::string& text, bool seen) const;

    eng::Size m_sizeBox;
    eng::Size m_sizeDetail;
    int m_nSelect = -1;
    int m_nUpdateFrom = 0;
    int m_nWordCount = 0;
    eng::Sprite* m_pDetailBox = nullptr;
    std::vector<tagWordCell> m_vecWordCell;
    eng::Menu* m_pWordMenu = nullptr;
    // Held, never looked up by tag: with more than 1,000 rows the boxes'
    // tags 3001 + i reach 4001 and 4002.
    eng::Label* m_pDetailRead = nullptr;
    eng::Label* m_pDetailNote = nullptr;
    eng::Size m_sizeKeyLabel;  // unscaled: from the key's x to the delete button
    float m_sizeKeyHalf = 0;   // unscaled: half the row box, the narrowest key label
};
