#pragma once
// The shop screens on the shared screen set-up: an empty scene, a new
// player's record, and readers for drawn numbers and host calls.
#include <string>

#include "tests/support/ScreenFixture.h"

class ShopTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        eng::Director::instance().runWithScene(eng::Scene::create());
        GlobalGameRecord.LoadRecord();  // a new player's record
    }

    // The number drawn by DrawNumber on `layer` at tags tag .. tag+9, read
    // back from the digit frames ("" when nothing is drawn).
    static std::string Number(eng::Node* layer, int tag, const std::string& prefix) {
        std::string out;
        for (int t = tag + 9; t >= tag; --t) {
            eng::Node* n = layer ? layer->getChildByTag(t) : nullptr;
            if (!n) continue;
            std::string pic = eng::pictureName(n);
            if (pic.rfind(prefix, 0) != 0) return "?" + pic;
            out += pic.substr(prefix.size(), pic.size() - prefix.size() - 4);
        }
        return out;
    }
    int HostCallsNamed(const std::string& op) const {
        int n = 0;
        for (const auto& l : hostCalls)
            if (l.find("host " + op + "(") == 0) ++n;
        return n;
    }
};
