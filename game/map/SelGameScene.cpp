/*
 * Lets the player slide between three province pages and start the centred one. scene() sets the
 * page in both nCityID and the layer's index, and onEnter places the strip from that index. The
 * arrows then move nCityID and m_fStripX together, one page at a time, while presses on a province
 * item come back from the strip through ProvinceCallback. A press starts the province only if it
 * is the centred page and, beyond province 1, unlocked in the saved record.
 */
#include "map/SelGameScene.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/particle/ParticleSnow.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "map/SelectLayer.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

namespace {
const char* const kAtlas = "ImgSelGameScene/ImgSelGameScene.plist";
}

int CSelGameScene::nCityID = 1;

CSelGameScene::CSelGameScene() {
    m_pCache = &eng::SpriteFrameCache::instance();
    m_pCache->addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

eng::Ref<CSelGameScene> CSelGameScene::create() { return eng::Ref<CSelGameScene>(new CSelGameScene()); }

eng::Ref<eng::Scene> CSelGameScene::scene(int page) {
    if (page < 1 || page > 3) {
        eng::log("province selection: page %d out of range, showing 1", page);
        page = 1;
    }
    // Static, so it outlives the layer; setting it here keeps it in step with the index given
    // below.
    nCityID = page;
    eng::Ref<eng::Scene> s = eng::Scene::create();
    eng::Ref<CSelGameScene> layer = create();
    layer->SetIndex(page);
    s->addChild(layer);
    return s;
}

void CSelGameScene::onEnter() {
    eng::Layer::onEnter();
    // The screen we replace may share this atlas and has just unloaded it.
    m_pCache->addSpriteFramesWithFile(kAtlas);
    eng::Size win = eng::Director::instance().winSize();
    float w = win.width, h = win.height;

    // The strip measures its page frame in the constructor, so the frame cache must be filled
    // before this call. Its index must be set before it enters, because the pages are built then.
    eng::Ref<CSelectLayer> strip = CSelectLayer::create([this](eng::Node* sender) { ProvinceCallback(sender); });
    strip->SetIndex(m_nIndex);
    m_pSelectLayer = strip.get();
    m_dPageWidth = strip->getMoveWidth();
    m_fStartX = 0.50f * w;
    // Moves the strip left by one page width for each page before the wanted one. With w = 480 and
    // pages 480 wide, page 2 gives 240 - 480 = -240, which puts its centre, 480 within the strip,
    // at screen x 240.
    m_fStripX = static_cast<float>(m_fStartX - (m_nIndex - 1) * m_dPageWidth);
    strip->setPosition(m_fStripX, 0.545f * h);
    addChild(strip, 1);

    addChild(CreateScaledSprite("SelGameBack2.png", {0.50f * w, 0.50f * h}), 2);
    addChild(CreateScaledSprite("SelGameTop.png", {0.50f * w, 0.90f * h}), 2);
    addChild(CreateScaledSprite("SelGamejz.png", {0.50f * w, 0.045f * h}), 2);

    static const tagButtonDef kButtons[] = {
        {kTagBack, "SelGame_Back.png", "SelGame_Back2.png", 0.10f, 0.90f},
        {kTagShop, "SelGame_Shangdian.png", "SelGame_Shangdian2.png", 0.90f, 0.90f},
        {kTagLeft, "SelGameLeft.png", "SelGameLeft2.png", 0.12f, 0.53f},
        {kTagRight, "SelGameRight.png", "SelGameRight2.png", 0.87f, 0.53f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), 3);

    eng::Ref<eng::ParticleSnow> snow = eng::ParticleSnow::create();
    snow->setSpeed(kSnowSpeed);
    snow->setTextureFile("ImgSelGameScene/SelGameSnow1.png");
    addChild(snow, 10);

    eng::Ref<eng::Sprite> msg = CreateScaledSprite("SelGameShowNoLock.png", {0.50f * w, 0.50f * h});
    msg->setVisible(false);
    addChild(msg, 3, kTagLockMsg);
}

void CSelGameScene::onExit() {
    m_pCache->removeSpriteFramesFromFile(kAtlas);
    unscheduleAllSelectors();
    eng::Layer::onExit();
}

void CSelGameScene::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoTitle();
}

bool CSelGameScene::onTouchBegan(eng::Touch*) { return true; }

void CSelGameScene::onTouchEnded(eng::Touch*) { CheckShowLockMsg(kMsgTouch); }

void CSelGameScene::SlideTo(float x) {
    if (!m_pSelectLayer) return;
    // A second press during a slide replaces the running move; two moves at once would compete for
    // the position.
    m_pSelectLayer->stopAllActions();
    float h = eng::Director::instance().winSize().height;
    m_pSelectLayer->runAction(eng::MoveTo::create(kSlideSeconds, {x, 0.545f * h}));
}

void CSelGameScene::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagBack:
            keyBackClicked();
            break;
        case kTagShop:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoShop();
            break;
        case kTagLeft:
            // m_fStripX is the slide's target, not the strip's momentary position, so quick
            // presses still count whole pages. With the start at 240 and pages 480 wide, page 2
            // gives -240 + 480 = 240 and may move; page 1 gives 720 and stays.
            if (static_cast<int>(m_fStripX + m_dPageWidth) <= m_fStartX) {
                --nCityID;
                CheckShowLockMsg(kMsgLeft);
                m_fStripX += static_cast<float>(m_dPageWidth);
                SlideTo(m_fStripX);
            }
            break;
        case kTagRight:
            // The limit is the strip position of page 3. With the same numbers it is 240 - 960 =
            // -720: page 2 reaches exactly that and moves, page 3 would reach -1200 and stays.
            if (static_cast<int>(m_fStripX - m_dPageWidth) >= m_fStartX - 2 * m_dPageWidth) {
                ++nCityID;
                CheckShowLockMsg(kMsgRight);
                m_fStripX -= static_cast<float>(m_dPageWidth);
                SlideTo(m_fStripX);
            }
            break;
        default:
            break;
    }
}

void CSelGameScene::ProvinceCallback(eng::Node* sender) {
    if (!sender) return;
    // Item tags run on from kTagLiaoning, so tag 9 gives 9 - 8 + 1 = province 2.
    int province = sender->getTag() - CSelectLayer::kTagLiaoning + 1;
    if (province < 1 || province > 3) return;
    if (province > 1) CheckShowLockMsg(kMsgProvince);
    // An item of a neighbouring page can be pressed while it is partly in view; only the centred
    // page may start.
    if (nCityID != province) return;
    if (province > 1) {
        GlobalGameRecord.LoadRecord();
        if (!GlobalGameRecord.m_GameRecord.Provinces[province - 1].bUnlocked) return;
    }
    SceneFlow::BeginProvince(province);
}

void CSelGameScene::CheckShowLockMsg(int reason) {
    eng::Node* msg = getChildByTag(kTagLockMsg);
    if (!msg) return;
    // A visible message is closed by whichever event comes next, and that event does nothing more
    // here, so a touch on a locked page alternately shows and hides it.
    if (msg->isVisible()) {
        msg->setVisible(false);
        return;
    }
    // Arrows can close the message but do not open it.
    if (reason == kMsgLeft || reason == kMsgRight) return;
    const tagGameRecordData& rec = GlobalGameRecord.m_GameRecord;
    if ((nCityID == 2 && rec.Provinces[1].bUnlocked == 0) || (nCityID == 3 && rec.Provinces[2].bUnlocked == 0))
        msg->setVisible(true);
}
