#pragma once
// The map screens on the shared screen set-up: an empty scene, a new
// player's record, sound off, and no city passed in any province.
#include "tests/support/ScreenFixture.h"

class MapScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        holdFrames = 1;  // presses stay down for a frame before release
        eng::Director::instance().runWithScene(eng::Scene::create());
        GlobalGameRecord.LoadRecord();  // a new player's record
        g_GlobalGameUnits.bSound = 0;
        g_GlobalGameUnits.bGuide = GlobalGameRecord.m_GameRecord.bGuide;
        int levels[10] = {0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        for (int p = 1; p <= 3; ++p) g_GameStatus.SetPassLevel(p, levels);
    }

    static void replaceScene(eng::Ref<eng::Scene> s) {
        eng::Director::instance().replaceScene(std::move(s));
        run(1);
    }
};
