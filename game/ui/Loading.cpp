/*
 * Prepares the game's shared state while a star animation plays. The constructor does the work: it
 * loads the record, copies the settings into g_GlobalGameUnits and preloads the sounds, all before
 * onEnter draws anything. A timer started in onEnter then calls jumpScene, which goes to the
 * title.
 */
#include "ui/Loading.h"

#include <cstdio>
#include <string>
#include <vector>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/action/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/file/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "state/GameRecord.h"
#include "state/GlobalGameUnits.h"

namespace {
enum { kZBack = 0, kZStar = 2 };
// The first six entries of g_szSoundName are preloaded, indexes 0 to 5, so the order of that table
// decides which sounds are ready.
constexpr int kPreloadedEffects = 6;  // all but the button click
}  // namespace

eng::Ref<CLoading> CLoading::create() { return eng::Ref<CLoading>(new CLoading()); }

eng::Ref<eng::Scene> CLoading::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CLoading::CLoading() {
    GlobalGameRecord.LoadRecord();
    // A reference is enough here, since the fields are copied into the globals at once.
    const tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    g_GlobalGameUnits.bSound = r.bSound;
    g_GlobalGameUnits.bMusic = r.bMusic;
    g_GlobalGameUnits.bNoteHelp = r.bNoteHelp;
    g_GlobalGameUnits.bGuide = r.bGuide;
    g_GlobalGameUnits.nShareCount = r.nShareCount;

    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);

    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.preloadBackgroundMusic(GlobalUtil::GetSoundFullPath(kMusic));
    for (int i = 0; i < kPreloadedEffects; ++i) audio.preloadEffect(GlobalUtil::GetSoundFullPath(g_szSoundName[i]));
}

void CLoading::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();

    addChild(CreateScaledSprite("loadingback.png", {win.width * 0.50f, win.height * 0.50f}), kZBack);

    std::vector<std::string> names;
    char name[32];
    for (int i = 1; i <= kStarFrames; ++i) {
        std::snprintf(name, sizeof name, "loadingstar%d.png", i);
        names.emplace_back(name);
    }
    // The star starts on the first frame. The list cannot be empty while kStarFrames is at least
    // 1.
    eng::Ref<eng::Sprite> star = CreateScaledSprite(names.front().c_str(), {win.width * 0.50f, win.height * 0.59f});
    addChild(star, kZStar);
    // One turn takes 16 x 0.05 = 0.8 s, so the 3.5 s wait shows a little over four turns.
    star->runAction(eng::RepeatForever::create(
        eng::Animate::create(eng::Animation::createWithFrameNames(names, kStarFrameSeconds))));

    schedule(&CLoading::jumpScene, kLoadingSeconds);
}

void CLoading::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    unschedule(&CLoading::jumpScene);
    eng::Layer::onExit();
}

void CLoading::jumpScene(float) {
    // The timer repeats, so it is stopped before the scene change to keep the title from being
    // requested twice.
    unschedule(&CLoading::jumpScene);
    SceneFlow::GoTitle();
}
