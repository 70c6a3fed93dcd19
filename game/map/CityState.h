/*
 * Declares the layer that pages through a province's cities; it keeps the current city number and
 * a pointer to the page on show.
 */
#pragma once
// The city status list: a page about each city of the province.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class SpriteFrameCache;
}

class CCityStateCell;

class CCityState : public eng::Layer {
public:
    enum {
        kTagReturn = 1,
        kTagNext = 2,
        kTagPrevious = 3,
        kTagPage = 6,
    };

    static eng::Ref<CCityState> create();
    static eng::Ref<eng::Scene> scene(int province, int cityId);
    const char* gameClassName() const override { return "CCityState"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;

    void backCallback(eng::Node* sender);

    // Call it before the layer enters the scene: it only stores the numbers, and onEnter builds
    // the page from them.
    void SetCity(int province, int cityId);
    int GetCityID() const { return m_nCityID; }
    CCityStateCell* GetCell() const { return m_pCell; }

protected:
    CCityState();

private:
    void ShowPage(int cityId, bool entering);

    eng::SpriteFrameCache* m_pCache = nullptr;
    int32_t m_nCityType = 1;
    int32_t m_nFirstCityID = 101;
    // 100 × province + 1..10; the arrow buttons move it within that range.
    int32_t m_nCityID = 101;
    // Points to the page held as a child; ShowPage replaces both together.
    CCityStateCell* m_pCell = nullptr;
};
