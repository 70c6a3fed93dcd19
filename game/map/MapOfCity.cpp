/*
 * Puts a province map on screen with its start, back and province buttons and a hidden exit
 * dialog. onEnter takes the province and city from g_GameStatus, fetches the pass levels, hands
 * them to the scroll map and shifts the map to suit the current city. Dragging then moves it
 * sideways within its bounds. The buttons lead to play, with the guide shown first if it is still
 * due, to the city pages or to the exit dialog, whose answer comes back through ExitDlgCallBack.
 */
#include "map/MapOfCity.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "map/ScrollMap.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

namespace {
const char* const kAtlas = "ImgMap/ImgMap.plist";

struct tagProvinceFrames {
    const char* szName;
    const char* szItem;
    const char* szItemPressed;
};
// Indexed by the province number minus 1; onEnter falls back to the first row for a province
// outside 1..3.
const tagProvinceFrames kFrames[3] = {
    {"lnMapName.png", "MapLiaoning1.png", "MapLiaoNing2.png"},
    {"jlMapName.png", "MapJiLin1.png", "MapJiLin2.png"},
    {"hljMapName.png", "MapHeiLongJiang1.png", "MapHeiLongJiang2.png"},
};
}  // namespace

CMapOfCity::CMapOfCity() {
    m_pCache = &eng::SpriteFrameCache::instance();
    m_pCache->addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

eng::Ref<CMapOfCity> CMapOfCity::create() { return eng::Ref<CMapOfCity>(new CMapOfCity()); }

// The flags are set before the layer joins the scene, since onEnter reads them.
eng::Ref<eng::Scene> CMapOfCity::scene(bool bLoad, bool bWalk) {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    eng::Ref<CMapOfCity> layer = create();
    layer->SetFlags(bLoad, bWalk);
    s->addChild(layer);
    return s;
}

// The shift goes by the city's position in its province: in province 1, city 102 gives 0, 104
// gives 0.5 and 107 gives 1. An unknown province or position gives 0, the unshifted map.
float CMapOfCity::InitialShift(int province, int cityId) {
    int n = cityId - 100 * province;  // 1..10
    switch (province) {
        case 1:
            if (n == 4 || n == 10) return 0.5f;
            if (n >= 5 && n <= 9) return 1.0f;
            return 0;
        case 2:
            if (n == 5) return 0.5f;
            if (n >= 6 && n <= 10) return 1.0f;
            return 0;
        case 3:
            if (n == 6) return 0.5f;
            if (n >= 7 && n <= 10) return 1.0f;
            return 0;
        default:
            return 0;
    }
}

void CMapOfCity::onEnter() {
    eng::Layer::onEnter();
    // The screen we replace may share this atlas and has just unloaded it.
    m_pCache->addSpriteFramesWithFile(kAtlas);
    setTouchEnabled(true);
    eng::Size win = eng::Director::instance().winSize();
    float w = win.width, h = win.height;

    int province = g_GameStatus.GetCityType();
    int cityId = g_GameStatus.GetCityID();
    eng::Ref<CScrollMap> map = CScrollMap::create(province);
    map->SetCityType(province, cityId, m_bLoadLevels, m_bWalkIn);

    int levels[CScrollMap::kCityCount] = {};
    // With the load flag the levels come from the saved record and are copied to g_GameStatus, so
    // a later entry without the flag can take them from there. Without the flag, or with a
    // province outside 1..3, the record is not read and the levels in g_GameStatus are used.
    if (m_bLoadLevels && province >= 1 && province <= 3) {
        GlobalGameRecord.LoadRecord();
        const tagProvinceRecord& prov = GlobalGameRecord.m_GameRecord.Provinces[province - 1];
        for (int i = 0; i < CScrollMap::kCityCount; ++i) levels[i] = prov.Cities[i].nLevel;
        g_GameStatus.SetPassLevel(levels);
    } else {
        g_GameStatus.GetPassLevel(levels);
    }
    map->SetCityPassLevel(levels);
    m_pScrollMap = map.get();
    addChild(map, 0, kTagScrollMap);

    eng::Ref<CExitDlg> dlg = eng::makeRef<CExitDlg>();
    dlg->SetParentObj(this, CExitDlg::kOwnerMapOfCity);
    // The dialog is built now but kept hidden; ShowExitDlg sets its title and makes it visible.
    dlg->setVisible(false);
    dlg->setPosition(0, 0);
    m_pExitDlg = dlg.get();
    addChild(dlg, kZExitDlg);

    const tagProvinceFrames& pf = kFrames[(province >= 1 && province <= 3) ? province - 1 : 0];
    addChild(CreateScaledSprite("MapTop.png", {0.50f * w, 0.95f * h}), 2);
    addChild(CreateScaledSprite(pf.szName, {0.50f * w, 0.89f * h}), 1);

    const tagButtonDef buttons[] = {
        {kTagBack, "MapBack.png", "MapBack2.png", 0.10f, 0.90f},
        {kTagStart, "MapStart.png", "MapStart2.png", 0.90f, 0.10f},
        {kTagProvince, pf.szItem, pf.szItemPressed, 0.90f, 0.90f},
    };
    addChild(BuildButtonMenu(buttons, [this](eng::Node* sender) { backCallback(sender); }), 3);

    // The shift is a share of the map's content width: 0.5 with a width of 480 puts the map at
    // -240.
    map->setPositionX(-InitialShift(province, cityId) * map->getContentSize().width);

    addChild(CreateScaledSprite("ImgMapLightBottom.png", {0.89f * w, 0.12f * h}), 1);
    eng::Ref<eng::Sprite> top = CreateScaledSprite("ImgMapLightTop.png", {0.89f * w, 0.12f * h});
    addChild(top, 2);
    top->runAction(eng::RepeatForever::create(eng::RotateBy::create(kLightTurnSeconds, 360)));
}

void CMapOfCity::onExit() {
    m_pCache->removeSpriteFramesFromFile(kAtlas);
    unscheduleAllSelectors();
    eng::Layer::onExit();
    // These pointers do not own the children; once they are null, a late touch or key finds
    // nothing to act on.
    m_pScrollMap = nullptr;
    m_pExitDlg = nullptr;
}

bool CMapOfCity::IsExitDlgShown() const { return m_pExitDlg && m_pExitDlg->isVisible(); }

void CMapOfCity::ShowExitDlg() {
    if (!m_pExitDlg) return;
    m_pExitDlg->SetTitleImgName("ImgExit_Province.png");
    m_pExitDlg->setVisible(true);
}

void CMapOfCity::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    ShowExitDlg();
}

bool CMapOfCity::onTouchBegan(eng::Touch*) { return true; }

// With a content width of 480 the bounds are -480 and 0: at -470 a step of -5 is taken and one of
// -15 is refused.
void CMapOfCity::onTouchMoved(eng::Touch* touch) {
    if (!touch || !m_pScrollMap) return;
    float d = touch->getLocation().x - touch->getPreviousLocation().x;
    float x = m_pScrollMap->getPositionX();
    // A move that would reach a bound is dropped whole, so the map edge never shows.
    if (d > 0 && x + d < 0) m_pScrollMap->setPositionX(x + d);
    if (d < 0 && x + d > -m_pScrollMap->getContentSize().width) m_pScrollMap->setPositionX(x + d);
}

void CMapOfCity::backCallback(eng::Node* sender) {
    // While the exit dialog is open, the buttons behind it do nothing.
    if (!sender || IsExitDlgShown()) return;
    int province = g_GameStatus.GetCityType();
    int cityId = g_GameStatus.GetCityID();
    switch (sender->getTag()) {
        case kTagBack:
            keyBackClicked();
            break;
        case kTagStart:
            CGameStatus::PlayBtnSound();
            if (g_GlobalGameUnits.bGuide == 1) {
                // The guide is shown once: cleared before it appears.
                eng::Ref<eng::Scene> guide = SceneFlow::BuildPlayGameGuide();
                // Without a guide scene the flag stays set, so the next press tries again.
                if (!guide) break;
                // The record is loaded before the flag is changed, so the save writes the other
                // fields back as they were stored.
                GlobalGameRecord.LoadRecord();
                GlobalGameRecord.m_GameRecord.bGuide = 0;
                g_GlobalGameUnits.bGuide = 0;
                GlobalGameRecord.SaveRecord();
                SceneFlow::Show(guide);
            } else {
                SceneFlow::GoPlayGame(province, cityId);
            }
            break;
        case kTagProvince:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoCityState(province, cityId);
            break;
        default:
            break;
    }
}

void CMapOfCity::ExitDlgCallBack(bool bOK) {
    if (!bOK) {
        // The dialog is only hidden, so it stays ready for the next use.
        if (m_pExitDlg) m_pExitDlg->setVisible(false);
        return;
    }
    // The province is read before the reset, which may clear it, so the selection scene can still
    // be opened for it.
    int province = g_GameStatus.GetCityType();
    g_GameStatus.ResetGameData();
    SceneFlow::GoSelGameScene(province);
}
