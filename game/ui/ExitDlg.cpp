/*
 * Shows a yes/no question and hands the answer to its owner without acting on it. SetParentObj
 * names the receiver and SetTitleImgName sets the question, while onEnter adds the backdrop, frame
 * and buttons. A press then runs through backCallback to the owner's ExitDlgCallBack.
 */
#include "ui/ExitDlg.h"

#include "base/GlobalUtil.h"
#include "base/ScreenBuild.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {
// The title can be added before onEnter adds the frame, so its higher z value, not the order of
// adding, puts it on top.
enum { kZBack = 0, kZFrame = 1, kZTitle = 2, kZMenu = 3 };
}

CExitDlg::CExitDlg() { eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas); }

// The owner is kept as a plain pointer, not owned here: it must outlive the dialog or be reset to
// null, which silences the answers.
void CExitDlg::SetParentObj(CExitDlgOwner* owner, int kind) {
    m_pParentObj = owner;
    m_nParentType = kind;
}

void CExitDlg::SetTitleImgName(const char* name) {
    // Removing the old picture first keeps a single title under this tag, however often the
    // question changes.
    if (eng::Node* old = getChildByTag(kTagTitle)) removeChild(old, true);
    const eng::Size win = eng::Director::instance().getWinSize();
    addChild(CreateScaledSprite(name, {win.width * 0.50f, win.height * 0.77f}), kZTitle, kTagTitle);
}

void CExitDlg::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();

    addChild(CreateScaledImage("ImgCommon/MasklayerBack.png", {win.width * 0.50f, win.height * 0.50f}), kZBack);
    addChild(CreateScaledSprite("ImgExit_Dlg.png", {win.width * 0.50f, win.height * 0.70f}), kZFrame);

    static const tagButtonDef kButtons[] = {
        {kTagOK, "ImgExit_OK1.png", "ImgExit_OK2.png", 0.27f, 0.66f},
        {kTagNO, "ImgExit_NO1.png", "ImgExit_NO2.png", 0.71f, 0.66f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);
}

void CExitDlg::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CExitDlg::backCallback(eng::Node* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    if (tag != kTagOK && tag != kTagNO) return;
    // An owner set with a kind not listed here, such as the initial 0, gets no answer.
    switch (m_nParentType) {
        case kOwnerIndex:
        case kOwnerMapOfCity:
        case kOwnerPauseMenu:
        case kOwnerResultOfCity:
            if (m_pParentObj) m_pParentObj->ExitDlgCallBack(tag == kTagOK);
            break;
        default:
            break;
    }
}
