#pragma once
// Sprite frames by name, loaded from ".plist" atlases (formats 0 to 3).
// The atlas texture is not loaded here (see SpriteFrame).
#include <map>
#include <set>
#include <string>

#include "engine/sprite/SpriteFrame.h"

namespace eng {

class SpriteFrameCache {
public:
    static SpriteFrameCache& instance();

    // plistPath relative to the resource root or absolute. The texture is
    // metadata.textureFileName beside the plist, else the plist's name with
    // ".png". Loading the same plist twice is a no-op. False when missing
    // or unreadable (logged).
    bool addSpriteFramesWithFile(const std::string& plistPath);
    // Same, with an explicit texture (relative to the resource root or absolute).
    bool addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath);
    void addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plistPath);
    void removeSpriteFrameByName(const std::string& name);
    void removeUnusedSpriteFrames();  // frames only the cache still holds
    void removeAll();

    SpriteFrame* spriteFrameByName(const std::string& name) const;  // null: logged once per name
    SpriteFrame* findFrame(const std::string& name) const;          // null: silent
    bool isPlistLoaded(const std::string& plistPath) const;
    size_t frameCount() const { return frames_.size(); }

private:
    std::map<std::string, Ref<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> byPlist_;  // full plist path → frame names
    // An animation asks for its frames every few ticks; a missing one is said once.
    mutable std::set<std::string> missingLogged_;
};

}  // namespace eng
