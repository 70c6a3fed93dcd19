/*
 * Lets the player switch music and sound and erase the saved data. A switch goes from backCallback
 * to SwitchSetting, which changes the saved record, the copy in g_GlobalGameUnits and the visible
 * button together. Erasing takes two steps: the menu button only shows the mask dialog, and the
 * dialog reports the answer to OnMaskDlgCallBack. While that dialog shows, backCallback ignores
 * the menu.
 */
#include "ui/SetGame.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/audio/AudioEngine.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

eng::Ref<CSetGame> CSetGame::create() { return eng::Ref<CSetGame>(new CSetGame()); }

eng::Ref<eng::Scene> CSetGame::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CSetGame::CSetGame() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

void CSetGame::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgSetGame/SetGameBack.png", {w * 0.50f, h * 0.50f}), kZBack);

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "SetGameReturn1.png", "SetGameReturn2.png", 0.10f, 0.90f},
        {kTagAbout, "SetGameAbout.png", "SetGameAbout2.png", 0.50f, 0.26f},
        {kTagCleanAll, "SetGameCleanAll.png", "SetGameCleanAll2.png", 0.50f, 0.13f},
        {kTagMusicOpen, "SetGameMusicOpen.png", "SetGameMusicOpen.png", 0.60f, 0.545f},
        {kTagMusicClose, "SetGameMusicClose.png", "SetGameMusicClose.png", 0.60f, 0.545f},
        {kTagSoundOpen, "SetGameSoundOpen.png", "SetGameSoundOpen.png", 0.60f, 0.41f},
        {kTagSoundClose, "SetGameSoundClose.png", "SetGameSoundClose.png", 0.60f, 0.41f},
    };
    eng::Ref<eng::Menu> menu = BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); });
    // The layer owns the menu as a child, and SwitchSetting uses this pointer to find the buttons
    // it swaps.
    m_pMenu = menu.get();
    addChild(menu, kZMenu, kTagMenu);

    // Of each pair in one place only the button that changes the state shows.
    GlobalGameRecord.LoadRecord();
    const bool music = GlobalGameRecord.m_GameRecord.bMusic != 0;
    const bool sound = GlobalGameRecord.m_GameRecord.bSound != 0;
    // These four lookups are used without a check, so the table above must keep an entry for each
    // of the tags.
    menu->getChildByTag(kTagMusicOpen)->setVisible(!music);
    menu->getChildByTag(kTagMusicClose)->setVisible(music);
    menu->getChildByTag(kTagSoundOpen)->setVisible(!sound);
    menu->getChildByTag(kTagSoundClose)->setVisible(sound);

    // The owner and all controls are set before the dialog joins the layer, because its onEnter
    // builds the nodes from the records present at that moment.
    eng::Ref<CMaskDialog> dlg = CMaskDialog::create();
    dlg->SetCallBackObject(this, CMaskDialog::kOwnerSetGame);
    dlg->AddPicture("ImgCommon/MasklayerBack.png", {w * 0.50f, h * 0.50f}, 0, true);
    dlg->AddPicture("SetGameCleanShow.png", {w * 0.50f, h * 0.60f}, 1, false);
    dlg->AddButton("SetGameTrue.png", "SetGameTrue2.png", {w * 0.27f, h * 0.545f}, kTagCleanYes, false);
    dlg->AddButton("SetGameFalse.png", "SetGameFalse2.png", {w * 0.71f, h * 0.545f}, kTagCleanNo, false);
    dlg->setVisible(false);
    m_pMaskDlg = dlg.get();
    addChild(dlg, kZMaskDlg);
}

void CSetGame::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CSetGame::keyBackClicked() {
    CGameStatus::PlayBtnSound();
    SceneFlow::GoTitle();
}

void CSetGame::backCallback(eng::Node* sender) {
    if (!sender) return;
    if (m_pMaskDlg && m_pMaskDlg->isVisible()) return;
    switch (sender->getTag()) {
        case kTagReturn:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoTitle();
            break;
        case kTagAbout:
            SceneFlow::GoAbout();
            break;
        case kTagCleanAll:
            // Nothing is erased yet; that waits for kTagCleanYes from the dialog.
            if (m_pMaskDlg) m_pMaskDlg->setVisible(true);
            break;
        case kTagMusicOpen:
        case kTagMusicClose:
        case kTagSoundOpen:
        case kTagSoundClose:
            SwitchSetting(sender->getTag());
            break;
        default:
            break;
    }
}

// The tag carries both the setting and its new value. kTagMusicClose, for example, gives music
// true and v 0: bMusic is saved as 0, the volume drops to 0, and the Close button gives way to the
// Open button.
void CSetGame::SwitchSetting(int tag) {
    const bool music = tag == kTagMusicOpen || tag == kTagMusicClose;
    const uint8_t v = (tag == kTagMusicOpen || tag == kTagSoundOpen) ? 1 : 0;

    // The record is read again first, so the save changes just this one setting in what is stored.
    // Unsaved changes in memory, such as the title screen's share count, are dropped by this.
    GlobalGameRecord.LoadRecord();
    if (music)
        GlobalGameRecord.m_GameRecord.bMusic = v;
    else
        GlobalGameRecord.m_GameRecord.bSound = v;
    GlobalGameRecord.SaveRecord();

    if (music) {
        g_GlobalGameUnits.bMusic = v;
        // Never started or stopped here: off is volume 0.
        eng::AudioEngine::instance().setBackgroundMusicVolume(v ? 1.0f : 0.0f);
    } else {
        // Sound has no volume to adjust here; the record and the shared copy are all that changes.
        g_GlobalGameUnits.bSound = v;
    }

    if (!m_pMenu) return;
    // This needs each Close tag to be exactly one above its Open tag. An Open press then shows tag
    // + 1 and a Close press shows tag - 1, so renumbering the tags must keep the pairs adjacent.
    const int partner = (tag == kTagMusicOpen || tag == kTagSoundOpen) ? tag + 1 : tag - 1;
    if (eng::Node* pressed = m_pMenu->getChildByTag(tag)) pressed->setVisible(false);
    if (eng::Node* other = m_pMenu->getChildByTag(partner)) other->setVisible(true);
}

// The dialog does not close itself when a button is pressed, so both answers hide it here. Only
// kTagCleanYes goes on to clear the data, and an unknown tag leaves everything as it was.
int CSetGame::OnMaskDlgCallBack(int tag) {
    switch (tag) {
        case kTagCleanYes:
            if (m_pMaskDlg) m_pMaskDlg->setVisible(false);
            GlobalGameRecord.ClearAllData();
            break;
        case kTagCleanNo:
            if (m_pMaskDlg) m_pMaskDlg->setVisible(false);
            break;
        default:
            break;
    }
    return 1;
}

// No point is let through, so while the question shows, a touch either presses one of its buttons
// or closes it without erasing anything.
bool CSetGame::OnMaskDlgTouchFilter(eng::Vec2) { return false; }
