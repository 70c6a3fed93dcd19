/*
 * Runs the dictionary screen: cover art, the word list scrolling beneath it, a word count and two
 * buttons. On entry the word library is loaded first, since its count decides between adding the
 * list layer and showing the no-word picture with a count of 0. The list calls back into this
 * layer for the count and its visible window, while drags here move the list and make it refresh
 * its rows. The static m_nCallObj decides where both buttons lead.
 */
#include "book/MainBook.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "book/MainBookSelect.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/touch/Touch.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

int CMainBook::m_nCallObj = CMainBook::kCallFromTitle;

eng::Ref<CMainBook> CMainBook::create() { return eng::Ref<CMainBook>(new CMainBook()); }

eng::Ref<eng::Scene> CMainBook::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CMainBook::CMainBook() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void CMainBook::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    m_pSelect = nullptr;

    addChild(CreateScaledImage("ImgCommon/DefaultBack.png", {win.width * 0.50f, win.height * 0.50f}), kZBack);

    struct Art {
        const char* frame;
        float y;
        int z;
    };
    const Art art[] = {
        {"MainBookConver.png", 0.50f, kZCover},
        {"MainBookTitle.png", 0.93f, kZCover},
        {"MainBookWa.png", 0.97f, kZArt},
    };
    for (const Art& a : art) addChild(CreateScaledSprite(a.frame, {win.width * 0.50f, win.height * a.y}), a.z);

    eng::Ref<eng::Sprite> noWord = CreateScaledSprite("MainBookNoWord.png", {win.width * 0.50f, win.height * 0.445f});
    noWord->setVisible(false);
    // The picture stays a child even when hidden, because the list is measured by it: its box is
    // what GetListWindow returns and its height sets the scroll limit. The list asks for the
    // window as it enters, so this comes first.
    m_sizeNoWord = GlobalUtil::getScaleSize(noWord.get());
    m_pNoWord = noWord.get();
    addChild(noWord, kZNoWord);

    GlobalGameRecord.LoadWordLibrary();
    if (GlobalGameRecord.GetCountFromLibrary() >= 1) {
        eng::Ref<CMainBookSelect> select = CMainBookSelect::create();
        select->m_pMainBook = this;  // before it enters: it draws the count on us
        select->setPosition(0, 0);
        m_pSelect = select.get();
        addChild(select, kZSelect, kTagSelect);
    } else {
        m_pNoWord->setVisible(true);
        UpdateWorldCount(0);
    }

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "MainBookReturn1.png", "MainBookReturn2.png", 0.10f, 0.90f},
        {kTagGame, "MainBookGame1.png", "MainBookGame2.png", 0.50f, 0.08f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);
}

void CMainBook::onExit() {
    GlobalGameRecord.ClearWordFromLibrary();
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CMainBook::UpdateWorldCount(int n) {
    const eng::Size win = eng::Director::instance().getWinSize();
    DrawNumber(this, n, {win.width * 0.65f, win.height * 0.767f}, kCountPrefix, kZCount, kTagCount, kCountDigits, 0,
               5);
}

// Until onEnter has made the picture there is no window; the list takes an empty rectangle to mean
// that every row is in sight.
eng::Rect CMainBook::GetListWindow() const {
    if (!m_pNoWord) return {};
    return m_pNoWord->worldBoundingBox();
}

bool CMainBook::onTouchBegan(eng::Touch*) { return true; }

// The upper limit is the list's height, an open detail box included, less the window's height. A
// step that would reach a limit is dropped whole, not shortened: with 600 of rows and a window of
// 400, y 190 takes a step of 8 but not one of 15. A list shorter than the window has a negative
// limit and stays put.
void CMainBook::onTouchMoved(eng::Touch* touch) {
    if (!touch || !m_pSelect || GlobalGameRecord.GetCountFromLibrary() < 1) return;
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    const float y = m_pSelect->getPositionY();
    if (dy > 0) {
        if (y + dy < m_pSelect->GetLayerSize().height - m_sizeNoWord.height) m_pSelect->setPositionY(y + dy);
    } else if (dy < 0) {
        if (y + dy > 0) m_pSelect->setPositionY(y + dy);
    }
    if (m_pSelect->getPositionY() != y) m_pSelect->UpdateVisibleRows();
}

void CMainBook::GoBack() {
    CGameStatus::PlayBtnSound();
    if (m_nCallObj == kCallFromNoteBook)
        SceneFlow::GoNoteBook(nullptr);  // the notebook keeps the five words it showed
    else
        SceneFlow::GoTitle();
}

// City ids end at 100 * type + 10, so type 2 ends at 210: from 205 this moves on to 206, from 210
// it goes to the province's result.
bool CMainBook::ContinueAfterRound() {
    const int type = g_GameStatus.GetCityType();
    if (type < 1 || type > 3) return false;
    const int last = 100 * type + 10;
    const int id = g_GameStatus.GetCityID();
    // Has to precede SetCityID: this level belongs to the city being left, the 0 set below to the
    // next one.
    g_GameStatus.SetPassLevel(g_GameStatus.GetCurGameLevel());
    if (id < last) {
        g_GameStatus.SetCityID(id + 1);
        g_GameStatus.SetPassLevel(0);  // opens the next city; a higher level stays
        return SceneFlow::GoMapOfCity(false, true);
    }
    return SceneFlow::GoResultOfProvice(true);
}

void CMainBook::Play() {
    CGameStatus::PlayBtnSound();
    if (m_nCallObj == kCallFromNoteBook)
        ContinueAfterRound();
    else
        SceneFlow::GoCharacterOrProvince();
}

void CMainBook::keyBackClicked() { GoBack(); }

void CMainBook::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagReturn:
            GoBack();
            break;
        case kTagGame:
            Play();
            break;
        default:
            break;
    }
}
