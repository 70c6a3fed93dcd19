/*
 * Declares the province map layer, which is also the owner that its exit dialog reports to.
 */
#pragma once
// The province map: the hub of a province play.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "ui/ExitDlg.h"

namespace eng {
class SpriteFrameCache;
}

class CScrollMap;

class CMapOfCity : public eng::Layer, public CExitDlgOwner {
public:
    enum {
        kTagScrollMap = 0,
        kTagBack = 1,
        kTagStart = 2,
        kTagProvince = 4,
    };
    enum { kZExitDlg = 5 };
    static constexpr float kLightTurnSeconds = 2.0f;

    static eng::Ref<CMapOfCity> create();
    static eng::Ref<eng::Scene> scene(bool bLoad, bool bWalk);
    const char* gameClassName() const override { return "CMapOfCity"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;

    void backCallback(eng::Node* sender);
    void ExitDlgCallBack(bool bOK) override;

    // The flags are read in onEnter, so call this before the layer is added to a scene.
    void SetFlags(bool bLoad, bool bWalk) {
        m_bLoadLevels = bLoad;
        m_bWalkIn = bWalk;
    }
    CScrollMap* GetScrollMap() const { return m_pScrollMap; }
    CExitDlg* GetExitDlg() const { return m_pExitDlg; }
    // How far the map starts shifted left, in window widths (0, 0.5 or 1).
    static float InitialShift(int province, int cityId);

protected:
    CMapOfCity();

private:
    bool IsExitDlgShown() const;
    void ShowExitDlg();

    eng::SpriteFrameCache* m_pCache = nullptr;
    // Passed on to the scroll map in onEnter.
    bool m_bWalkIn = false;
    // When true, onEnter reads the pass levels from the saved record; otherwise it takes those in
    // g_GameStatus.
    bool m_bLoadLevels = false;
    // This and the dialog pointer refer to children and do not own them: they are set in onEnter
    // and null again after onExit, so test them before use.
    CScrollMap* m_pScrollMap = nullptr;
    CExitDlg* m_pExitDlg = nullptr;
};
