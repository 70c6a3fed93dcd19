#pragma once
// The yes/no question asked before leaving something. The owner picks the
// question picture each time, shows the dialog and gets the answer through
// ExitDlgCallBack; the dialog never hides itself and takes no touches of its
// own, so owners ignore their buttons while it shows.
#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

// What every owner of an exit dialog implements.
class CExitDlgOwner {
public:
    virtual ~CExitDlgOwner() = default;
    virtual void ExitDlgCallBack(bool bOK) = 0;
};

class CExitDlg : public eng::Layer {
public:
    enum { kTagOK = 1, kTagNO = 2, kTagTitle = 3 };
    // Owner kinds that get answers.
    enum { kOwnerIndex = 1, kOwnerMapOfCity = 2, kOwnerPauseMenu = 5, kOwnerResultOfCity = 6 };
    static constexpr const char* kAtlas = "ImgExitDlg/ImgExitDlg.plist";

    // Plain construction loads the atlas; keep it in a Ref (a parent).
    CExitDlg();
    const char* gameClassName() const override { return "CExitDlg"; }

    void SetParentObj(CExitDlgOwner* owner, int kind);
    CExitDlgOwner* GetParentObj() const { return m_pParentObj; }
    int GetParentType() const { return m_nParentType; }
    void SetTitleImgName(const char* name);

    void backCallback(eng::Node* sender);

    void onEnter() override;
    void onExit() override;

private:
    CExitDlgOwner* m_pParentObj = nullptr;
    int32_t m_nParentType = 0;
};
