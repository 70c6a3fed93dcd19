#pragma once
// The loading screen: reads the saved record into memory, preloads the
// sounds, spins its star for 3.5 s and hands over to the title. No key input.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CLoading : public eng::Layer {
public:
    static constexpr float kLoadingSeconds = 3.5f;
    static constexpr float kStarFrameSeconds = 0.05f;
    static constexpr int kStarFrames = 16;
    static constexpr const char* kAtlas = "ImgLoading/ImgLoading.plist";
    static constexpr const char* kMusic = "Sound/1";

    static eng::Ref<CLoading> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CLoading"; }

    void onEnter() override;
    void onExit() override;
    void jumpScene(float dt);

protected:
    CLoading();
};
