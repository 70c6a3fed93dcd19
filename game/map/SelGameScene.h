/*
 * Declares the province selection layer, which keeps two views of the current page: nCityID, the
 * page number that rules which province may start, and m_fStripX, where the strip is heading.
 * backCallback has to change both together, or the centred picture and the province that starts
 * would differ.
 */
#pragma once
// Province selection: three pages on a sliding strip, one centred at a time.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class SpriteFrameCache;
}

class CSelectLayer;

class CSelGameScene : public eng::Layer {
public:
    enum {
        kTagBack = 1,
        kTagShop = 5,
        kTagLeft = 6,
        kTagRight = 7,
        kTagLockMsg = 12,
    };
    // Why CheckShowLockMsg runs.
    enum { kMsgTouch = 0, kMsgLeft = 1, kMsgRight = 2, kMsgProvince = 3 };
    static constexpr float kSlideSeconds = 0.4f;
    static constexpr float kSnowSpeed = 100.0f;

    // The page centred now (1..3, the province number).
    static int nCityID;

    static eng::Ref<CSelGameScene> create();
    static eng::Ref<eng::Scene> scene(int page);
    const char* gameClassName() const override { return "CSelGameScene"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    void backCallback(eng::Node* sender);
    void CheckShowLockMsg(int reason);

    void SetIndex(int page) { m_nIndex = page; }
    CSelectLayer* GetSelectLayer() const { return m_pSelectLayer; }
    float GetStripX() const { return m_fStripX; }

protected:
    CSelGameScene();

private:
    void ProvinceCallback(eng::Node* sender);
    void SlideTo(float x);

    eng::SpriteFrameCache* m_pCache = nullptr;
    // Owned as a child of this layer; null until onEnter, which SlideTo checks.
    CSelectLayer* m_pSelectLayer = nullptr;
    float m_fStripX = 0;
    // Strip x at which page 1 is centred, half the screen width.
    float m_fStartX = 0;
    // Distance between neighbouring page centres, taken from the strip.
    double m_dPageWidth = 0;
    int32_t m_nIndex = 1;
};
