#pragma once
// The title screen: the game's main menu with its blinking eyes, firecrackers
// and ecosystem badge, the background music, and the quit question on the
// back key.
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "ui/ExitDlg.h"

class CIndex : public eng::Layer, public CExitDlgOwner {
public:
    enum {
        kTagStart = 3,
        kTagSetGame = 4,
        kTagCiDian = 5,
        kTagChengJiu = 6,
        kTagShare = 7,
        kTagHelp = 8,
        kTagRightEye = 9,
    };
    enum { kZBack = 0, kZArt = 3, kZLabel = 4, kZExitDlg = 5 };
    static constexpr int kShareTexts = 5;
    static constexpr float kLeftEyeFrameSeconds = 0.2f;
    static constexpr float kRightEyeFrameSeconds = 0.3f;
    static constexpr float kBianPaoFrameSeconds = 0.1f;
    static constexpr float kShengTaiFrameSeconds = 0.1f;
    static constexpr const char* kAtlasIndex = "ImgIndex/ImgIndex.plist";
    static constexpr const char* kAtlasBianPao = "ImgIndex/ImgBianPao.plist";
    static constexpr const char* kAtlasShengTai = "ImgIndex/ImgShengTai.plist";
    static constexpr const char* kMusic = "Sound/1";

    static eng::Ref<CIndex> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CIndex"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    void backCallback(eng::Node* sender);
    void ExitDlgCallBack(bool bOK) override;

    void EyeAnimation1();
    void EyeAnimation2(eng::Node* node);
    void EyeAnimation(eng::Node* node);
    void BianPaoAnimation();
    void ShengTaiLandAnimation();

    CExitDlg* GetExitDlg() const { return m_pExitDlg; }
    eng::Rect GetShengTaiRect() const { return m_rcShengTai; }

protected:
    CIndex();

private:
    void Share();

    CExitDlg* m_pExitDlg = nullptr;  // a child of the layer
    eng::Node* m_pLeftEye = nullptr;   // the last blink sprite of each eye, a child
    eng::Node* m_pRightEye = nullptr;
    eng::Rect m_rcShengTai;
};
