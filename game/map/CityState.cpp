/*
 * Shows one city page at a time between a top and a bottom frame picture, with buttons to step
 * through the province's cities and to return to the map. scene() stores the province and city
 * before the layer enters the tree, and onEnter builds the first page from them. The arrow buttons
 * change the city number and swap the page through ShowPage, while dragging moves the current page
 * up and down.
 */
#include "map/CityState.h"

#include "base/GlobalUtil.h"
#include "base/ScreenBuild.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "map/CityStateCell.h"
#include "base/SceneFlow.h"
#include "state/GameStatus.h"

namespace {
const char* const kAtlas = "ImgCity/ImgCity.plist";
// Indexed by the province number minus 1.
const char* const kTitles[3] = {"ImgCity_TitleLiaoNing.png", "ImgCity_TitleJiLin.png",
                                "ImgCity_TitleHeiLongJiang.png"};
}  // namespace

CCityState::CCityState() {
    m_pCache = &eng::SpriteFrameCache::instance();
    m_pCache->addSpriteFramesWithFile(kAtlas);
}

eng::Ref<CCityState> CCityState::create() { return eng::Ref<CCityState>(new CCityState()); }

eng::Ref<eng::Scene> CCityState::scene(int province, int cityId) {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    eng::Ref<CCityState> layer = create();
    layer->SetCity(province, cityId);
    s->addChild(layer);
    return s;
}

void CCityState::SetCity(int province, int cityId) {
    m_nCityType = province;
    m_nFirstCityID = cityId;
    m_nCityID = cityId;
}

// The old page goes first and m_pCell is cleared with it, since the pointer does not own the page
// and could be left dangling. The new page lies at depth 1, so the frame pictures at depth 2 are
// drawn over it.
void CCityState::ShowPage(int cityId, bool entering) {
    removeChildByTag(kTagPage);
    m_pCell = nullptr;
    eng::Ref<CCityStateCell> cell = CCityStateCell::create(m_nCityType, cityId);
    // Only the page made on entering is sized to the picture window; later
    // pages keep the window size, so they drag further.
    if (entering) {
        eng::Size sc = GlobalUtil::getScaleValue();
        cell->setContentSize({342 * sc.width, 608 * sc.height});
    }
    m_pCell = cell.get();
    addChild(cell, 1, kTagPage);
}

void CCityState::onEnter() {
    eng::Layer::onEnter();
    // The screen we replace may share this atlas and has just unloaded it.
    m_pCache->addSpriteFramesWithFile(kAtlas);
    eng::Size win = eng::Director::instance().winSize();
    float w = win.width, h = win.height;

    addChild(CreateScaledSprite("ImgCity_BkCenter.png", {0.50f * w, 0.593f * h}), 0);
    ShowPage(m_nCityID, true);
    addChild(CreateScaledSprite("ImgCity_BkTop.png", {0.50f * w, 0.899f * h}), 2);
    addChild(CreateScaledSprite("ImgCity_BkBottom.png", {0.50f * w, 0.1927f * h}), 2);
    // A province outside 1..3 gets the first title, so the array is not read out of bounds.
    addChild(CreateScaledSprite(kTitles[(m_nCityType >= 1 && m_nCityType <= 3) ? m_nCityType - 1 : 0],
                                {0.50f * w, 0.925f * h}),
             3);

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "ImgCity_BtnReturn1.png", "ImgCity_BtnReturn2.png", 0.10f, 0.90f},
        {kTagPrevious, "ImgCity_BtnLeft1.png", "ImgCity_BtnLeft2.png", 0.20f, 0.10f},
        {kTagNext, "ImgCity_BtnRight1.png", "ImgCity_BtnRight2.png", 0.80f, 0.10f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), 4);

    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void CCityState::onExit() {
    m_pCache->removeSpriteFramesFromFile(kAtlas);
    unscheduleAllSelectors();
    eng::Layer::onExit();
}

void CCityState::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoMapOfCity(false, false);
}

bool CCityState::onTouchBegan(eng::Touch*) { return true; }

// Each step is tested before it is taken, and one that would reach a bound is dropped whole. With
// a page height of 608 the bounds are 0 and 304: from 290 a step of 10 is taken, one of 20 is
// refused.
void CCityState::onTouchMoved(eng::Touch* touch) {
    if (!touch || !m_pCell) return;
    float d = touch->getLocation().y - touch->getPreviousLocation().y;
    float y = m_pCell->getPositionY();
    float hPage = m_pCell->getContentSize().height;
    if (d > 0 && y + d < 0.5f * hPage) m_pCell->setPositionY(y + d);
    if (d < 0 && y + d > 0) m_pCell->setPositionY(y + d);
}

void CCityState::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagNext:
            // City numbers are 100 × province + 1..10, so in province 2 paging runs from 201 to
            // 210 and stops at both ends. The number changes before the call, so ShowPage gets the
            // new city.
            if (m_nCityID < 100 * m_nCityType + 10) ShowPage(++m_nCityID, false);
            break;
        case kTagPrevious:
            if (m_nCityID > 100 * m_nCityType + 1) ShowPage(--m_nCityID, false);
            break;
        case kTagReturn:
            keyBackClicked();
            break;
        default:
            break;
    }
}
