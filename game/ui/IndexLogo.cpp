/*
 * Shows one picture and lets a timer lead on to the loading screen. onEnter starts the timer, and
 * NextScene or onExit stops it, whichever comes first.
 */
#include "ui/IndexLogo.h"

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"

eng::Ref<CIndexLogo> CIndexLogo::create() { return eng::Ref<CIndexLogo>(new CIndexLogo()); }

eng::Ref<eng::Scene> CIndexLogo::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

void CIndexLogo::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    addChild(CreateScaledImage("ImgLogo/IndexLogo.png", {win.width * 0.50f, win.height * 0.50f}), 0);
    schedule(&CIndexLogo::NextScene, kLogoSeconds);
}

void CIndexLogo::onExit() {
    // This covers a scene that is left before its time is up, so that the timer cannot call
    // NextScene on a layer no longer shown.
    unschedule(&CIndexLogo::NextScene);
    eng::Layer::onExit();
}

void CIndexLogo::NextScene(float) {
    // The schedule repeats; stop it first so the loading screen is built once.
    unschedule(&CIndexLogo::NextScene);
    SceneFlow::GoLoading();
}
