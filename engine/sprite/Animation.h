#pragma once
// A list of sprite frames shown one after another, `delay` seconds each.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/sprite/SpriteFrame.h"

namespace eng {

class Animation : public RefCounted {
public:
    static Ref<Animation> create(std::vector<Ref<SpriteFrame>> frames, float delayPerFrame);
    // Frames by name from the sprite-frame cache; missing names are logged and skipped.
    static Ref<Animation> createWithFrameNames(const std::vector<std::string>& names, float delayPerFrame);

    void addFrame(Ref<SpriteFrame> frame) { frames_.push_back(std::move(frame)); }
    const std::vector<Ref<SpriteFrame>>& frames() const { return frames_; }
    float delayPerFrame() const { return delay_; }
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    Animation() = default;
    std::vector<Ref<SpriteFrame>> frames_;
    float delay_ = 0;
};

}  // namespace eng
