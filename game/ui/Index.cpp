/*
 * Runs the main menu: it turns button tags into scene changes, keeps the music's volume in line
 * with the saved setting and drives the animations. The constructor loads three atlases, onEnter
 * builds the children from them, and onExit releases both. The eyes blink in turn, each blink's
 * closing callback starting the other eye. The exit dialog is built hidden, and while it shows,
 * menu presses and touches on the badge do nothing.
 */
#include "ui/Index.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/HostBridge.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

namespace {

// Both ends are included: "LeftEye%d.png" with 1 and 3 gives LeftEye1.png, LeftEye2.png and
// LeftEye3.png, and a last below first gives an empty list. The format must take exactly one int,
// and a name longer than 63 characters would be cut off.
std::vector<std::string> FrameNames(const char* format, int first, int last) {
    std::vector<std::string> names;
    char name[64];
    for (int i = first; i <= last; ++i) {
        std::snprintf(name, sizeof name, format, i);
        names.emplace_back(name);
    }
    return names;
}

}  // namespace

eng::Ref<CIndex> CIndex::create() { return eng::Ref<CIndex>(new CIndex()); }

eng::Ref<eng::Scene> CIndex::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CIndex::CIndex() {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile(kAtlasIndex);
    cache.addSpriteFramesWithFile(kAtlasBianPao);
    cache.addSpriteFramesWithFile(kAtlasShengTai);
    setKeypadEnabled(true);
    setTouchEnabled(true);
}

void CIndex::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgIndex/startback.png", {w * 0.50f, h * 0.50f}), kZBack);
    addChild(CreateScaledSprite("startlogo.png", {w * 0.50f, h * 0.55f}), kZArt);
    // This still eye fills the place while the left eye blinks first. EyeAnimation2 finds it by
    // its tag and hides it.
    addChild(CreateScaledSprite("RightEye1.png", {w * 0.545f, h * 0.645f}), kZArt, kTagRightEye);
    addChild(CreateScaledSprite("ImgBianPao_Main.png", {w * 0.611f, h * 0.57f}), kZArt);

    static const tagButtonDef kButtons[] = {
        {kTagStart, "btnStart.png", "btnStart2.png", 0.50f, 0.33f},
        {kTagSetGame, "btnSetGame.png", "btnSetGame2.png", 0.88f, 0.10f},
        {kTagCiDian, "btncidian.png", "btncidian2.png", 0.13f, 0.10f},
        {kTagChengJiu, "btnChengJiu.png", "btnChengJiu2.png", 0.38f, 0.10f},
        {kTagShare, "btnfenxiang.png", "btnfenxiang2.png", 0.63f, 0.10f},
        {kTagHelp, "btnangzhu.png", "btnangzhu2.png", 0.90f, 0.90f},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZArt);

    // The music runs all the time; the setting only moves its volume.
    GlobalGameRecord.LoadRecord();
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.setBackgroundMusicVolume(GlobalGameRecord.m_GameRecord.bMusic ? 1.0f : 0.0f);
    // The volume is set first, so with music switched off the track starts silent. Music that is
    // already playing is left alone and does not start again on each return to the title.
    if (!audio.musicPlaying()) audio.playBackgroundMusic(GlobalUtil::GetSoundFullPath(kMusic), true);

    EyeAnimation1();
    BianPaoAnimation();
    ShengTaiLandAnimation();

    eng::Ref<CExitDlg> dlg = eng::makeRef<CExitDlg>();
    dlg->SetParentObj(this, CExitDlg::kOwnerIndex);
    dlg->setVisible(false);
    dlg->setPosition(0, 0);
    // The layer's child list keeps the dialog alive, and this plain pointer only reaches it, so
    // onExit has to clear it.
    m_pExitDlg = dlg.get();
    addChild(dlg, kZExitDlg);

    // The touch area comes from a temporary sprite that is never added to the layer. Its frame,
    // position and scaling must match those in ShengTaiLandAnimation, or the area would no longer
    // lie over the visible badge.
    m_rcShengTai = CreateScaledSprite("ImgShengTai_1.png", {w * 0.20f, h * 0.92f})->boundingBox();

    ShowImgAD();
}

void CIndex::onExit() {
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    cache.removeSpriteFramesFromFile(kAtlasIndex);
    cache.removeSpriteFramesFromFile(kAtlasBianPao);
    cache.removeSpriteFramesFromFile(kAtlasShengTai);
    removeAllChildrenWithCleanup(true);
    // These pointers refer to children that were just removed, so they are cleared before anything
    // can follow them.
    m_pExitDlg = nullptr;
    m_pLeftEye = m_pRightEye = nullptr;
    eng::Layer::onExit();
}

void CIndex::backCallback(eng::Node* sender) {
    if (!sender) return;
    // The menu stays in place under the quit question, so its presses have to be dropped here
    // until the question is answered.
    if (m_pExitDlg && m_pExitDlg->isVisible()) return;
    switch (sender->getTag()) {
        case kTagStart:
            SceneFlow::GoCharacterOrProvince();
            break;
        case kTagSetGame:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoSetGame();
            break;
        case kTagCiDian:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoMainBook(0);
            break;
        case kTagChengJiu:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoAchievement(1);
            break;
        case kTagShare:
            CGameStatus::PlayBtnSound();
            Share();
            break;
        case kTagHelp:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoHelp();
            break;
        default:
            break;
    }
}

// The count runs from 1 to 5 and the host gets one less. A count of 0 becomes 1 and sends 0, 4
// becomes 5 and sends 4, and 5 wraps to 1 and sends 0 again. A negative count also becomes 1.
void CIndex::Share() {
    int counter = g_GlobalGameUnits.nShareCount;
    // A record from disk may hold anything here; keep the host's index in 0..4.
    if (counter >= kShareTexts || counter < 0)
        counter = 1;
    else
        ++counter;
    g_GlobalGameUnits.nShareCount = counter;
    // Not saved: the next reload of the record drops it, the copy keeps counting.
    GlobalGameRecord.m_GameRecord.nShareCount = counter;
    SinaShare(counter - 1);
}

void CIndex::ExitDlgCallBack(bool bOK) {
    if (bOK) {
        eng::Director::instance().end();
        return;
    }
    // The dialog is only hidden, so the next press of the back key can show the same object again.
    if (m_pExitDlg) m_pExitDlg->setVisible(false);
}

// The key asks before quitting, and ExitDlgCallBack receives the answer. A second press while the
// question shows sets the same title and leaves it open.
void CIndex::keyBackClicked() {
    if (!m_pExitDlg) return;
    m_pExitDlg->SetTitleImgName("ImgExit_App.png");
    m_pExitDlg->setVisible(true);
}

// Each touch is accepted here and judged in onTouchEnded, so what counts is where the finger
// lifts, not where it went down.
bool CIndex::onTouchBegan(eng::Touch*) { return true; }

void CIndex::onTouchEnded(eng::Touch* touch) {
    if (!touch) return;
    if (m_pExitDlg && m_pExitDlg->isVisible()) return;
    if (!m_rcShengTai.contains(touch->getLocation())) return;
    CGameStatus::PlayBtnSound();
    EcosphereOpen();
}

// Each eye keeps its finished blink sprite, open, on screen until its next
// blink replaces it: one sprite per eye, never a pile and never a gap.
void CIndex::EyeAnimation1() {
    if (m_pLeftEye) m_pLeftEye->removeFromParent();
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Ref<eng::Sprite> eye = CreateScaledSprite("LeftEye3.png", {win.width * 0.22f, win.height * 0.615f});
    addChild(eye, kZArt);
    m_pLeftEye = eye.get();
    eng::Ref<eng::Animate> blink =
        eng::Animate::create(eng::Animation::createWithFrameNames(FrameNames("LeftEye%d.png", 1, 3), kLeftEyeFrameSeconds));
    // Only the reversed animation is played, frames 3, 2, 1, twice over. At 0.2 s a frame that
    // takes 2 x 3 x 0.2 = 1.2 s, then the right eye has its turn.
    eye->runAction(eng::Sequence::create(eng::Repeat::create(blink->reverse(), 2),
                                         eng::CallFuncN::create([this](eng::Node* n) { EyeAnimation2(n); })));
}

void CIndex::EyeAnimation2(eng::Node*) {
    if (m_pRightEye) m_pRightEye->removeFromParent();
    // From the first right blink on, the animated sprite stands in for the still eye. Later rounds
    // find the still one again and merely hide it once more.
    if (eng::Node* still = getChildByTag(kTagRightEye)) still->setVisible(false);
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Ref<eng::Sprite> eye = CreateScaledSprite("RightEye1.png", {win.width * 0.545f, win.height * 0.645f});
    addChild(eye, kZArt);
    m_pRightEye = eye.get();
    eng::Ref<eng::Animate> blink = eng::Animate::create(
        eng::Animation::createWithFrameNames(FrameNames("RightEye%d.png", 1, 3), kRightEyeFrameSeconds));
    // The frames run 1, 2, 3 and then 3, 2, 1, which takes 2 x 3 x 0.3 = 1.8 s. Together with the
    // left eye's 1.2 s a full round lasts 3 s.
    eye->runAction(eng::Sequence::create(blink, blink->reverse(),
                                         eng::CallFuncN::create([this](eng::Node* n) { EyeAnimation(n); })));
}

// Closes the loop between the two eyes. The node passed by the action is not needed, because the
// sprites are reached through the member pointers.
void CIndex::EyeAnimation(eng::Node*) { EyeAnimation1(); }

void CIndex::BianPaoAnimation() {
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Ref<eng::Sprite> s = CreateScaledSprite("ImgBianPao_1.png", {win.width * 0.82f, win.height * 0.45f});
    addChild(s, kZArt);
    // Twelve frames at 0.1 s make a loop of 1.2 s, which goes on until onExit removes the sprite.
    s->runAction(eng::RepeatForever::create(eng::Animate::create(
        eng::Animation::createWithFrameNames(FrameNames("ImgBianPao_%d.png", 1, 12), kBianPaoFrameSeconds))));
}

void CIndex::ShengTaiLandAnimation() {
    const eng::Size win = eng::Director::instance().getWinSize();
    eng::Ref<eng::Sprite> s = CreateScaledSprite("ImgShengTai_1.png", {win.width * 0.20f, win.height * 0.92f});
    addChild(s, kZArt);
    s->runAction(eng::RepeatForever::create(eng::Animate::create(
        eng::Animation::createWithFrameNames(FrameNames("ImgShengTai_%d.png", 1, 8), kShengTaiFrameSeconds))));

    // Laid out in design pixels and left unscaled on purpose.
    eng::Ref<eng::Sprite> label = eng::Sprite::create("ImgIndex/Label.png");
    // The fractions come from a 480 x 800 layout: the label sits at (90, 680) there and at (180,
    // 1360) in a 960 x 1600 window.
    label->setPosition(win.width * (90.0f / 480.0f), win.height * (680.0f / 800.0f));
    addChild(label, kZLabel);
}
