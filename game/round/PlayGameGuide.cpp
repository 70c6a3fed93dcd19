/*
 * Shows one full-screen picture at a time and moves on with each finished touch, then hands over
 * to the round. onEnter adds all the pages at once, tagged with their index, so turning a page
 * only changes which one is visible. The constructor loads the atlas first because onEnter builds
 * the sprites from it.
 */
#include "round/PlayGameGuide.h"

#include <cstdio>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"

eng::Ref<CPlayGameGuide> CPlayGameGuide::create() { return eng::Ref<CPlayGameGuide>(new CPlayGameGuide()); }

eng::Ref<eng::Scene> CPlayGameGuide::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CPlayGameGuide::CPlayGameGuide() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setTouchEnabled(true);
    setKeypadEnabled(true);
}

void CPlayGameGuide::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    addChild(CreateScaledSprite("GuideCenter.png", {0.50f * win.width, 0.50f * win.height}), 0);
    for (int i = 0; i < kPages; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Guide%d.png", i);
        eng::Ref<eng::Sprite> page = CreateScaledSprite(name, {0.507f * win.width, 0.462f * win.height});
        page->setVisible(i == 0);
        addChild(page, 0, i);
    }
}

void CPlayGameGuide::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

bool CPlayGameGuide::onTouchBegan(eng::Touch*) { return true; }

void CPlayGameGuide::onTouchEnded(eng::Touch*) {
    // m_nPage runs from 0 to 4: four touches bring up pages 1 to 4, and the fifth finds 4 >= 4 and
    // starts the round.
    if (m_nPage >= kPages - 1) {
        SceneFlow::GoPlayGame(1, 101);
        return;
    }
    m_nPage += 1;
    for (int i = 0; i < kPages; ++i)
        if (eng::Node* page = getChildByTag(i)) page->setVisible(i == m_nPage);
}
