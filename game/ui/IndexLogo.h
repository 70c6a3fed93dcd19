#pragma once
// The maker's logo, the first scene the game runs; after three seconds it
// cross-fades to the loading screen. It takes no key input.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class CIndexLogo : public eng::Layer {
public:
    static constexpr float kLogoSeconds = 3.0f;
    static constexpr float kFadeSeconds = 1.5f;

    static eng::Ref<CIndexLogo> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CIndexLogo"; }

    void onEnter() override;
    void onExit() override;
    void NextScene(float dt);

protected:
    CIndexLogo() = default;
};
