#pragma once
// The round's pause menu: resume, leave to the province selection, restart
// the province (both asked in the exit dialog), music and sound switches and
// the web page. A hidden child layer of the round.
#include <cstdint>

#include "engine/Engine.h"
#include "ui/ExitDlg.h"

// What the round gives its pause menu: the way back into the round.
class CPlayGameStopOwner {
public:
    virtual ~CPlayGameStopOwner() = default;
    virtual void ResumeFromPause() = 0;
};

class CPlayGameStop : public eng::Layer, public CExitDlgOwner {
public:
    enum {
        kTagLeave = 7,
        kTagRestart = 8,
        kTagResume = 9,
        kTagSoundOn = 60,
        kTagSoundOff = 61,
        kTagMusicOn = 62,
        kTagMusicOff = 63,
        kTagMenu = 64,
        kTagWebPage = 150,
    };
    enum { kZBack = 0, kZMenu = 1, kZExitDlg = 5 };
    enum { kExitNone = 0, kExitLeave = 1, kExitRestart = 2 };
    static constexpr const char* kWebPage = "/d.aspx?id=6";

    static eng::Ref<CPlayGameStop> create();
    const char* gameClassName() const override { return "CPlayGameStop"; }

    void SetCPlayGame(CPlayGameStopOwner* round) { m_pPlayGame = round; }
    void SetEnableBtn(bool on);
    void backCallback(eng::Node* sender);
    void ExitDlgCallBack(bool bOK) override;

    void onEnter() override;
    void onExit() override;

    int32_t m_nExitMode = kExitNone;

protected:
    CPlayGameStop() = default;

private:
    void ShowSwitch(int onTag, int offTag, bool settingOn);

    CPlayGameStopOwner* m_pPlayGame = nullptr;
    CExitDlg* m_pExitDlg = nullptr;
    eng::Menu* m_pMenu = nullptr;
};
