/*
 * Builds the pause menu when the layer is entered and turns each button press into an action
 * through one callback that switches on the sender's tag. Resume calls back into the owner and
 * hides the layer. Leave and restart only note the wish in m_nExitMode and show the exit dialog;
 * the scene changes later, in ExitDlgCallBack. The music and sound switches write the stored
 * record and the running settings together, so that both agree.
 */
#include "round/PlayGameStop.h"

#include <string>

#include "base/GlobalUtil.h"
#include "base/HostBridge.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

eng::Ref<CPlayGameStop> CPlayGameStop::create() { return eng::Ref<CPlayGameStop>(new CPlayGameStop()); }

void CPlayGameStop::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgCommon/MasklayerBack.png", {0.50f * w, 0.50f * h}), kZBack);
    addChild(CreateScaledSprite("PlayGame_Stop.png", {0.50f * w, 0.50f * h}), kZBack);

    // The four switches use one picture for both states.
    static const tagButtonDef kItems[] = {
        {kTagLeave, "PlayGame_Stop5.png", "PlayGame_Stop6.png", 0.25f, 0.65f},
        {kTagResume, "PlayGame_Stop3.png", "PlayGame_Stop4.png", 0.50f, 0.63f},
        {kTagRestart, "PlayGame_Stop1.png", "PlayGame_Stop2.png", 0.75f, 0.65f},
        {kTagMusicOn, "PalyGameMusicOpen.png", "PalyGameMusicOpen.png", 0.30f, 0.53f},
        {kTagMusicOff, "PlayGameMusicClose.png", "PlayGameMusicClose.png", 0.30f, 0.53f},
        {kTagSoundOn, "PlayGameSoundOpen.png", "PlayGameSoundOpen.png", 0.71f, 0.53f},
        {kTagSoundOff, "PlayGameSoundClose.png", "PlayGameSoundClose.png", 0.71f, 0.53f},
        {kTagWebPage, "PlayGame_GuangGao.png", "PlayGame_GuangGao.png", 0.50f, 0.229f},
    };
    eng::Ref<eng::Menu> menu = BuildButtonMenu(kItems, [this](eng::Node* sender) { backCallback(sender); });
    m_pMenu = menu.get();
    addChild(menu, kZMenu, kTagMenu);

    eng::Ref<CExitDlg> dlg = eng::makeRef<CExitDlg>();
    dlg->SetParentObj(this, CExitDlg::kOwnerPauseMenu);
    dlg->setVisible(false);
    dlg->setPosition(0, 0);
    // Plain pointer for later calls; the child list holds the dialog once the local reference is
    // gone, so onExit has to clear this pointer.
    m_pExitDlg = dlg.get();
    addChild(dlg, kZExitDlg);

    GlobalGameRecord.LoadRecord();
    ShowSwitch(kTagMusicOn, kTagMusicOff, GlobalGameRecord.m_GameRecord.bMusic != 0);
    ShowSwitch(kTagSoundOn, kTagSoundOff, GlobalGameRecord.m_GameRecord.bSound != 0);
}

void CPlayGameStop::onExit() {
    removeAllChildrenWithCleanup(true);
    // The children have just been removed, so these pointers must not be used again. The other
    // methods test them for null, and the next onEnter builds new objects.
    m_pMenu = nullptr;
    m_pExitDlg = nullptr;
    eng::Layer::onExit();
}

// With the setting on, the item that switches it off is the one shown.
void CPlayGameStop::ShowSwitch(int onTag, int offTag, bool settingOn) {
    // The two items of a pair lie on the same spot, so exactly one may be visible. With music on,
    // item 62 (switch on) is hidden and item 63 (switch off) is shown; a press on 63 then swaps
    // them.
    if (!m_pMenu) return;
    if (eng::Node* on = m_pMenu->getChildByTag(onTag)) on->setVisible(!settingOn);
    if (eng::Node* off = m_pMenu->getChildByTag(offTag)) off->setVisible(settingOn);
}

void CPlayGameStop::SetEnableBtn(bool on) {
    if (!m_pMenu) return;
    static const int kTags[] = {kTagLeave, kTagResume, kTagRestart, kTagMusicOn, kTagMusicOff, kTagSoundOn,
                                kTagSoundOff};
    // A tag with no child, or with a child that is not a menu item, gives null from the cast and
    // is skipped.
    for (int tag : kTags)
        if (auto* item = dynamic_cast<eng::MenuItem*>(m_pMenu->getChildByTag(tag))) item->setEnabled(on);
}

void CPlayGameStop::backCallback(eng::Node* sender) {
    if (!sender) return;
    // A reference into the global record, not a copy: what is set through r is what SaveRecord
    // writes.
    tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    switch (sender->getTag()) {
        case kTagLeave:
        case kTagRestart: {
            // While the dialog is up a second request is dropped, so m_nExitMode still matches the
            // question on screen when the answer comes.
            if (!m_pExitDlg || m_pExitDlg->isVisible()) return;
            const bool leave = sender->getTag() == kTagLeave;
            CGameStatus::PlayBtnSound();
            SetEnableBtn(false);
            m_nExitMode = leave ? kExitLeave : kExitRestart;
            m_pExitDlg->SetTitleImgName(leave ? "ImgExit_Province.png" : "ImgExit_ReStart.png");
            m_pExitDlg->setVisible(true);
            break;
        }
        case kTagResume:
            CGameStatus::PlayBtnSound();
            if (m_pPlayGame) m_pPlayGame->ResumeFromPause();
            setVisible(false);
            break;
        case kTagMusicOn:
        case kTagMusicOff: {
            const bool on = sender->getTag() == kTagMusicOn;
            // Load comes before the change: loading afterwards would overwrite the new switch
            // value before it is saved.
            GlobalGameRecord.LoadRecord();
            r.bMusic = on ? 1 : 0;
            GlobalGameRecord.SaveRecord();
            g_GlobalGameUnits.bMusic = r.bMusic;
            // Only the volume changes. The track is neither stopped nor started here, so switching
            // back on needs no knowledge of which track it was.
            eng::AudioEngine::instance().setBackgroundMusicVolume(on ? 1.0f : 0.0f);
            ShowSwitch(kTagMusicOn, kTagMusicOff, on);
            break;
        }
        case kTagSoundOn:
        case kTagSoundOff: {
            const bool on = sender->getTag() == kTagSoundOn;
            GlobalGameRecord.LoadRecord();
            r.bSound = on ? 1 : 0;
            GlobalGameRecord.SaveRecord();
            // Sound has no volume call like the music above; the running copy of the flag is all
            // that changes besides the record.
            g_GlobalGameUnits.bSound = r.bSound;
            ShowSwitch(kTagSoundOn, kTagSoundOff, on);
            break;
        }
        case kTagWebPage: {
            std::string url = MakeDownloadUrl(kWebPage);
            TCPSocketGoUrl(url.data());  // the answer is not used here
            break;
        }
        default:
            break;
    }
}

// The answer to the exit dialog. A refusal hides it and gives the buttons back that backCallback
// disabled. Consent takes the province from the global game status, not from the owner, and
// m_nExitMode picks the target; with kExitNone nothing happens.
void CPlayGameStop::ExitDlgCallBack(bool bOK) {
    if (!bOK) {
        if (m_pExitDlg) m_pExitDlg->setVisible(false);
        SetEnableBtn(true);
        return;
    }
    int province = 0, city = 0;
    g_GameStatus.GetCityInfo(province, city);
    if (m_nExitMode == kExitLeave)
        SceneFlow::GoSelGameScene(province);
    else if (m_nExitMode == kExitRestart)
        SceneFlow::BeginProvince(province);
}
