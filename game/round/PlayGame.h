#pragma once
// The quiz round at one city: five timed questions, the four tools, the
// pause menu, then the hand-over to the city result.
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "questions/ReadBase.h"
#include "round/PlayGameStop.h"
#include "round/RoundResult.h"

class CPlayGame : public eng::Layer, public CPlayGameStopOwner {
public:
    static eng::Ref<CPlayGame> create();
    static eng::Ref<eng::Scene> scene(int province, int city);
    const char* gameClassName() const override { return "CPlayGame"; }
    ~CPlayGame() override;

    // Tags of the round's buttons and pictures.
    enum {
        kTagAnswerA = 1,  // answers A … D are 1 … 4
        kTagAnswerD = 4,
        kTagPause = 6,
        kTagQuestionNum = 10,
        kTagTool1 = 11,  // tools 1 … 4 are 11 … 14
        kTagTool4 = 14,
        kTagToolNum = 15,  // 15, 17, 19, 21 with two glyphs each
        kTagAnswerLabelA = 25,
        kTagAnswerLabelB = 27,
        kTagAnswerLabelC = 28,
        kTagAnswerLabelD = 29,
        kTagJudge = 30,
        kTagClock = 31,
        kTagClockTens = 32,
        kTagToolMark = 56,  // 56 … 59
        kTagTimeHint = 66,
        kTagCurtain = 67,
        kTagReadFailed = 70,
        kTagTextLine = 100,  // 100 … 109
    };

    static constexpr int kQuestions = 5;
    static constexpr int kRecordsPerRound = 10;
    static constexpr int kMaxTextLines = 5;
    static constexpr int kTextSize = 25;
    static constexpr float kTimeLimit = 20.0f;
    static constexpr float kGameStartDelay = 1.0f;
    static constexpr float kCurtainDownSeconds = 1.5f;
    static constexpr float kShowQuestionDelay = 2.5f;
    static constexpr float kCurtainUpSeconds = 0.5f;
    static constexpr float kReadQuestionDelay = 3.0f;
    static constexpr float kJudgeSeconds = 1.5f;
    static constexpr float kNextQuestionDelay = 3.5f;

    void setMapIndex(int province, int city);
    void LoadDataBase(int province, int city);
    void GameStart(float dt);
    void ShowQuestion(float dt);
    void ReadQuestion(float dt);
    void TimeShow();
    void ReadTime(float dt);
    void ReadPlayGameTime(float dt);
    void judgeAnswerShow(int answer, bool timeout);
    void NextQuestion(eng::Node* node);
    void NextQuestionReadTime(float dt);
    void backCallback(eng::Node* sender);
    void keyBackClicked() override;

    // Tools: drawToolNum(k) checks and spends one tool k (0: only redraws),
    // giving the stock left or -1; UseringTool applies the tool of button tag.
    int drawToolNum(int k);
    void UseringTool(int tag, int left);

    void DrawMunltiText(const char* text, const char* font, int size, eng::Vec2 pos, eng::Size box, int z,
                        int tag);
    // Breaks a GBK text into at most maxLines lines of `width`: a two-byte
    // character is `size` wide, a one-byte one half that (rounded up). Text
    // that needs more lines is dropped. Returns the lines used (1 for "").
    // Closing marks hang and opening marks move down (base/TextLines.h).
    static int GetText(const char* text, std::string* lines, int maxLines, int size, int width);
    void DrawTimeNum(long value, eng::Vec2 pos, const char* prefix, int z, int tag);
    void DrawNum(long value, eng::Vec2 pos, const char* prefix, int z, int tag);
    void AnswerAction(eng::Node* node, eng::Vec2 to);

    // The clock's digit set for t seconds left.
    static const char* ClockPrefix(float t);
    // Seconds a question gets: 20, or for the boy by skill level.
    static float TimeLimitFor(int sex, int skillLevel);
    // Time bar, ten pairs: what one clock tick at t seconds left hides, and
    // what the time tool shows again when the clock is set to `left`.
    static void TimeBarTick(float t, bool front[10], bool back[10]);
    static void TimeBarRefill(float left, bool front[10], bool back[10]);

    // The pause menu's resume.
    void ResumeFromPause() override;
    void SetAnswerButtonsEnabled(bool on);
    bool IsPauseShown() const;

    // Round state (read by the pause menu and the tests).
    int32_t m_nProvince = 1;
    int32_t m_nCityID = 101;
    int32_t m_nQuestion = 0;
    int32_t m_nRightAnswer = 0;
    int32_t m_nRightNum = 0;
    int32_t m_nChangeBase = kRecordsPerRound;
    int32_t m_nStored = 0;
    int32_t m_nTextLines = 0;
    float m_fGameTime = 0;
    float m_fTimeLeft = 0;
    float m_fTimeLimit = 0;
    bool m_bJudged = false;
    bool m_bCountTime = true;
    bool m_bTimerOn = true;
    bool m_bCutOneFree = true;
    bool m_bCutTwoFree = true;
    bool m_bChangeFree = true;
    bool m_bLocked = true;
    bool m_bTimeHint = true;
    tagReadBase* m_pQuestions = nullptr;
    tagReadBase m_Round[kQuestions] = {};
    // The bank could not supply the round: only the message and its way back.
    bool m_bReadFailed = false;

    void onEnter() override;
    void onExit() override;

protected:
    CPlayGame();

private:
    void BuildScreen();
    void ShowReadFailed();
    void DrawAnswerLabels(const tagReadBase& q, bool placed);
    void RemoveQuestionSprites();
    void RemoveClock();
    void DrawClock(float t);
    void ShowTextLines();
    void ShowTimeBar(bool on);
    void ApplyTimeBar(const bool front[10], const bool back[10]);
    void ShowTimeHint();
    void PlaySound(const char* name);
    void StopTimers();
    eng::Node* AnswerLabel(int answer) const;  // 1 … 4

    eng::Size m_szWin;
    eng::Size m_szScale{1, 1};
    CPlayGameStop* m_pStop = nullptr;
    eng::Menu* m_pMenu = nullptr;
    eng::MenuItem* m_pAnswerBtn[4] = {};
    eng::Sprite* m_pToolMark[4] = {};
    eng::Sprite* m_pSnowFront[10] = {};
    eng::Sprite* m_pSnowBack[10] = {};
    eng::Label* m_pTextLine[kMaxTextLines] = {};
};
