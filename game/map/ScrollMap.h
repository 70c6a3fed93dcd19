#pragma once
// The draggable layer of the province map: the map picture, the city
// markers and the character, placed by the track tables.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "map/MapTrackPath.h"

namespace eng {
class Sprite;
class SpriteFrameCache;
}  // namespace eng

class CScrollMap : public eng::Layer {
public:
    static constexpr int kCityCount = 10;
    static constexpr float kWalkStep = 0.1f;  // seconds per track point

    static eng::Ref<CScrollMap> create(int province);
    const char* gameClassName() const override { return "CScrollMap"; }

    int SetCityType(int province, int cityId, bool a, bool bWalk);
    void SetCityPassLevel(const int* levels);
    eng::Vec2 GetCityPos(int index) const;
    void PlayFaceMovie(int from, int to, float step);

    void onEnter() override;
    void onExit() override;

    int GetCityType() const { return m_nCityType; }
    int GetCityIndex() const { return m_nCityIndex; }
    eng::Sprite* GetRole() const { return m_pRole; }

    static const char* MarkerFrame(int level);
    static const char* MapFile(int province);
    static const char* CellAtlas(int province);

protected:
    explicit CScrollMap(int province);

private:
    eng::SpriteFrameCache* m_pCache = nullptr;
    CMapTrackPath m_TrackPath;
    int32_t m_nCityType = 1;
    int32_t m_nCityIndex = 0;
    bool m_bWalkIn = false;
    eng::Sprite* m_pRole = nullptr;
    int32_t m_nPassLevel[kCityCount] = {};

    const char* m_szAtlas = nullptr;
};
