#pragma once
// Five picture pages shown before a new player's very first round; each
// touch turns a page, the touch after the last starts the round at city 101.
#include <cstdint>

#include "engine/Engine.h"

class CPlayGameGuide : public eng::Layer {
public:
    enum { kPages = 5 };  // pages carry the tags 0 … 4
    static constexpr const char* kAtlas = "ImgPlayGameGuide/ImgGuide.plist";

    static eng::Ref<CPlayGameGuide> create();
    static eng::Ref<eng::Scene> scene();
    const char* gameClassName() const override { return "CPlayGameGuide"; }

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override {}  // no way back and no skip
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    int32_t m_nPage = 0;

protected:
    CPlayGameGuide();
};
