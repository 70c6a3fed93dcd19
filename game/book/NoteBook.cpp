/*
 * Shows a round's words in a notebook: a strip of words that drags move one step at a time, a
 * panel with the current word's key, reading and explanation, and buttons to keep the word, go
 * back or open the dictionary. The words live in the static m_NoteInfo, which SetNoteInfo has to
 * fill before the scene enters, because onEnter hands them to the strip. A drag changes
 * m_nCurIndex at once, but the panel follows only when the move ends in BackBookId. While the help
 * layer is shown, drags and buttons do nothing.
 */
#include "book/NoteBook.h"

#include <cstring>
#include <string>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "book/NoteBookHelp.h"
#include "book/NoteCell.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/touch/Touch.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

// Static, so the words outlast the layer and are still there when the player comes back from the
// dictionary.
tagNoteInfo CNoteBook::m_NoteInfo = {};

namespace {
// A GBK field of a record as UTF-8; a field full to its last byte stops there.
std::string FieldText(const char* field, size_t size) {
    std::string s(field, strnlen(field, size));
    GBKToUTF8(s, "gb18030", "utf-8");
    return s;
}
}  // namespace

eng::Ref<CNoteBook> CNoteBook::create() { return eng::Ref<CNoteBook>(new CNoteBook()); }

eng::Ref<eng::Scene> CNoteBook::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

void CNoteBook::SetNoteInfo(const tagNoteInfo& info) { m_NoteInfo = info; }

// Copies as many records as TagDictionary holds, so the caller's array must be at least that long.
// Null keeps the words already set.
void CNoteBook::SetNoteInfo(const tagReadBase* questions) {
    if (!questions) return;
    std::memcpy(m_NoteInfo.TagDictionary, questions, sizeof m_NoteInfo.TagDictionary);
}

CNoteBook::CNoteBook() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void CNoteBook::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    m_nCurIndex = kFirstIndex;
    m_bMoving = false;
    m_bHelpShow = false;
    m_pMoveAction = nullptr;

    addChild(CreateScaledSprite("ImgNoteBookLight1.png", {win.width * 0.50f, win.height * 0.3354f}), kZLight);
    addChild(CreateScaledSprite("ImgBookBKTop.png", {win.width * 0.50f, win.height * 0.7148f}), kZPage);
    addChild(CreateScaledSprite("ImgBookBKBottom.png", {win.width * 0.50f, win.height * 0.1202f}), kZPage);
    addChild(CreateScaledSprite("ImgNoteBookLight2.png", {win.width * 0.50f, win.height * 0.3354f}), kZArt);
    addChild(CreateScaledSprite("ImgBookTitle.png", {win.width * 0.50f, win.height * 0.924f}), kZArt);
    eng::Ref<eng::Sprite> panel = CreateScaledSprite("ImgNoteBookLabel.png", {win.width * 0.50f, win.height * 0.63f});
    // SetCurLabel lays the text out inside this box, so it is taken before the first call below.
    m_rcLabel = panel->boundingBox();
    addChild(panel, kZArt);

    eng::Ref<CNoteCell> cell = CNoteCell::create();
    cell->setTagDictionary(m_NoteInfo.TagDictionary);
    m_dMoveWidth = cell->getMoveWidth();
    // Index i rests at 0.335 of the height plus i move widths, the same step onTouchMoved adds or
    // takes away. With a width of 50, index 2 rests 100 above the base and index 3 at 150.
    cell->setPosition(win.width * 0.40f, static_cast<float>(win.height * 0.335f + static_cast<double>(kFirstIndex) * m_dMoveWidth));
    m_pNoteCell = cell.get();
    addChild(cell, kZCell, kTagNoteCell);

    SetCurLabel(m_nCurIndex);

    eng::Ref<eng::Sprite> kuang = CreateScaledSprite("ImgBookKuang.png", {win.width * 0.50f, win.height * 0.122f});
    kuang->runAction(eng::RepeatForever::create(eng::RotateBy::create(kKuangTurnSeconds, 360)));
    addChild(kuang, kZArt);

    eng::Ref<eng::Sprite> saved = CreateScaledSprite("ImgSave.png", {win.width * 0.50f, win.height * 0.50f});
    saved->setVisible(false);
    addChild(saved, kZSaveOK, kTagSaveOK);

    static const tagButtonDef kButtons[] = {
        {kTagNote, "BtnBookNote1.png", "BtnBookNote2.png", 0.50f, 0.10f},
        {kTagReturn, "BtnBookReturn1.png", "BtnBookReturn2.png", 0.10f, 0.90f},
        {kTagDictionary, "BtnBookcidian.png", "BtnBookcidian2.png", 0.90f, 0.90f},
    };
    eng::Ref<eng::Menu> menu = BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); });
    m_pMenu = menu.get();
    addChild(menu, kZMenu);

    // The in-memory copy: the page's own tick changes both.
    if (g_GlobalGameUnits.bNoteHelp) {
        eng::Ref<CNoteBookHelp> help = eng::makeRef<CNoteBookHelp>();
        help->setPosition(0, 0);
        help->m_pNoteBook = this;
        addChild(help, kZHelp, kTagHelp);
        // Needs m_pMenu, set above; without it only the flag would change and the menu would stay
        // enabled.
        SetHelpShow(true);
    }
}

void CNoteBook::onExit() {
    // The player may leave while the saved picture is still showing and its timer is pending.
    unschedule(&CNoteBook::OnShowSaveOKTime);
    GlobalGameRecord.ClearWordFromLibrary();
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

// The old labels go before the range check, so an index out of range leaves the panel empty. A
// negative value becomes a huge unsigned one and is caught by the same check.
void CNoteBook::SetCurLabel(unsigned index) {
    removeChildByTag(kTagLabelKey);
    removeChildByTag(kTagLabelRead);
    removeChildByTag(kTagLabelNote);
    if (index >= kWordCount) return;
    const eng::Size sc = GlobalUtil::getScaleValue();
    const tagReadBase& q = m_NoteInfo.TagDictionary[index];
    // All measures are unscaled; the label's scale and the position below apply the screen
    // factors. The top counts down from the panel's upper edge: the key's box covers 30 to 85, and
    // the reading starts at 86.
    struct Line {
        int tag;
        std::string text;
        float size, width, boxHeight, top;
    };
    // 400 wide the box ends 10 short of the panel's edge: the reading and
    // the explanation, which wrap, leave room for a closing mark hanging
    // past a full line; a key fits one line.
    const Line lines[] = {
        {kTagLabelKey, FieldText(q.qkey, sizeof q.qkey), 25, 400, 55, 30},
        {kTagLabelRead, "拼音:" + FieldText(q.answerRead, sizeof q.answerRead), 20, 400 - 20, 55, 86},
        {kTagLabelNote, "解释:" + FieldText(q.note, sizeof q.note), 20, 400 - 20, 140, 140},
    };
    const float x = m_rcLabel.minX() + 30 * sc.width;
    for (const Line& l : lines) {
        eng::Ref<eng::Label> label = eng::Label::create(l.text, "Marker Felt", l.size, eng::Size(l.width, l.boxHeight),
                                                        eng::HAlign::Left, eng::VAlign::Top);
        label->setColor({0, 0, 0});
        label->setScale(sc.width, sc.height);
        label->setAnchorPoint({0, 1});
        label->setPosition(x, m_rcLabel.maxY() - l.top * sc.height);
        addChild(label, kZLabel, l.tag);
    }
}

void CNoteBook::SetHelpShow(bool show) {
    m_bHelpShow = show;
    if (m_pMenu) m_pMenu->setEnabled(!show);
}

// Runs as the last step of the move, so until then the panel still shows the previous word.
// Clearing m_bMoving lets the next drag step through.
void CNoteBook::BackBookId(eng::Node*) {
    m_bMoving = false;
    m_pMoveAction = nullptr;
    SetCurLabel(m_nCurIndex);
}

void CNoteBook::OnShowSaveOKTime(float) {
    // Stops its own timer first, so that one save hides the picture once.
    unschedule(&CNoteBook::OnShowSaveOKTime);
    eng::Node* saved = getChildByTag(kTagSaveOK);
    if (saved && saved->isVisible()) saved->setVisible(false);
}

bool CNoteBook::onTouchBegan(eng::Touch*) { return true; }

// Only the direction of the drag counts, not its length: each accepted touch move is one word, and
// further ones are ignored until the strip has come to rest. With five words, index 3 still steps
// up to 4, while 4 takes only downward drags. Waiting for rest also keeps the target exact, as it
// is worked out from the strip's current position.
void CNoteBook::onTouchMoved(eng::Touch* touch) {
    if (!touch || m_bMoving || m_bHelpShow || !m_pNoteCell) return;
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    eng::Vec2 target = m_pNoteCell->getPosition();
    if (dy > 0 && m_nCurIndex <= kWordCount - 2) {
        ++m_nCurIndex;
        target.y += static_cast<float>(m_dMoveWidth);
    } else if (dy < 0 && m_nCurIndex >= 1) {
        --m_nCurIndex;
        target.y -= static_cast<float>(m_dMoveWidth);
    } else {
        return;
    }
    m_pMoveAction = m_pNoteCell->runAction(eng::Sequence::create(
        eng::MoveTo::create(kMoveSeconds, target), eng::CallFuncN::create([this](eng::Node* n) { BackBookId(n); })));
    m_bMoving = true;
}

// Lifting the finger hides the saved picture ahead of its timer, which is why the timer checks
// whether it is still visible.
void CNoteBook::onTouchEnded(eng::Touch*) {
    if (eng::Node* saved = getChildByTag(kTagSaveOK)) saved->setVisible(false);
}

void CNoteBook::KeepCurrentWord() {
    // With no words in memory the stored library is loaded first, so that the new word joins the
    // kept ones before the save.
    if (GlobalGameRecord.GetCountFromLibrary() < 1) GlobalGameRecord.LoadWordLibrary();
    if (m_nCurIndex < 0 || m_nCurIndex >= kWordCount) return;
    const tagGlobalReadBase word = m_NoteInfo.TagDictionary[m_nCurIndex];
    GlobalGameRecord.AddWordToLibrary(word);
    GlobalGameRecord.SaveWordLibrary();
    if (eng::Node* saved = getChildByTag(kTagSaveOK)) saved->setVisible(true);
    schedule(&CNoteBook::OnShowSaveOKTime, kSaveOKSeconds);
}

void CNoteBook::GoBack() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoBackToResultOfCity();
}

void CNoteBook::keyBackClicked() { GoBack(); }

void CNoteBook::backCallback(eng::Node* sender) {
    // Backs up the disabled menu: with the help open, no button acts even if its callback is
    // reached.
    if (!sender || m_bHelpShow) return;
    switch (sender->getTag()) {
        case kTagNote:
            CGameStatus::PlayBtnSound();
            KeepCurrentWord();
            break;
        case kTagReturn:
            GoBack();
            break;
        case kTagDictionary:
            CGameStatus::PlayBtnSound();
            // The 1 equals CMainBook::kCallFromNoteBook, the value with which the dictionary's
            // return button leads back here.
            SceneFlow::GoMainBook(1);
            break;
        default:
            break;
    }
}
