/*
 * Declares the character choice layer, whose single piece of state, m_nSex, decides which of two
 * sets of sprites and confirm buttons is visible.
 */
#pragma once
// Character choice: girl or boy, stored in nSex of the saved record.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace eng {
class Sprite;
class SpriteFrameCache;
class MenuItem;
}  // namespace eng

class CSelSex : public eng::Layer {
public:
    enum {
        kTagConfirmBoy = 1,
        kTagConfirmGirl = 2,
        kTagGirl = 3,
        kTagBoy = 4,
        kTagBack = 5,
        // Tag of the menu node itself, not of a button, so backCallback has no case for it.
        kTagMenu = 6,
    };
    // Saved as nSex; the province map tests for 1 to draw the girl, so the value must not change.
    static constexpr int kSexGirl = 1;
    static constexpr int kSexBoy = 2;

    static eng::Ref<CSelSex> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CSelSex"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

    int GetSex() const { return m_nSex; }

protected:
    CSelSex();

private:
    void ShowPick(int sex);

    eng::SpriteFrameCache* m_pCache = nullptr;
    int32_t m_nSex = kSexBoy;
    // These sprites and items belong to the node tree and are null until onEnter.
    eng::Sprite* m_pBoyShow = nullptr;
    eng::Sprite* m_pGirlShow = nullptr;
    eng::Sprite* m_pBoyInfo = nullptr;
    eng::Sprite* m_pGirlInfo = nullptr;
    eng::MenuItem* m_pConfirmBoy = nullptr;
    eng::MenuItem* m_pConfirmGirl = nullptr;
};
