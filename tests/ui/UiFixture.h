#pragma once
// The shared screen set-up with every switch of the game globals on and no
// record on disk yet.
#include <string>

#include "tests/support/ScreenFixture.h"

class UiTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        g_GlobalGameUnits.bMusic = g_GlobalGameUnits.bSound = 1;
        g_GlobalGameUnits.bNoteHelp = g_GlobalGameUnits.bGuide = 1;
        g_GlobalGameUnits.nShareCount = 0;
    }

    // The k-th visible node showing this picture; fails the test when missing.
    static eng::Vec2 where(const std::string& picture, int k = 0) {
        eng::Node* n = find(picture, k);
        EXPECT_NE(n, nullptr) << picture;
        return n ? eng::worldCenter(n) : eng::Vec2{-1, -1};
    }
};
