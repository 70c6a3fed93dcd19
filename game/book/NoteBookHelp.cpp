/*
 * Builds a window-sized page with a close button and a two-state tick, and sends both through one
 * callback that tells them apart by tag. Closing only hides the page and reports to the owner, so
 * the page object stays in place. The tick writes its flag to the stored record and to the running
 * game's globals.
 */
#include "book/NoteBookHelp.h"

#include "base/GlobalUtil.h"
#include "base/ScreenBuild.h"
#include "engine/menu/Menu.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"
#include "state/GlobalGameUnits.h"

// The atlas is loaded before onEnter asks for its frames, and onExit gives it up again.
CNoteBookHelp::CNoteBookHelp() { eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas); }

void CNoteBookHelp::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = getContentSize();  // the page is window-sized
    const eng::Size sc = GlobalUtil::getScaleValue();
    auto cb = [this](eng::Node* sender) { backCallback(sender); };

    addChild(CreateScaledSprite("ImgBookHelpBK.png", {win.width * 0.50f, win.height * 0.50f}), kZBack);

    eng::Ref<eng::MenuItemImage> close =
        eng::MenuItemImage::createWithFrames("BtnBookHelpClose1.png", "BtnBookHelpClose2.png", "", cb);
    close->setPosition(win.width * 0.90f, win.height * 0.90f);
    close->setScale(sc.width, sc.height);
    close->setTag(kTagClose);

    // The two faces carry no callback of their own; the toggle takes it. Their order in the list
    // is the state number, so off is 0 (kStateShowNext) and on is 1 (kStateHideNext).
    eng::Ref<eng::MenuItemImage> off =
        eng::MenuItemImage::createWithFrames("BtnBookHelpSelect1.png", "BtnBookHelpSelect1.png", "");
    eng::Ref<eng::MenuItemImage> on =
        eng::MenuItemImage::createWithFrames("BtnBookHelpSelect2.png", "BtnBookHelpSelect2.png", "");
    eng::Ref<eng::MenuItemToggle> select = eng::MenuItemToggle::create(cb, {off, on});
    select->setSelectedIndex(kStateShowNext);
    select->setPosition(win.width * 0.26f, win.height * 0.05f);
    select->setScale(sc.width, sc.height);
    select->setTag(kTagSelect);

    eng::Ref<eng::Menu> menu = eng::Menu::create(close, select);
    menu->setPosition(0, 0);
    addChild(menu, kZMenu, kTagMenu);
}

void CNoteBookHelp::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CNoteBookHelp::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagClose:
            setVisible(false);
            if (m_pNoteBook) m_pNoteBook->SetHelpShow(false);
            break;
        case kTagSelect: {
            auto* toggle = dynamic_cast<eng::MenuItemToggle*>(sender);
            if (!toggle) return;
            const unsigned state = toggle->getSelectedIndex();
            if (state != kStateShowNext && state != kStateHideNext) return;
            const uint8_t flag = state == kStateShowNext ? 1 : 0;
            // Loading first brings in the whole record, so the save changes this one field and
            // keeps the others; a load after the assignment could overwrite it.
            GlobalGameRecord.LoadRecord();
            GlobalGameRecord.m_GameRecord.bNoteHelp = flag;
            g_GlobalGameUnits.bNoteHelp = flag;
            GlobalGameRecord.SaveRecord();
            break;
        }
        default:
            break;
    }
}
