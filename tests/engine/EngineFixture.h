/*
 * Puts the engine's director into a known state around each test and lets the test step time by
 * hand, while log lines are collected in logs.
 */
#pragma once
// A running scene with a clean director, window 480 × 800, no GL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::setLogToStderr(false);
        eng::setLogSink([this](const std::string& l) { logs.push_back(l); });
        auto& d = eng::Director::instance();
        d.reset();
        d.setWindowSize({480, 800});
        scene = eng::Scene::create();
        d.runWithScene(scene);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        // The sink captures this fixture, so it must be gone before the object is destroyed.
        eng::setLogSink(nullptr);
        eng::setLogToStderr(true);
    }
    // n frames of dt seconds
    static void run(int n, float dt = 1.0f / 30) {
        for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(dt);
    }
    eng::Ref<eng::Scene> scene;
    std::vector<std::string> logs;
};
