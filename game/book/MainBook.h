#pragma once
// The dictionary: every word the player kept, as a scrolling list, the number
// of words at the top, and a way into the game.
#include "book/MainBookSelect.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class Sprite;
}

class CMainBook : public eng::Layer, public CMainBookSelectOwner {
public:
    enum { kTagSelect = 0, kTagReturn = 2, kTagGame = 3, kTagCount = 1000 };
    enum { kCountDigits = 10 };
    enum { kZBack = 0, kZNoWord = 0, kZSelect = 0, kZCover = 1, kZArt = 2, kZMenu = 3, kZCount = 5 };
    enum { kCallFromTitle = 0, kCallFromNoteBook = 1 };
    static constexpr const char* kAtlas = "ImgMainBook/ImgMainBook.plist";
    static constexpr const char* kCountPrefix = "MainBookNum";

    // Who opened the dictionary: 0 the title, 1 the notebook.
    static int m_nCallObj;

    static eng::Ref<CMainBook> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CMainBook"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;

    void UpdateWorldCount(int n) override;
    eng::Rect GetListWindow() const override;
    CMainBookSelect* GetSelect() const { return m_pSelect; }
    eng::Size GetNoWordSize() const { return m_sizeNoWord; }

    // The city result's continue: the next city on the map, or after a
    // province's tenth city its result. False when no province is being played.
    static bool ContinueAfterRound();

protected:
    CMainBook();

private:
    void GoBack();
    void Play();

    CMainBookSelect* m_pSelect = nullptr;
    eng::Sprite* m_pNoWord = nullptr;
    eng::Size m_sizeNoWord;
};
