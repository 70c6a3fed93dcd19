#pragma once
// One city page of the city status list: the city's tall picture.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class CCityStateCell : public eng::Layer {
public:
    enum { kTagPicture = 5 };
    static constexpr int kPathSize = 128;

    static eng::Ref<CCityStateCell> create(int province, int cityId);
    const char* gameClassName() const override { return "CCityStateCell"; }

    // The picture path of a city ("" and 0 for a city not in the table).
    static int GetFileName(int cityId, char* path, int size = kPathSize);
    // The province folder of the pictures, or "" for a bad province.
    static const char* GetFolder(int province);
    void SetCity(int cityId);

    void onEnter() override;

    int GetCityID() const { return m_nCityID; }
    int GetCityType() const { return m_nCityType; }

protected:
    CCityStateCell(int province, int cityId);

private:
    int32_t m_nCityID;
    int32_t m_nCityType;
    float m_fPicHeight = 0;
    eng::Vec2 m_ptPic;
    char m_szPath[kPathSize] = {};
};
