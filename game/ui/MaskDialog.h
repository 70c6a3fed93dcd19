#pragma once
// The game's one modal dialog, built from a list of control records. While
// visible it sees every touch before any menu: its active buttons press and
// are reported to the owner by tag; any other touch hides it and goes no
// further. The dialog knows nothing of what its buttons mean.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace eng {
class Menu;
}

// One control of a dialog: a picture or a button.
struct tagMaskDlgCtlInfo {
    enum { kTypeNone = 0, kTypePicture = 1, kTypeButton = 2 };

    bool bVisible = true;
    bool bEnable = true;     // buttons only
    bool bFromFile = false;  // image files instead of frames of an atlas the owner loaded
    int32_t nType = kTypeNone;
    int32_t nZOrder = 0;     // pictures only
    int32_t nTag = 0;        // a button's tag is what the owner is told
    std::string strNormal;   // also the control's name for the by-name calls
    std::string strSelected;
    std::string strDisabled;
    eng::Vec2 ptPos;         // centre, window pixels
    eng::Node* pNode = nullptr;  // built on entry; the dialog's child, not owned here

    tagMaskDlgCtlInfo() = default;
    tagMaskDlgCtlInfo(const tagMaskDlgCtlInfo&) = default;
    tagMaskDlgCtlInfo& operator=(const tagMaskDlgCtlInfo&) = default;
    // Back to the defaults, ready to describe the next control.
    void Clear();
};

// What every owner of a modal dialog implements.
class CMaskDlgOwner {
public:
    virtual ~CMaskDlgOwner() = default;
    // A button was pressed and released; the owner hides the dialog if it wants. Returns 1.
    virtual int OnMaskDlgCallBack(int tag) = 0;
    // Asked at every touch start while the dialog shows: true lets the touch
    // through to the owner's menus.
    virtual bool OnMaskDlgTouchFilter(eng::Vec2 point) = 0;
};

class CMaskDialog : public eng::Layer {
public:
    enum {
        kOwnerResultOfProvice = 0,
        kOwnerSkillUpgrade = 1,
        kOwnerToolShop = 2,
        kOwnerSetGame = 4,
        kOwnerShop = 5,
    };
    static constexpr int kTouchPriority = -129;  // ahead of every menu (-128)
    static constexpr int kZMenu = 10;

    static eng::Ref<CMaskDialog> create();
    const char* gameClassName() const override { return "CMaskDialog"; }

    virtual void backCallback(eng::Node* sender);
    virtual void SetCallBackObject(CMaskDlgOwner* owner, int kind);
    virtual bool AddCtlInfo(tagMaskDlgCtlInfo& info);
    // One record per call, so a dialog reads as its list of controls.
    void AddPicture(const std::string& name, eng::Vec2 pos, int zOrder, bool fromFile, int tag = 0,
                    bool visible = true);
    void AddButton(const std::string& normal, const std::string& selected, eng::Vec2 pos, int tag, bool fromFile);
    virtual bool SetCtlVisible(int tag, bool visible);
    virtual bool GetCtlVisible(int tag);
    virtual bool SetCtlEnable(int tag, bool enable);
    virtual bool GetCtlEnable(int tag);
    virtual bool SetCtlVisible(const std::string& name, bool visible);
    virtual bool GetCtlVisible(const std::string& name);
    virtual bool SetCtlEnable(const std::string& name, bool enable);
    virtual bool GetCtlEnable(const std::string& name);
    virtual bool GetCallBackTouchFilter(eng::Vec2 point);

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(eng::Touch* touch) override;

    size_t GetCtlCount() const { return m_vecCtlInfo.size(); }
    eng::Menu* GetMenu() const { return m_pMenu; }

protected:
    CMaskDialog();

private:
    bool OwnerListens() const;
    tagMaskDlgCtlInfo* FindByTag(int tag);
    tagMaskDlgCtlInfo* FindByName(const std::string& name);
    static bool SetVisible(tagMaskDlgCtlInfo* info, bool visible);
    static bool GetVisible(const tagMaskDlgCtlInfo* info);
    static bool SetEnable(tagMaskDlgCtlInfo* info, bool enable);
    static bool GetEnable(const tagMaskDlgCtlInfo* info);

    std::vector<tagMaskDlgCtlInfo> m_vecCtlInfo;
    CMaskDlgOwner* m_pCallBackObj = nullptr;
    int32_t m_nCallBackType = -1;  // no owner: nothing is called
    eng::Menu* m_pMenu = nullptr;
};
