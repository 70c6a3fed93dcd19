#include "book/MainBook.h"

#include "app/GlobalUtil.h"
#include "app/SceneFlow.h"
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
    const eng::Size sc = GlobalUtil::getScaleValue();
    m_pSelect = nullptr;

    eng::Ref<eng::Sprite> back = eng::Sprite::create("ImgCommon/DefaultBack.png");
    back->setPosition(win.width * 0.50f, win.height * 0.50f);
    GlobalUtil::setScale(back.get());
    addChild(back, kZBack);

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
    for (const Art& a : art) {
        eng::Ref<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(a.frame);
        s->setPosition(win.width * 0.50f, win.height * a.y);
        GlobalUtil::setScale(s.get());
        addChild(s, a.z);
    }

    eng::Ref<eng::Sprite> noWord = eng::Sprite::createWithSpriteFrameName("MainBookNoWord.png");
    noWord->setPosition(win.width * 0.50f, win.height * 0.445f);
    GlobalUtil::setScale(noWord.get());
    noWord->setVisible(false);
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

    auto cb = [this](eng::Node* sender) { backCallback(sender); };
    eng::Ref<eng::MenuItemImage> ret =
        eng::MenuItemImage::createWithFrames("MainBookReturn1.png", "MainBookReturn2.png", "", cb);
    ret->setPosition(win.width * 0.10f, win.height * 0.90f);
    ret->setScale(sc.width, sc.height);
    ret->setTag(kTagReturn);
    eng::Ref<eng::MenuItemImage> game =
        eng::MenuItemImage::createWithFrames("MainBookGame1.png", "MainBookGame2.png", "", cb);
    game->setPosition(win.width * 0.50f, win.height * 0.08f);
    game->setScale(sc.width, sc.height);
    game->setTag(kTagGame);
    eng::Ref<eng::Menu> menu = eng::Menu::create(ret, game);
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);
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

eng::Rect CMainBook::GetListWindow() const {
    if (!m_pNoWord) return {};
    return m_pNoWord->worldBoundingBox();
}

bool CMainBook::onTouchBegan(eng::Touch*) { return true; }

void CMainBook::onTouchMoved(eng::Touch* touch) {
    if (!touch || !m_pSelect || GlobalGameRecord.GetCountFromLibrary() < 1) return;
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    const float y = m_pSelect->getPositionY();
    if (dy > 0) {
        if (y + dy < m_pSelect->GetLayerSize().height - m_sizeNoWord.height) m_pSelect->setPositionY(y + dy);
    } else if (dy < 0) {
        if (y + dy > 0) m_pSelect->setPositionY(y + dy);
    }
}

void CMainBook::GoBack() {
    CGameStatus::PlayBtnSound();
    if (m_nCallObj == kCallFromNoteBook)
        SceneFlow::GoNoteBook(nullptr);  // the notebook keeps the five words it showed
    else
        SceneFlow::GoTitle();
}

bool CMainBook::ContinueAfterRound() {
    const int type = g_GameStatus.GetCityType();
    if (type < 1 || type > 3) return false;
    const int last = 100 * type + 10;
    const int id = g_GameStatus.GetCityID();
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
