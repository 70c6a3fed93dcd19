/*
 * Shows one province's map with its city markers and can walk the character along the road into
 * the current city. The constructor picks the province and loads its atlas; SetCityType and
 * SetCityPassLevel then supply what onEnter reads while it builds the sprites, so both belong
 * before the layer enters. Positions come from the track tables, already in screen coordinates,
 * where a segment's first point is the city with the same index.
 */
#include "map/ScrollMap.h"

#include <vector>

#include "base/GlobalUtil.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"

const char* CScrollMap::MarkerFrame(int level) {
    // A level outside 0 to 3, such as -1, gets the lock marker.
    switch (level) {
        case 0: return "MapLevel0.png";
        case 1: return "MapLevel1.png";
        case 2: return "MapLevel2.png";
        case 3: return "MapLevel3.png";
        default: return "MapLock.png";
    }
}

const char* CScrollMap::MapFile(int province) {
    switch (province) {
        case 2: return "ImgMap/MapJiLin.png";
        case 3: return "ImgMap/MapHeiLongJiang.png";
        default: return "ImgMap/MapLiaoNing.png";
    }
}

const char* CScrollMap::CellAtlas(int province) {
    switch (province) {
        case 2: return "ImgMap/ImgMapCellJiLin.plist";
        case 3: return "ImgMap/ImgMapCellHeiLongJiang.plist";
        default: return "ImgMap/ImgMapCellLiaoNing.plist";
    }
}

CScrollMap::CScrollMap(int province) {
    if (province >= 1 && province <= 3) m_nCityType = province;
    else eng::log("scroll map: province %d out of range", province);
    m_pCache = &eng::SpriteFrameCache::instance();
    // The path is kept so that onExit unloads exactly the atlas loaded here.
    m_szAtlas = CellAtlas(m_nCityType);
    m_pCache->addSpriteFramesWithFile(m_szAtlas);
}

eng::Ref<CScrollMap> CScrollMap::create(int province) { return eng::Ref<CScrollMap>(new CScrollMap(province)); }

int CScrollMap::SetCityType(int province, int cityId, bool, bool bWalk) {
    if (province < 1 || province > 3) return 0;
    m_nCityType = province;
    // City ids start at 100 * province + 1: id 205 in province 2 gives 205 - 201 = 4, the fifth
    // city.
    int index = cityId - (100 * province + 1);
    m_nCityIndex = index;
    if (index < 0 || index >= kCityCount) return 0;
    m_bWalkIn = bWalk;
    return 1;
}

void CScrollMap::SetCityPassLevel(const int* levels) {
    // Null keeps the present levels; otherwise the array must hold kCityCount entries, which are
    // copied.
    if (!levels) return;
    for (int i = 0; i < kCityCount; ++i) m_nPassLevel[i] = levels[i];
}

eng::Vec2 CScrollMap::GetCityPos(int index) const {
    eng::Vec2 pts[kTrackSegmentSlots];
    // The count is tested as well because pts[0] is a city only when the segment has at least one
    // used point.
    if (!m_TrackPath.GetTrackPathPoint(m_nCityType, index, pts) ||
        m_TrackPath.GetTrackPathValue(m_nCityType, index) == 0) {
        eng::log("scroll map: no city %d in province %d", index, m_nCityType);
        return {};
    }
    return pts[0];
}

// Walks segments from to to - 1, so from 3 to 4 follows segment 3 alone. Each point costs one
// step: 12 points at 0.1 take 1.2 seconds, however far apart they lie.
void CScrollMap::PlayFaceMovie(int from, int to, float step) {
    if (!m_pRole) return;
    int n = m_TrackPath.GetTrackPathValue(m_nCityType, from, to - 1);
    if (n <= 0) return;
    std::vector<eng::Vec2> pts(n);
    if (!m_TrackPath.GetTrackPathPoint(m_nCityType, from, to - 1, pts.data())) return;
    std::vector<eng::Ref<eng::FiniteTimeAction>> moves;
    moves.reserve(n);
    for (const eng::Vec2& p : pts) moves.push_back(eng::MoveTo::create(step, p));
    m_pRole->runAction(eng::Sequence::create(moves));
}

void CScrollMap::onEnter() {
    eng::Layer::onEnter();
    eng::Size win = eng::Director::instance().winSize();
    eng::Size sc = GlobalUtil::getScaleValue();

    eng::Ref<eng::Sprite> map = eng::Sprite::create(MapFile(m_nCityType));
    map->setAnchorPoint({0, 0});
    map->setPosition(0, 0);
    map->setScale(sc.width, sc.height);
    addChild(map, 0);

    for (int i = 0; i < kCityCount; ++i) {
        eng::Ref<eng::Sprite> marker = eng::Sprite::createWithSpriteFrameName(MarkerFrame(m_nPassLevel[i]));
        marker->setScale(sc.width, sc.height);
        marker->setPosition(GetCityPos(i));
        addChild(marker, 1);
    }

    bool girl = GlobalGameRecord.m_GameRecord.nSex == 1;
    eng::Ref<eng::Sprite> role = eng::Sprite::createWithSpriteFrameName(girl ? "MapGirl.png" : "MapBoy.png");
    role->setScale(sc.width, sc.height);
    m_pRole = role.get();
    addChild(role, 4);
    // The first city has no road leading to it.
    if (m_bWalkIn && m_nCityIndex >= 1 && m_nCityIndex < kCityCount) {
        // The path's first point is the previous city, so the character has to stand there before
        // the walk begins; otherwise the first step would slide it across the map.
        role->setPosition(GetCityPos(m_nCityIndex - 1));
        PlayFaceMovie(m_nCityIndex - 1, m_nCityIndex, kWalkStep);
    } else {
        role->setPosition(GetCityPos(m_nCityIndex));
    }

    eng::Ref<eng::Sprite> compass = eng::Sprite::createWithSpriteFrameName("MapCW.png");
    compass->setAnchorPoint({0, 0});
    compass->setPosition(0.05f * win.width, 0);
    compass->setScale(sc.width, sc.height);
    addChild(compass, 5);
}

void CScrollMap::onExit() {
    m_pCache->removeSpriteFramesFromFile(m_szAtlas);
    unscheduleAllSelectors();
    eng::Layer::onExit();
}
