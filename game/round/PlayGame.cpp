/*
 * Runs one city round: it shows a series of questions, counts down the time for each, judges the
 * answers and hands the outcome to the city result. The opening is a chain of one-shot timers,
 * GameStart, ShowQuestion and ReadQuestion, after which ReadTime ticks each second. An answer or a
 * timeout goes through judgeAnswerShow to NextQuestion, which loads the next question or leaves
 * the screen. The flags m_bLocked, m_bJudged, m_bTimerOn and m_bCountTime decide what input and
 * ticks may do in each phase. Raw pointers to child nodes are kept beside the node tree and have
 * to be nulled whenever the children are removed.
 */
#include "round/PlayGame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "base/GlobalUtil.h"
#include "base/HostEnv.h"
#include "base/SceneFlow.h"
#include "base/TextLines.h"
#include "base/ScreenBuild.h"
#include "questions/DataBaseRead.h"
#include "round/PlayGameStop.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

namespace {
const char* const kAtlas = "ImgPlayGame/ImgPlayGame.plist";
const char* const kFont = "Marker Felt";
constexpr float kTextBoxWidth = 350.4f;
constexpr float kTextBoxHeight = 320.0f;
constexpr float kTimeToolFrameDelay = 0.1f;
constexpr int kTimeToolFrames = 7;
constexpr int kTimeBarPairs = 10;

const int kAnswerLabelTags[4] = {CPlayGame::kTagAnswerLabelA, CPlayGame::kTagAnswerLabelB,
                                 CPlayGame::kTagAnswerLabelC, CPlayGame::kTagAnswerLabelD};
// Answer buttons and labels: x off screen (left, right, left, right), then 0.50 w / 0.29 w.
const float kAnswerOffX[4] = {-0.50f, 1.50f, -0.50f, 1.50f};
const float kAnswerBtnY[4] = {0.275f, 0.20f, 0.125f, 0.05f};
// Each label lies 0.018 of the height below its button's centre, because labels are anchored at
// their lower left corner.
const float kAnswerLabelY[4] = {0.257f, 0.182f, 0.107f, 0.032f};
constexpr float kAnswerBtnX = 0.50f;
constexpr float kAnswerLabelX = 0.29f;
constexpr float kToolY = 0.393f;
const float kToolX[4] = {0.215f, 0.405f, 0.595f, 0.785f};
// Button tag 11 … 14 shows Tool4 … Tool1.
const char* const kToolPictures[4][2] = {{"PlayGame_Tool4.png", "PlayGame_Tool44.png"},
                                         {"PlayGame_Tool3.png", "PlayGame_Tool33.png"},
                                         {"PlayGame_Tool2.png", "PlayGame_Tool22.png"},
                                         {"PlayGame_Tool1.png", "PlayGame_Tool11.png"}};
const char* const kAnswerPictures[4][2] = {{"PlayGame_A.png", "PlayGame_A2.png"},
                                           {"PlayGame_B.png", "PlayGame_B2.png"},
                                           {"PlayGame_C.png", "PlayGame_C2.png"},
                                           {"PlayGame_D.png", "PlayGame_D2.png"}};

std::string Frame(const char* prefix, long digit) {
    char name[96];
    std::snprintf(name, sizeof name, "%s%ld.png", prefix, digit);
    return name;
}

// The digit 0 stands for the width of the whole set, so the digits of a set should be equally
// wide. A missing frame gives 0, and the digits then lie on top of each other.
float GlyphWidth(const char* prefix, float sx) {
    eng::SpriteFrame* f = eng::SpriteFrameCache::instance().findFrame(Frame(prefix, 0));
    return f ? f->originalSize().width * sx : 0.0f;
}

// A row with NULL or empty texts reads as empty strings; asking it would show
// a blank question or a blank answer to pick.
bool CanBeAsked(const tagReadBase& q) {
    return q.question[0] && q.answerA[0] && q.answerB[0] && q.answerC[0] && q.answerD[0];
}
}  // namespace

// ---------------------------------------------------------------- creation

CPlayGame::CPlayGame() {
    // The frames must be in the cache before BuildScreen creates sprites by frame name; onExit
    // takes them out again.
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

// onExit frees the array and nulls the pointer, so this covers a layer that was never entered;
// deleting null does nothing.
CPlayGame::~CPlayGame() { delete[] m_pQuestions; }

eng::Ref<CPlayGame> CPlayGame::create() { return eng::Ref<CPlayGame>(new CPlayGame()); }

eng::Ref<eng::Scene> CPlayGame::scene(int province, int city) {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    eng::Ref<CPlayGame> layer = create();
    // Must come before the layer is entered, because onEnter reads the questions for these two
    // numbers.
    layer->setMapIndex(province, city);
    s->addChild(layer);
    return s;
}

void CPlayGame::setMapIndex(int province, int city) {
    m_nProvince = province;
    m_nCityID = city;
    // A province play begins: its pool is drawn anew.
    if (city % 100 == 1) ClearProvincePool(province);
}

// ---------------------------------------------------------------- text layout

int CPlayGame::GetText(const char* text, std::string* lines, int maxLines, int size, int width) {
    return BreakGBKLines(text, lines, maxLines, size, width);
}

// Replaces the question text by one label per line. The old labels are removed by tag and their
// pointers nulled first, since a removed label may be gone. The new ones stay hidden until
// ShowTextLines is called, so the caller decides when the text appears.
void CPlayGame::DrawMunltiText(const char* text, const char* font, int size, eng::Vec2 pos, eng::Size box, int z,
                               int tag) {
    for (int t = tag; t < tag + 10; ++t) removeChildByTag(t);
    for (auto& l : m_pTextLine) l = nullptr;
    std::string lines[kMaxTextLines];
    // The breaking works on the GBK bytes, so it has to happen before each line is converted to
    // UTF-8.
    m_nTextLines = GetText(text, lines, kMaxTextLines, size, static_cast<int>(box.width));
    for (int j = 0; j < m_nTextLines; ++j) {
        eng::Ref<eng::Label> label = eng::Label::create(GBKToUTF8Copy(lines[j].c_str()), font,
                                                        static_cast<float>(size), box, eng::HAlign::Left,
                                                        eng::VAlign::Top);
        label->setColor({0, 0, 0});
        label->setScale(m_szScale.width, m_szScale.height);
        label->setPosition(pos.x, pos.y - static_cast<float>(j * size) * m_szScale.height);
        label->setVisible(false);
        addChild(label, z, tag + j);
        m_pTextLine[j] = label.get();
    }
}

// ---------------------------------------------------------------- numbers, clock, time bar

void CPlayGame::DrawTimeNum(long value, eng::Vec2 pos, const char* prefix, int z, int tag) {
    if (value < 0) value = 0;
    value %= 100;
    const float gw = GlyphWidth(prefix, m_szScale.width);
    const long digits[2] = {value % 10, value / 10};
    for (int i = 0; i < 2; ++i) {
        eng::Ref<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(Frame(prefix, digits[i]));
        s->setPosition(pos.x + static_cast<float>(2 - i) * gw, pos.y);
        s->setScale(m_szScale.width, m_szScale.height);
        addChild(s, z, tag + i);
    }
}

// Draws as many digits as the value has, from the right, without its sign. For 205 the 5 goes
// three widths right of pos.x, then the 0 and the 2, with tags counting up from the ones digit.
// Old digits are not removed here; that is up to the caller.
void CPlayGame::DrawNum(long value, eng::Vec2 pos, const char* prefix, int z, int tag) {
    if (value < 0) value = -value;
    int d = 1;
    for (long v = value; v >= 10; v /= 10) ++d;
    const float gw = GlyphWidth(prefix, m_szScale.width);
    float x = pos.x + static_cast<float>(d) * gw;
    long v = value;
    for (int i = 0; i < d; ++i) {
        eng::Ref<eng::Sprite> s = eng::Sprite::createWithSpriteFrameName(Frame(prefix, v % 10));
        s->setPosition(x, pos.y);
        s->setScale(m_szScale.width, m_szScale.height);
        addChild(s, z, tag + i);
        v /= 10;
        x -= gw;
    }
}

// The upper bounds are included: 13 is yellow and 14 green, 6 is red and 7 yellow. The top bound
// of 30 matches the longest limit TimeLimitFor gives.
const char* CPlayGame::ClockPrefix(float t) {
    if (t > 13 && t <= 30) return "PlayGameBGreen";
    if (t > 6 && t <= 13) return "PlayGameBYellow";
    return "PlayGameBRed";
}

// Sex 2 gets longer per question by skill level, up to 30 seconds; another sex or an unknown level
// gets the normal limit.
float CPlayGame::TimeLimitFor(int sex, int skillLevel) {
    if (sex != 2) return kTimeLimit;
    switch (skillLevel) {
        case 0: return 21.0f;
        case 1: return 22.0f;
        case 2: return 24.0f;
        case 3: return 30.0f;
        default: return kTimeLimit;
    }
}

// Turns pairs off from the left, one for every two seconds gone, and never turns one on, so the
// caller must pass in what is visible now. With 5 seconds gone, u / 2 is 2.5 and the fronts of
// pairs 0, 1 and 2 go out. The backs follow when the rounded time left is even, which makes a pair
// vanish in two steps.
void CPlayGame::TimeBarTick(float t, bool front[10], bool back[10]) {
    if (t >= kTimeLimit) return;  // a skill bonus keeps the bar full
    const float u = kTimeLimit - t;
    const bool even = (std::lround(t) % 2) == 0;
    for (int n = 0; n < kTimeBarPairs; ++n) {
        if (static_cast<float>(n) < u / 2) {
            front[n] = false;
            if (even) back[n] = false;
        }
    }
}

// Turns pairs back on after the time tool and leaves those before i0 alone. With 12 seconds left v
// is 4, and pairs 4 to 9 come back whole. With 13 left v is 3.5: pair 3 shows just its back, pairs
// 4 to 9 both parts. With nothing left v is 10, past the last pair, and nothing changes.
void CPlayGame::TimeBarRefill(float left, bool front[10], bool back[10]) {
    const float v = 10.0f - left / 2;
    int i0 = static_cast<int>(v);
    if (i0 > 9) return;
    if (i0 < 0) i0 = 0;
    for (int n = i0; n < kTimeBarPairs; ++n) {
        back[n] = true;
        front[n] = n != i0 || std::fmod(v, 2.0f) == 0.0f;
    }
}

void CPlayGame::RemoveClock() {
    removeChildByTag(kTagClock);
    removeChildByTag(kTagClockTens);
}

void CPlayGame::DrawClock(float t) {
    // The old digits go first; otherwise the new ones would be drawn over them under the same
    // tags.
    RemoveClock();
    DrawTimeNum(std::lround(t), {0.76f * m_szWin.width, 0.525f * m_szWin.height}, ClockPrefix(t), 3, kTagClock);
}

void CPlayGame::ShowTimeBar(bool on) {
    for (int i = 0; i < kTimeBarPairs; ++i) {
        if (m_pSnowFront[i]) m_pSnowFront[i]->setVisible(on);
        if (m_pSnowBack[i]) m_pSnowBack[i]->setVisible(on);
    }
}

void CPlayGame::ApplyTimeBar(const bool front[10], const bool back[10]) {
    for (int i = 0; i < kTimeBarPairs; ++i) {
        if (m_pSnowFront[i]) m_pSnowFront[i]->setVisible(front[i]);
        if (m_pSnowBack[i]) m_pSnowBack[i]->setVisible(back[i]);
    }
}

void CPlayGame::ShowTextLines() {
    // Pointers can be null for lines that were dropped, and m_nTextLines is not reset when they
    // are, so each one is checked.
    for (int j = 0; j < m_nTextLines && j < kMaxTextLines; ++j)
        if (m_pTextLine[j]) m_pTextLine[j]->setVisible(true);
}

void CPlayGame::ShowTimeHint() {
    // Keeps a second hint from piling up on a first. The animation repeats forever, so the hint
    // stays until something removes it by its tag.
    removeChildByTag(kTagTimeHint);
    std::vector<std::string> names;
    for (int i = 1; i <= kTimeToolFrames; ++i) names.push_back(Frame("timeToolGuide", i));
    eng::Ref<eng::Animation> anim = eng::Animation::createWithFrameNames(names, kTimeToolFrameDelay);
    eng::Ref<eng::Sprite> hint = eng::Sprite::createWithSpriteFrameName(names[0]);
    hint->setPosition(kToolX[0] * m_szWin.width, kToolY * m_szWin.height);
    hint->setScale(m_szScale.width, m_szScale.height);
    hint->runAction(eng::RepeatForever::create(eng::Animate::create(anim)));
    addChild(hint, 4, kTagTimeHint);
}

void CPlayGame::PlaySound(const char* name) {
    if (!g_GlobalGameUnits.bSound) return;
    eng::AudioEngine::instance().playEffect(GlobalUtil::GetSoundFullPath(name), false);
}

void CPlayGame::AnswerAction(eng::Node* node, eng::Vec2 to) {
    if (!node) return;
    node->runAction(eng::Sequence::create(eng::EaseBackInOut::create(eng::MoveTo::create(0.5f, to))));
}

// Answers are numbered 1 to 4. backCallback passes the button's tag straight in, so the tags of
// buttons A to D have to be these same numbers.
eng::Node* CPlayGame::AnswerLabel(int answer) const {
    if (answer < 1 || answer > 4) return nullptr;
    return getChildByTag(kAnswerLabelTags[answer - 1]);
}

// ---------------------------------------------------------------- the screen

void CPlayGame::onEnter() {
    eng::Layer::onEnter();
    m_szWin = eng::Director::instance().getWinSize();
    m_szScale = GlobalUtil::getScaleValue();
    BuildScreen();
    drawToolNum(0);
    LoadDataBase(m_nProvince, m_nCityID);
    // After a failed read the chain of timers never starts, and the message from ShowReadFailed
    // stays on the screen.
    if (!m_bReadFailed) scheduleOnce(&CPlayGame::GameStart, kGameStartDelay);
}

void CPlayGame::BuildScreen() {
    const float w = m_szWin.width;
    const float h = m_szWin.height;
    auto scaled = [this](eng::Node* n) { n->setScale(m_szScale.width, m_szScale.height); };

    // m_szScale was read just before: the shared helpers scale by the same factors.
    addChild(CreateScaledImage("ImgPlayGame/PlayGame_back.png", {0.50f * w, 0.50f * h}), 1);
    addChild(CreateScaledImage("ImgPlayGame/PlayGame_back2.png", {0.50f * w, 0.70f * h}), -1);
    addChild(CreateScaledImage("ImgPlayGame/PlayGame_Lian.png", {0.50f * w, 0.90f * h}), 0, kTagCurtain);
    addChild(CreateScaledSprite(Frame("PlayGame_City", m_nCityID).c_str(), {0.50f * w, 0.975f * h}), 1);

    // The pause layer is built once and hidden; pausing merely makes it visible. Its z of 10 puts
    // it above everything else here, and IsPauseShown reads its visibility as the pause state.
    eng::Ref<CPlayGameStop> stop = CPlayGameStop::create();
    stop->SetCPlayGame(this);
    stop->setVisible(false);
    stop->setPosition(0, 0);
    m_pStop = stop.get();
    addChild(stop, 10);

    auto onPress = [this](eng::Node* sender) { backCallback(sender); };
    eng::Ref<eng::Menu> menu = eng::Menu::create();
    menu->setPosition(0, 0);

    eng::Ref<eng::MenuItemImage> pause =
        eng::MenuItemImage::createWithFrames("PlayGameStopGame.png", "PlayGameStopGame2.png", "", onPress);
    pause->setPosition(0.10f * w, 0.90f * h);
    pause->setTag(kTagPause);
    scaled(pause.get());
    menu->addChild(pause);

    for (int i = 0; i < 4; ++i) {
        eng::Ref<eng::MenuItemImage> btn =
            eng::MenuItemImage::createWithFrames(kAnswerPictures[i][0], kAnswerPictures[i][1], "", onPress);
        // The buttons wait outside the screen until ReadQuestion slides them in.
        btn->setPosition(kAnswerOffX[i] * w, kAnswerBtnY[i] * h);
        btn->setTag(kTagAnswerA + i);
        scaled(btn.get());
        m_pAnswerBtn[i] = btn.get();
        menu->addChild(btn);
    }

    for (int i = 0; i < 4; ++i) {
        // Same places as kToolX: for i = 2, 0.215 + 0.38 gives 0.595. At z 5 a mark covers its
        // tool button, which lies in the menu at z 2.
        eng::Ref<eng::Sprite> mark = CreateScaledSprite(Frame("ToolEnble", i + 1).c_str(),
                                                        {(0.215f + 0.19f * static_cast<float>(i)) * w, kToolY * h});
        mark->setVisible(false);
        m_pToolMark[i] = mark.get();
        addChild(mark, 5, kTagToolMark + i);
    }

    for (int i = 0; i < 4; ++i) {
        eng::Ref<eng::MenuItemImage> tool =
            eng::MenuItemImage::createWithFrames(kToolPictures[i][0], kToolPictures[i][1], "", onPress);
        tool->setPosition(kToolX[i] * w, kToolY * h);
        tool->setTag(kTagTool1 + i);
        scaled(tool.get());
        menu->addChild(tool);
    }
    m_pMenu = menu.get();
    addChild(menu, 2);

    addChild(CreateScaledSprite("PlayGame_Jnb.png", {0.50f * w, 0.39f * h}), 1);

    // Each pair is two sprites on one spot, the front at z 3 hiding the back at z 2, so that
    // taking away the front uncovers the back. The pairs run from 0.14 to 0.743 of the width.
    for (int i = 0; i < kTimeBarPairs; ++i) {
        const float x = (0.14f + 0.067f * static_cast<float>(i)) * w;
        eng::Ref<eng::Sprite> front = eng::Sprite::createWithSpriteFrameName("PlayGameSnow1.png");
        eng::Ref<eng::Sprite> rear = eng::Sprite::createWithSpriteFrameName("PlayGameSnow2.png");
        for (eng::Sprite* s : {front.get(), rear.get()}) {
            s->setPosition(x, 0.525f * h);
            scaled(s);
            s->setVisible(false);
        }
        m_pSnowFront[i] = front.get();
        m_pSnowBack[i] = rear.get();
        addChild(front, 3);
        addChild(rear, 2);
    }
}

// With placed false the labels start hidden and off screen, for ReadQuestion to slide in or
// NextQuestionReadTime to set in place. With placed true they stand ready at once, as needed when
// a question is swapped in the middle of play.
void CPlayGame::DrawAnswerLabels(const tagReadBase& q, bool placed) {
    const char* texts[4] = {q.answerA, q.answerB, q.answerC, q.answerD};
    for (int i = 0; i < 4; ++i) {
        removeChildByTag(kAnswerLabelTags[i]);
        eng::Ref<eng::Label> label = eng::Label::create(GBKToUTF8Copy(texts[i]), kFont, kTextSize);
        label->setAnchorPoint({0, 0});
        label->setScale(m_szScale.width, m_szScale.height);
        if (placed) {
            label->setPosition(kAnswerLabelX * m_szWin.width, kAnswerLabelY[i] * m_szWin.height);
        } else {
            label->setPosition(kAnswerOffX[i] * m_szWin.width, kAnswerLabelY[i] * m_szWin.height);
            label->setVisible(false);
        }
        addChild(label, 3, kAnswerLabelTags[i]);
    }
}

// The question text is not removed here, because DrawMunltiText clears its own lines. One tag is
// enough for the question number as long as it has a single digit.
void CPlayGame::RemoveQuestionSprites() {
    removeChildByTag(kTagJudge);
    for (int t : kAnswerLabelTags) removeChildByTag(t);
    removeChildByTag(kTagQuestionNum);
}

// Ends the round before it starts. m_bReadFailed makes backCallback ignore every button but the
// one built here, and turns the back key into a way to the map. The dimming at z 8 covers the
// game, the message and its button lie above it at z 9.
void CPlayGame::ShowReadFailed() {
    m_bReadFailed = true;
    m_bLocked = true;
    const float w = m_szWin.width;
    const float h = m_szWin.height;
    eng::Ref<eng::LayerColor> dim = eng::LayerColor::create({0, 0, 0, 170}, w, h);
    addChild(dim, 8);
    eng::Ref<eng::Label> msg = eng::Label::create("题目读取失败，\n这一关暂时没法答题。", kFont, 28,
                                                  {0.80f * w, 0.20f * h}, eng::HAlign::Center,
                                                  eng::VAlign::Center);
    msg->setPosition(0.50f * w, 0.60f * h);
    addChild(msg, 9);
    eng::Ref<eng::MenuItemLabel> item = eng::MenuItemLabel::create(
        eng::Label::create("返回地图", kFont, 32), [this](eng::Node* sender) { backCallback(sender); });
    item->setTag(kTagReadFailed);
    item->setPosition(0.50f * w, 0.40f * h);
    eng::Ref<eng::Menu> menu = eng::Menu::create(item);
    menu->setPosition(0, 0);
    addChild(menu, 9);
    eng::log("round: the questions of city %d could not be read", m_nCityID);
}

// ---------------------------------------------------------------- question logic

void CPlayGame::LoadDataBase(int province, int city) {
    CDataBaseRead db;
    if (m_nQuestion == 0) {
        delete[] m_pQuestions;
        m_pQuestions = nullptr;
        // The tests run left to right: the count and the pointer are checked before all_of walks
        // the records. One record that can't be asked fails the whole round, since the change tool
        // may also reach the later ones.
        if (db.ReadQuesTionNoRepeatNew(province, city, &m_pQuestions) != kRecordsPerRound || !m_pQuestions ||
            !std::all_of(m_pQuestions, m_pQuestions + kRecordsPerRound, CanBeAsked)) {
            delete[] m_pQuestions;
            m_pQuestions = nullptr;
            ShowReadFailed();
            return;
        }
    } else {
        RemoveQuestionSprites();
    }
    // Also stops a write past m_Round, which takes kQuestions entries.
    if (!m_pQuestions || m_nStored >= kQuestions) return;
    tagReadBase q = db.RandQuesTion(m_pQuestions[m_nQuestion]);
    m_Round[m_nStored] = q;
    m_nStored += 1;
    // At z -1 the text lies behind the curtain at z 0, which can then uncover it.
    DrawMunltiText(q.question, kFont, kTextSize, {0.50f * m_szWin.width, 0.60f * m_szWin.height},
                   {kTextBoxWidth, kTextBoxHeight}, -1, kTagTextLine);
    DrawAnswerLabels(q, false);
    // Taken from q and not from the array, so that it belongs to the answers drawn above.
    m_nRightAnswer = q.answerRightIndex;
    DrawNum(m_nQuestion + 1, {0.338f * m_szWin.width, 0.922f * m_szWin.height}, "PlayGame_qIndex", 3,
            kTagQuestionNum);
}

void CPlayGame::GameStart(float) {
    unschedule(&CPlayGame::GameStart);
    if (eng::Node* curtain = getChildByTag(kTagCurtain))
        curtain->runAction(
            eng::MoveTo::create(kCurtainDownSeconds, {0.50f * m_szWin.width, 0.65f * m_szWin.height}));
    scheduleOnce(&CPlayGame::ShowQuestion, kShowQuestionDelay);
}

void CPlayGame::ShowQuestion(float) {
    unschedule(&CPlayGame::ShowQuestion);
    // The lines become visible before the curtain is sent up, so the rising curtain reveals them.
    ShowTextLines();
    if (eng::Node* curtain = getChildByTag(kTagCurtain))
        curtain->runAction(eng::MoveTo::create(kCurtainUpSeconds, {0.50f * m_szWin.width, 1.00f * m_szWin.height}));
    scheduleOnce(&CPlayGame::ReadQuestion, kReadQuestionDelay);
}

// The opening ends here and play begins: answers slide in, input is unlocked and the clocks start.
// ReadPlayGameTime is scheduled here for the whole round; later questions go through
// NextQuestionReadTime and just switch its flag back on.
void CPlayGame::ReadQuestion(float) {
    unschedule(&CPlayGame::ReadQuestion);
    removeChildByTag(kTagCurtain);
    for (int i = 0; i < 4; ++i)
        if (eng::Node* l = getChildByTag(kAnswerLabelTags[i])) l->setVisible(true);
    ShowTimeBar(true);
    for (int i = 0; i < 4; ++i) {
        AnswerAction(m_pAnswerBtn[i], {kAnswerBtnX * m_szWin.width, kAnswerBtnY[i] * m_szWin.height});
        AnswerAction(getChildByTag(kAnswerLabelTags[i]),
                     {kAnswerLabelX * m_szWin.width, kAnswerLabelY[i] * m_szWin.height});
    }
    m_bLocked = false;
    TimeShow();
    schedule(&CPlayGame::ReadPlayGameTime, 1.0f);
}

// Gives the question its full time and draws the clock at once, as the first tick comes a second
// later. It uses the record already in memory, so drawToolNum must have loaded it before.
void CPlayGame::TimeShow() {
    const tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    m_fTimeLimit = TimeLimitFor(r.nSex, r.nSkillLevel);
    m_fTimeLeft = m_fTimeLimit;
    RemoveClock();
    DrawTimeNum(std::lround(m_fTimeLeft), {0.76f * m_szWin.width, 0.525f * m_szWin.height}, "PlayGameBGreen", 3,
                kTagClock);
    schedule(&CPlayGame::ReadTime, 1.0f);  // keeps running when it already runs
}

void CPlayGame::ReadTime(float) {
    // A pause or a verdict clears this flag, while the timer itself goes on running; the time left
    // simply stands still.
    if (!m_bTimerOn) return;
    m_fTimeLeft -= 1;
    const float t = m_fTimeLeft;
    // The hint shows once in the last five seconds, if a time tool is left to use. Clearing
    // m_bTimeHint keeps later ticks from starting it again; the time tool or the next question
    // sets it back.
    if (t > 0 && t <= 5 && GlobalGameRecord.m_GameRecord.Tools[0].nToolCount > 0 && m_bTimeHint) {
        ShowTimeHint();
        m_bTimeHint = false;
    }
    if (t <= 0) {
        RemoveClock();
        removeChildByTag(kTagTimeHint);
        m_fTimeLeft = 0;
        DrawTimeNum(0, {0.76f * m_szWin.width, 0.525f * m_szWin.height}, "PlayGameBRed", 3, kTagClock);
        ShowTimeBar(true);
        // Judging switches m_bTimerOn off, so the timeout is reported once.
        judgeAnswerShow(-1, true);
        return;
    }
    DrawClock(t);
    if (t < kTimeLimit) {
        // The sprites themselves hold the state of the bar: it is read from their visibility,
        // changed by TimeBarTick and written back.
        bool front[kTimeBarPairs], back[kTimeBarPairs];
        for (int i = 0; i < kTimeBarPairs; ++i) {
            front[i] = m_pSnowFront[i] && m_pSnowFront[i]->isVisible();
            back[i] = m_pSnowBack[i] && m_pSnowBack[i]->isVisible();
        }
        TimeBarTick(t, front, back);
        ApplyTimeBar(front, back);
    }
}

void CPlayGame::ReadPlayGameTime(float) {
    // Counts the time played across all questions, apart from the countdown, so that the tools can
    // take seconds off it.
    if (m_bCountTime && !m_bLocked) m_fGameTime += 1;
}

// Takes an answer from 1 to 4, or a timeout, and stops input and both clocks before showing the
// verdict. m_bJudged makes a second call for the same question do nothing, so m_nRightNum can't
// rise twice.
void CPlayGame::judgeAnswerShow(int answer, bool timeout) {
    if (m_bJudged) return;
    m_bLocked = true;
    m_bCountTime = false;
    m_bTimerOn = false;
    const char* picture;
    const char* sound;
    if (timeout) {
        picture = "PlayGame_Time.png";
        sound = g_szSoundName[2];
    } else if (answer == m_nRightAnswer) {
        picture = "PlayGame_Right.png";
        sound = g_szSoundName[1];
        m_nRightNum += 1;
    } else {
        picture = "PlayGame_Wrong.png";
        sound = g_szSoundName[0];
    }
    removeChildByTag(kTagJudge);
    eng::Ref<eng::Sprite> judge = eng::Sprite::createWithSpriteFrameName(picture);
    judge->setPosition(0.50f * m_szWin.width, 0.50f * m_szWin.height);
    judge->setScale(m_szScale.width, m_szScale.height);
    // The animation has a single frame and serves as a wait: the picture stands for kJudgeSeconds,
    // then the callback calls NextQuestion.
    eng::Ref<eng::Animation> anim = eng::Animation::createWithFrameNames({picture}, kJudgeSeconds);
    judge->runAction(eng::Sequence::create(eng::Animate::create(anim),
                                           eng::CallFuncN::create([this](eng::Node* n) { NextQuestion(n); })));
    addChild(judge, 5, kTagJudge);
    m_bJudged = true;
    PlaySound(sound);
}

// After the last question, removes all nodes, nulls the pointers to them and passes time, right
// answers and the stored questions on. Otherwise it frees the tools for a new question and loads
// it. Input stays locked until NextQuestionReadTime, so nothing can be picked while the answers
// are still hidden.
void CPlayGame::NextQuestion(eng::Node*) {
    if (m_nQuestion >= kQuestions - 1) {
        removeAllChildren();
        m_pStop = nullptr;
        m_pMenu = nullptr;
        for (auto& p : m_pAnswerBtn) p = nullptr;
        for (auto& p : m_pToolMark) p = nullptr;
        for (auto& p : m_pSnowFront) p = nullptr;
        for (auto& p : m_pSnowBack) p = nullptr;
        for (auto& p : m_pTextLine) p = nullptr;
        tagResultOfCity result{};
        result.nGameTime = static_cast<int32_t>(m_fGameTime);
        result.nRightNum = m_nRightNum;
        for (int i = 0; i < kQuestions; ++i) result.TagDictionary[i] = m_Round[i];
        m_bTimerOn = false;
        SceneFlow::GoResultOfCity(result, true);
        return;
    }
    m_bCutOneFree = m_bCutTwoFree = m_bChangeFree = true;
    m_bJudged = false;
    // Has to be raised before LoadDataBase, which takes a 0 as the order to read a new set.
    m_nQuestion += 1;
    LoadDataBase(m_nProvince, m_nCityID);
    ShowTextLines();
    ShowTimeBar(false);
    RemoveClock();
    removeChildByTag(kTagTimeHint);
    scheduleOnce(&CPlayGame::NextQuestionReadTime, kNextQuestionDelay);
}

// Starts play on the second and later questions, with the labels set in place instead of slid in;
// the buttons are already there. The marks are hidden before drawToolNum(0), because it picks the
// style of the counts by whether a mark is visible.
void CPlayGame::NextQuestionReadTime(float) {
    unschedule(&CPlayGame::NextQuestionReadTime);
    for (eng::Sprite* m : m_pToolMark)
        if (m) m->setVisible(false);
    ShowTimeBar(true);
    for (int i = 0; i < 4; ++i) {
        if (eng::Node* l = getChildByTag(kAnswerLabelTags[i])) {
            l->setVisible(true);
            l->setPosition(kAnswerLabelX * m_szWin.width, kAnswerLabelY[i] * m_szWin.height);
        }
    }
    m_bLocked = false;
    m_bTimerOn = true;
    m_bCountTime = true;
    m_bTimeHint = true;
    drawToolNum(0);
    TimeShow();
}

// ---------------------------------------------------------------- input

bool CPlayGame::IsPauseShown() const { return m_pStop && m_pStop->isVisible(); }

void CPlayGame::SetAnswerButtonsEnabled(bool on) {
    for (eng::MenuItem* b : m_pAnswerBtn)
        if (b) b->setEnabled(on);
}

// Undoes what pausing set. It leaves the time left and the game time untouched and does not hide
// the pause layer itself.
void CPlayGame::ResumeFromPause() {
    m_bTimerOn = true;
    m_bCountTime = true;
    SetAnswerButtonsEnabled(true);
}

void CPlayGame::backCallback(eng::Node* sender) {
    if (!sender || IsPauseShown()) return;
    const int tag = sender->getTag();
    if (m_bReadFailed) {
        if (tag == kTagReadFailed) {
            CGameStatus::PlayBtnSound();
            SceneFlow::GoMapOfCity(false, false);
        }
        return;
    }
    if (tag >= kTagAnswerA && tag <= kTagAnswerD) {
        if (m_bLocked) return;
        eng::Node* label = AnswerLabel(tag);
        // The cut tools hide an answer's label but leave its button in place, so the label decides
        // whether the answer can still be picked.
        if (!label || !label->isVisible()) return;
        judgeAnswerShow(tag, false);
    } else if (tag == kTagPause) {
        // No pause before play has begun, during a verdict or between questions: ResumeFromPause
        // would start the clocks in a phase where they must stand.
        if (m_bJudged || m_bLocked) return;
        CGameStatus::PlayBtnSound();
        if (m_pStop) m_pStop->setVisible(true);
        m_bTimerOn = false;
        m_bCountTime = false;
        SetAnswerButtonsEnabled(false);
    } else if (tag >= kTagTool1 && tag <= kTagTool4) {
        if (m_bJudged || m_bLocked) return;
        // Tags 11 to 14 become tools 1 to 4. drawToolNum pays for the tool first and returns how
        // many are left; -1 means it was refused. A 0 is a success, the last one having just been
        // used.
        const int left = drawToolNum(tag - 10);
        if (left != -1) UseringTool(tag, left);
    }
}

void CPlayGame::keyBackClicked() {
    if (IsPauseShown()) return;
    if (m_bReadFailed) {
        SceneFlow::GoMapOfCity(false, false);
        return;
    }
    if (m_bJudged || m_bLocked) return;
    CGameStatus::PlayBtnSound();
    if (m_pStop) m_pStop->setVisible(true);
    m_bTimerOn = false;
    m_bCountTime = false;
    // Also here: the pause menu's items lie over the answer buttons.
    SetAnswerButtonsEnabled(false);
}

// ---------------------------------------------------------------- tools

int CPlayGame::drawToolNum(int k) {
    if (k == 2 || k == 3) {
        // The two cut tools share one use per question: once either is spent, both are refused.
        if (!m_bCutOneFree || !m_bCutTwoFree) return -1;
        if (k == 3)
            for (eng::Sprite* m : m_pToolMark)
                if (m) m->setVisible(false);
    }
    if (k == 4 && !m_bChangeFree) return -1;
    GlobalGameRecord.LoadRecord();
    tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    int result = -1;
    if (k >= 1 && k <= 4) {
        int32_t& count = r.Tools[k - 1].nToolCount;
        if (count <= 0) return -1;
        auto show = [this](int mark) {
            if (m_pToolMark[mark - 1]) m_pToolMark[mark - 1]->setVisible(true);
        };
        // Tool 1 gets no mark, because it may be used again within the same question.
        if (k >= 2) show(k);
        if (k == 2 || k == 3) {
            show(2);
            show(3);
            // Tool 3 has hidden all marks above, so the mark of a change already used must be put
            // back.
            if (!m_bChangeFree) show(4);
        }
        count -= 1;
        // Saved at once, before the effect, so leaving the round does not give the tool back.
        GlobalGameRecord.SaveRecord();
        result = count;
    }
    const float w = m_szWin.width;
    float offset = 0;
    for (int i = 0; i < 4; ++i) {
        // The offset is rounded down at each step: a width of 480 gives 0, 91, 182 and 273.
        if (i > 0) offset = std::floor(0.19f * w + offset);
        const bool marked = i > 0 && m_pToolMark[i] && m_pToolMark[i]->isVisible();
        // A marked tool's count is drawn at z 6 to stay above its mark at z 5.
        DrawNumber(this, r.Tools[i].nToolCount, {0.29f * w + offset, 0.37f * m_szWin.height},
                   marked ? "ToolEnbleNum" : "PlayGame_tIndex", marked ? 6 : 3, kTagToolNum + 2 * i, 2, 0, 6);
    }
    return result;
}

// Carries out a tool that drawToolNum has already paid for. It tests the same flags again and is
// the one to clear them, which is why they must still be set when it is called.
void CPlayGame::UseringTool(int tag, int left) {
    if (left == -1) return;
    const float w = m_szWin.width;
    const float h = m_szWin.height;
    if (tag == kTagTool1) {
        if (!m_bTimeHint) {
            removeChildByTag(kTagTimeHint);
            m_bTimeHint = true;
        }
        const float t = m_fTimeLeft;
        // With a limit of 21 and 15 seconds left, 6 come off the game time and the clock returns
        // to 21. With 7 left, 10 come off and the clock goes to 17.
        const float credit = t <= 10 ? 10.0f : std::trunc(m_fTimeLimit - t);
        m_fGameTime -= credit;
        if (t >= 10) {
            m_fTimeLeft = std::min(t + 10, m_fTimeLimit);
            ShowTimeBar(true);
        } else {
            // Less than 10 were left, so the new time lies below 20 and the bar is refilled in
            // part.
            m_fTimeLeft = t + 10;
            bool front[kTimeBarPairs], back[kTimeBarPairs];
            for (int i = 0; i < kTimeBarPairs; ++i) {
                front[i] = m_pSnowFront[i] && m_pSnowFront[i]->isVisible();
                back[i] = m_pSnowBack[i] && m_pSnowBack[i]->isVisible();
            }
            TimeBarRefill(m_fTimeLeft, front, back);
            ApplyTimeBar(front, back);
        }
        return;  // the next tick redraws the clock
    }
    if (tag == kTagTool1 + 1 || tag == kTagTool1 + 2) {
        if (!m_bCutOneFree || !m_bCutTwoFree) return;
        int wrong[3];
        int n = 0;
        // Collects the three wrong answers: for right answer 2 these are 1, 3 and 4. The bound on
        // n keeps a right index outside 1 to 4 from writing a fourth entry.
        for (int a = 1; a <= 4; ++a)
            if (a != m_nRightAnswer && n < 3) wrong[n++] = a;
        if (n < 3) return;
        srand48(static_cast<long>(GetHostTime()));
        const int r = static_cast<int>(lrand48() % 3);
        if (tag == kTagTool1 + 1) {
            m_bCutOneFree = false;
            if (eng::Node* l = AnswerLabel(wrong[r])) l->setVisible(false);
        } else {
            m_bCutTwoFree = false;
            // Hides two wrong answers and leaves wrong[r]: with 1, 3, 4 and r = 1, answer 3 stays
            // beside the right one.
            for (int i = 0; i < 3; ++i)
                if (eng::Node* l = AnswerLabel(wrong[i])) l->setVisible(i == r);
        }
        return;
    }
    if (tag == kTagTool4) {
        if (!m_bChangeFree || !m_pQuestions || m_nStored < 1) return;
        m_bJudged = false;
        // The swapped question may be cut afresh, but it can't be swapped again until NextQuestion
        // frees the change tool.
        m_bCutOneFree = m_bCutTwoFree = true;
        m_bChangeFree = false;
        m_fGameTime -= std::trunc(kTimeLimit - m_fTimeLeft);
        RemoveClock();
        removeChildByTag(kTagTextLine);
        for (int t : kAnswerLabelTags) removeChildByTag(t);
        // Takes the spare records backwards: question 0 gets m_nChangeBase - 1, question 1 the one
        // before it, so no two questions swap in the same record.
        const int index = m_nChangeBase - 1 - m_nQuestion;
        if (index < 0 || index >= kRecordsPerRound) return;
        tagReadBase q = CDataBaseRead().RandQuesTion(m_pQuestions[index]);
        // Overwrites the last stored question without raising m_nStored, so the city result lists
        // the new one in place of the old.
        m_Round[m_nStored - 1] = q;
        // The curtain is gone by now, so the text is drawn at z 3 and shown at the end of this
        // branch.
        DrawMunltiText(q.question, kFont, kTextSize, {0.50f * w, 0.60f * h}, {kTextBoxWidth, kTextBoxHeight}, 3,
                       kTagTextLine);
        DrawAnswerLabels(q, true);
        m_nRightAnswer = q.answerRightIndex;
        TimeShow();
        ShowTimeBar(true);
        ShowTextLines();
    }
}

// ---------------------------------------------------------------- leaving

void CPlayGame::StopTimers() {
    unschedule(&CPlayGame::ReadPlayGameTime);
    unschedule(&CPlayGame::ReadTime);
    unschedule(&CPlayGame::GameStart);
    unschedule(&CPlayGame::ReadQuestion);
    unschedule(&CPlayGame::ShowQuestion);
    unschedule(&CPlayGame::NextQuestionReadTime);
}

// The timers are stopped before the questions and nodes they work on are freed. All node pointers
// are nulled along with the children, so the null checks in the other methods hold if one is still
// called.
void CPlayGame::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    StopTimers();
    delete[] m_pQuestions;
    m_pQuestions = nullptr;
    removeAllChildren();
    m_pStop = nullptr;
    m_pMenu = nullptr;
    for (auto& p : m_pAnswerBtn) p = nullptr;
    for (auto& p : m_pToolMark) p = nullptr;
    for (auto& p : m_pSnowFront) p = nullptr;
    for (auto& p : m_pSnowBack) p = nullptr;
    for (auto& p : m_pTextLine) p = nullptr;
    eng::Layer::onExit();
}
