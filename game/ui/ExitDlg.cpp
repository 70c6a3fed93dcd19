#include "ui/ExitDlg.h"

#include "app/GlobalUtil.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {
enum { kZBack = 0, kZFrame = 1, kZTitle = 2, kZMenu = 3 };
}

CExitDlg::CExitDlg() { eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas); }

void CExitDlg::SetParentObj(CExitDlgOwner* owner, int kind) {
    m_pParentObj = owner;
    m_nParentType = kind;
}

void CExitDlg::SetTitleImgName(const char* name) {
    if (eng::Node* old = getChildByTag(kTagTitle)) removeChild(old, true);
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Ref<eng::Sprite> title = eng::Sprite::createWithSpriteFrameName(name ? name : "");
    title->setPosition(win.width * 0.50f, win.height * 0.77f);
    GlobalUtil::setScale(title.get());
    addChild(title, kZTitle, kTagTitle);
}

void CExitDlg::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();

    eng::Ref<eng::Sprite> back = eng::Sprite::create("ImgCommon/MasklayerBack.png");
    back->setPosition(win.width * 0.50f, win.height * 0.50f);
    GlobalUtil::setScale(back.get());
    addChild(back, kZBack);

    eng::Ref<eng::Sprite> frame = eng::Sprite::createWithSpriteFrameName("ImgExit_Dlg.png");
    frame->setPosition(win.width * 0.50f, win.height * 0.70f);
    GlobalUtil::setScale(frame.get());
    addChild(frame, kZFrame);

    const eng::Size sc = GlobalUtil::getScaleValue();
    auto onPress = [this](eng::Node* sender) { backCallback(sender); };
    eng::Ref<eng::MenuItemImage> ok =
        eng::MenuItemImage::createWithFrames("ImgExit_OK1.png", "ImgExit_OK2.png", "", onPress);
    ok->setPosition(win.width * 0.27f, win.height * 0.66f);
    ok->setScale(sc.width, sc.height);
    ok->setTag(kTagOK);
    eng::Ref<eng::MenuItemImage> no =
        eng::MenuItemImage::createWithFrames("ImgExit_NO1.png", "ImgExit_NO2.png", "", onPress);
    no->setPosition(win.width * 0.71f, win.height * 0.66f);
    no->setScale(sc.width, sc.height);
    no->setTag(kTagNO);

    eng::Ref<eng::Menu> menu = eng::Menu::create(ok, no);
    menu->setPosition(0, 0);
    addChild(menu, kZMenu);
}

void CExitDlg::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CExitDlg::backCallback(eng::Node* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    if (tag != kTagOK && tag != kTagNO) return;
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
