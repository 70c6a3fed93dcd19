#pragma once
// The strip of the three province pages of the province selection.
#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

namespace eng {
class Sprite;
class MenuItem;
}  // namespace eng

class CSelectLayer : public eng::Layer {
public:
    enum {
        kTagLiaoning = 8,
        kTagJilin = 9,
        kTagHeilongjiang = 10,
        kTagMenu = 11,
        kTagFirstPage = 13,
    };
    static constexpr int kPageCount = 3;
    static constexpr float kLockMove1 = 1.0f;  // left lock, then right lock
    static constexpr float kLockMove2 = 1.0f;
    static constexpr float kLockMove3 = 2.0f;  // centre lock falls

    // onItem gets the province items' presses (the screen layer handles them).
    static eng::Ref<CSelectLayer> create(std::function<void(eng::Node*)> onItem = {});
    const char* gameClassName() const override { return "CSelectLayer"; }

    void SetIndex(int index) { m_nIndex = index; }
    int GetIndex() const { return m_nIndex; }
    double getMoveWidth() const { return m_dGap + m_dPageWidth; }
    // Page k (1..3) is centred at ((k - 1) * step, 0) in the strip.
    float PageCenterX(int page) const { return static_cast<float>((page - 1) * getMoveWidth()); }

    void onEnter() override;

    void LockAnimation();
    void DownLockRight();
    void DownLockCenter();

    // The item of a province (1..3), or nullptr before the strip is built.
    eng::MenuItem* GetProvinceItem(int province) const;
    bool HasLocks(int page) const;

protected:
    explicit CSelectLayer(std::function<void(eng::Node*)> onItem);

private:
    enum { kLeft, kRight, kCenter };
    // Locks of the page being unlocked: 0 for page 2, 1 for page 3.
    int LockRow() const { return m_nIndex - 2; }
    void BuildPages();

    eng::Sprite* m_pPage[kPageCount] = {};
    eng::Sprite* m_pLock[2][3] = {};  // pages 2 and 3: left, right, centre
    double m_dGap = 0;
    double m_dPageWidth = 0;
    int32_t m_nIndex = 1;

    std::function<void(eng::Node*)> m_fnItem;
    eng::MenuItem* m_pItem[kPageCount] = {};
    bool m_bBuilt = false;
};
