#pragma once
// The shared screen set-up on an empty scene, with a new player's record.
#include "tests/support/ScreenFixture.h"

class ResultsTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        eng::Director::instance().runWithScene(eng::Scene::create());
        GlobalGameRecord.LoadRecord();  // a new player's record
    }
};
