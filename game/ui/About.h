#pragma once
// The about page: a slowly turning city, and a boy and a girl running on the
// spot. Leads back to the settings.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CAbout : public eng::Layer {
public:
    enum { kTagBack = 1 };
    enum { kZCenter = 0, kZCity = 1, kZLand = 1, kZChild = 2, kZMenu = 3, kZRunner = 3 };
    static constexpr float kCityTurnSeconds = 150.0f;
    static constexpr float kRunFrameSeconds = 0.65f;
    static constexpr int kRunFrames = 4;
    static constexpr const char* kAtlas = "ImgAbout/ImgAbout.plist";

    static eng::Ref<CAbout> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CAbout"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

protected:
    CAbout();
};
