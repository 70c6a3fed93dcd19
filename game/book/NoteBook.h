#pragma once
// The notebook: the key words of the round just played on a small wheel,
// the reading and explanation of the middle one, and a button that keeps
// that word in the player's word library.
#include "book/NoteBookHelp.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "questions/ReadBase.h"

namespace eng {
class Action;
class Menu;
}  // namespace eng
class CNoteCell;

// The five questions of a round, in the order they were asked.
struct tagNoteInfo {
    tagReadBase TagDictionary[5];
};

class CNoteBook : public eng::Layer, public CNoteBookHelpOwner {
public:
    enum {
        kTagReturn = 2,
        kTagNote = 3,
        kTagLabelKey = 8,
        kTagLabelRead = 9,
        kTagLabelNote = 10,
        kTagNoteCell = 11,
        kTagSaveOK = 12,
        kTagHelp = 13,
        kTagDictionary = 14,
    };
    enum { kZLight = 0, kZCell = 1, kZPage = 2, kZArt = 3, kZLabel = 4, kZMenu = 4, kZHelp = 5, kZSaveOK = 10 };
    enum { kWordCount = 5, kFirstIndex = 2 };
    static constexpr float kMoveSeconds = 0.7f;
    static constexpr float kSaveOKSeconds = 1.0f;
    static constexpr float kKuangTurnSeconds = 3.0f;
    static constexpr const char* kAtlas = "ImgNoteBook/ImgNoteBook.plist";

    static eng::Ref<CNoteBook> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CNoteBook"; }

    // Copies the five records the notebook shows from now on.
    static void SetNoteInfo(const tagNoteInfo& info);
    // The same from the round's array of five; null keeps the words shown last
    // (the way back from the dictionary).
    static void SetNoteInfo(const tagReadBase* questions);
    static const tagNoteInfo& GetNoteInfo() { return m_NoteInfo; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    void SetCurLabel(unsigned index);
    void BackBookId(eng::Node* node);
    void OnShowSaveOKTime(float dt);

    // The help page lies over the buttons: while it shows, the notebook's own
    // menu stands aside so the page's close and tick are reachable.
    void SetHelpShow(bool show) override;
    bool IsHelpShown() const { return m_bHelpShow; }
    bool IsMoving() const { return m_bMoving; }
    int GetCurIndex() const { return m_nCurIndex; }

protected:
    CNoteBook();

private:
    void KeepCurrentWord();
    void GoBack();

    static tagNoteInfo m_NoteInfo;

    CNoteCell* m_pNoteCell = nullptr;
    double m_dMoveWidth = 0;
    int m_nCurIndex = kFirstIndex;
    eng::Action* m_pMoveAction = nullptr;
    bool m_bMoving = false;
    bool m_bHelpShow = false;
    eng::Rect m_rcLabel;
    eng::Menu* m_pMenu = nullptr;
};
