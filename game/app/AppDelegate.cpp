#include "app/AppDelegate.h"

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "ui/IndexLogo.h"

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    director.setAnimationInterval(kAnimationInterval);
    director.runWithScene(CIndexLogo::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director::instance().pause();
    eng::AudioEngine::instance().pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director::instance().resume();
    eng::AudioEngine::instance().resumeBackgroundMusic();
}

// The new context has none of the old GL names: the renderer's programs and
// buffers and every cached texture are made again; the scene is untouched.
void AppDelegate::applicationSurfaceRecreated() {
    eng::Renderer::instance().init();
    eng::Director::instance().reloadGraphics();
}
