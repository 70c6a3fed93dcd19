#pragma once
// The closing picture once the last province is passed: a turning light
// wheel, a picture rising over twenty seconds, both characters running on
// the spot, and one button back to the province selection. Saves nothing.
#include "engine/Engine.h"

class CGameEnd : public eng::Layer {
public:
    enum { kTagContinue = 1 };
    enum { kZBack = 0, kZWheel = 1, kZRise = 2, kZFront = 3, kZRunner = 4, kZMenu = 5 };
    static constexpr float kWheelTurnSeconds = 100.0f;
    static constexpr float kRiseSeconds = 20.0f;
    static constexpr float kRunFrameSeconds = 0.5f;
    static constexpr const char* kAtlas = "ImgGameEnd/ImgGameEnd.plist";

    static eng::Ref<CGameEnd> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CGameEnd"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    void backCallback(eng::Node* sender);

protected:
    CGameEnd();

private:
    void AddRunner(const char* body, const char* runFormat, float x, float y);
    void Leave();
};
