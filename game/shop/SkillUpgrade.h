#pragma once
// The skill upgrade: gold buys the next of the three levels of the
// character's skill (the girl's province bonus, the boy's question time).
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "shop/NoGoldDialog.h"
#include "ui/MaskDialog.h"

class CSkillUpgrade : public eng::Layer, public CMaskDlgOwner {
public:
    enum { kTagReturn = 1, kTagUp = 2, kTagMenu = 5 };
    enum { kTagDlgFreeGold = 4 };
    enum {
        kTagMark1 = 9,  // the marks of levels 2 and 3 are 10 and 11
        kTagGold = 100,
        kTagPrice = 120,
        kTagLevelPicture = 150,
        kDigits = 10,
        kAlign = 5,
    };
    enum { kZBack = 0, kZCharacter = 1, kZLevel = 2, kZMenu = 3, kZMaskDlg = 6 };
    enum { kGirl = 1, kBoy = 2 };
    static constexpr const char* kAtlas = "ImgSkill/ImgSkill.plist";
    static constexpr const char* kDigitPrefix = "ImgSkill_SkillGold_";
    static constexpr const char* kNoGoldMessage = kNoGoldMessagePicture;
    static constexpr const char* kMaxLevelMessage = "ImgSkill_MaxLevel.png";
    static constexpr const char* kLevelMessage[4] = {nullptr, "ImgSkill_Level1.png", "ImgSkill_Level2.png",
                                                     "ImgSkill_Level3.png"};

    static eng::Ref<CSkillUpgrade> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CSkillUpgrade"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;

    void backCallback(eng::Node* sender);
    int OnMaskDlgCallBack(int tag) override;
    bool OnMaskDlgTouchFilter(eng::Vec2 point) override;

    CMaskDialog* GetMaskDlg() const { return m_pMaskDlg; }

protected:
    CSkillUpgrade();

private:
    void Upgrade();
    void DrawGold(int gold);
    void DrawLevel(int level);
    // 0: the no-gold message, 1-3: the level reached, 4: the highest level.
    void ShowDialog(int message);

    int m_nSex = 0;                     // the character when the screen was entered
    CMaskDialog* m_pMaskDlg = nullptr;  // a child of the layer
};
