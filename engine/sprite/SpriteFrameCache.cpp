/*
 * Turns a plist atlas into named SpriteFrame objects and hands them out by name. Loading runs in
 * two stages: frames are first built into a local list, and only when no number was out of range
 * does the list go into frames_, with the names recorded under the plist's full path in byPlist_.
 * That record makes a second load a no-op and tells removal which names to drop. Lookups return
 * plain pointers while the map keeps the references, and the texture is passed on as a path only.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/file/FileUtils.h"
#include "engine/file/Plist.h"

namespace eng {
namespace {

// A frame of the atlas; null when its entries are missing or malformed.
// *outOfRange is set when a number does not fit a float: that spoils the
// whole atlas, where a malformed entry only spoils its frame.
Ref<SpriteFrame> frameFromDict(const std::string& name, const PlistValue& d, int format,
                               const std::string& texture, bool* outOfRange) {
    auto str = [&](const char* k) {
        const PlistValue* v = d.find(k);
        return v ? v->asString() : std::string();
    };
    // A missing key reads as 0 and is no error; only a value toFloat refuses marks the atlas as
    // out of range.
    auto num = [&](const char* k) {
        const PlistValue* v = d.find(k);
        float f = 0;
        if (v && !v->toFloat(f)) *outOfRange = true;
        return f;
    };
    // Keeps two failures apart: the return value says whether the entry parsed, while a number too
    // big goes to *outOfRange even when the caller ignores the return value.
    auto read = [&](auto parse, const char* k, auto& out) {
        bool big = false;
        const bool ok = parse(str(k), out, &big);
        if (big) *outOfRange = true;
        return ok;
    };
    auto rectOf = [&](const char* k, Rect& r) { return read(parsePlistRect, k, r); };
    auto pointOf = [&](const char* k, Vec2& p) { return read(parsePlistPoint, k, p); };
    auto sizeOf = [&](const char* k, Size& sz) { return read(parsePlistSize, k, sz); };
    Rect rect;
    Vec2 offset;
    Size source;
    bool rotated = false;
    bool ok = true;
    if (format == 0) {
        rect = {num("x"), num("y"), num("width"), num("height")};
        offset = {num("offsetX"), num("offsetY")};
        source = {num("originalWidth"), num("originalHeight")};
    } else if (format == 1 || format == 2) {
        ok = rectOf("frame", rect);
        // The result is ignored on purpose: a frame without a readable offset is still usable. The
        // next entry, the untrimmed size, falls back to the pixel size in the same way.
        pointOf("offset", offset);
        if (!sizeOf("sourceSize", source)) source = rect.size;
        if (format == 2)
            if (const PlistValue* r = d.find("rotated")) rotated = r->asBool();
    } else if (format == 3) {
        ok = rectOf("textureRect", rect);
        pointOf("spriteOffset", offset);
        if (!sizeOf("spriteSourceSize", source)) source = rect.size;
        if (const PlistValue* r = d.find("textureRotated")) rotated = r->asBool();
        // Parsed into a local first, so a missing or malformed spriteSize leaves the size from
        // textureRect standing. The origin comes from textureRect either way.
        Size trimmed;
        if (sizeOf("spriteSize", trimmed)) rect.size = trimmed;
    } else {
        return nullptr;
    }
    if (!ok || *outOfRange) return nullptr;
    // Packers write odd sizes for untrimmed frames sometimes; never smaller than the pixels.
    if (source.width <= 0 || source.height <= 0) source = rect.size;
    return SpriteFrame::create(name, texture, rect, rotated, offset, source);
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::instance() {
    static SpriteFrameCache* c = new SpriteFrameCache();
    return *c;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
    return addSpriteFramesWithFile(plistPath, std::string());
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath, const std::string& texturePath) {
    FileUtils& fu = FileUtils::instance();
    std::string full = fu.fullPathForFilename(plistPath);
    // The key is the resolved path, so two spellings that resolve alike count as one atlas. The
    // first load also fixes the texture: a different texturePath given later is not looked at.
    if (byPlist_.count(full)) return true;
    if (!fu.isFileExist(full)) {
        log("sprite atlas not found: %s", full.c_str());
        return false;
    }
    PlistValue root;
    std::string err;
    if (!parsePlist(fu.readText(full), root, &err)) {
        log("sprite atlas %s unreadable: %s", full.c_str(), err.c_str());
        return false;
    }
    const PlistValue* frames = root.find("frames");
    if (!frames || frames->kind != PlistValue::Kind::Dict) {
        log("sprite atlas %s has no frames", full.c_str());
        return false;
    }
    // Stays 0 when the plist has no metadata or no format entry, so such an atlas is read with the
    // separate x, y, width and height keys.
    int format = 0;
    std::string texName;
    if (const PlistValue* meta = root.find("metadata")) {
        if (const PlistValue* f = meta->find("format"); f && !f->toInt(format)) {
            log("sprite atlas %s unreadable: format %s out of range", full.c_str(), f->asString().c_str());
            return false;
        }
        if (const PlistValue* t = meta->find("textureFileName")) texName = t->asString();
        if (texName.empty())
            if (const PlistValue* t = meta->find("realTextureFileName")) texName = t->asString();
    }
    std::string tex;
    // An explicit texture wins over the metadata, and the metadata over the plist's own name.
    if (!texturePath.empty()) {
        tex = fu.fullPathForFilename(texturePath);
    } else if (!texName.empty()) {
        tex = texName[0] == '/' ? texName : FileUtils::directoryOf(full) + texName;
    } else {
        tex = full;
        size_t dot = tex.rfind('.');
        // Only a dot inside the file name is cut, and not a leading one. In "/res/hero.plist" the
        // slash is at 4 and the dot at 9, giving "/res/hero.png"; "/res/a.b/hero" keeps its dot
        // and becomes "/res/a.b/hero.png". Without a slash, npos + 1 wraps to 0.
        if (dot != std::string::npos && dot > tex.rfind('/') + 1) tex.erase(dot);
        tex += ".png";
    }
    // Every frame first: a number out of range rejects the atlas as a whole.
    std::vector<std::pair<std::string, Ref<SpriteFrame>>> loaded;
    for (auto& [name, d] : frames->dict) {
        bool outOfRange = false;
        Ref<SpriteFrame> f = frameFromDict(name, d, format, tex, &outOfRange);
        if (outOfRange) {
            log("sprite atlas %s unreadable: frame %s has a number out of range", full.c_str(), name.c_str());
            return false;
        }
        if (!f) {
            log("sprite atlas %s: frame %s skipped (format %d)", full.c_str(), name.c_str(), format);
            continue;
        }
        loaded.emplace_back(name, f);
        // An alias is a second name for the same frame object, not a copy.
        if (format == 3)
            if (const PlistValue* al = d.find("aliases"))
                for (auto& a : al->array) loaded.emplace_back(a.asString(), f);
    }
    // The entry is made even when the list is empty, so the plist counts as loaded from here on.
    std::set<std::string>& names = byPlist_[full];
    for (auto& [name, f] : loaded) {
        frames_[name] = f;
        names.insert(name);
    }
    return true;
}

// Null is dropped here, which keeps the references in frames_ non-null; removeUnusedSpriteFrames
// dereferences them unchecked. No plist is recorded for the name.
void SpriteFrameCache::addSpriteFrame(Ref<SpriteFrame> frame, const std::string& name) {
    if (frame) frames_[name] = std::move(frame);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistPath) {
    auto it = byPlist_.find(FileUtils::instance().fullPathForFilename(plistPath));
    if (it == byPlist_.end()) return;
    for (auto& n : it->second) {
        // A later atlas may have taken the name over; keep that one.
        auto f = frames_.find(n);
        if (f != frames_.end()) {
            bool ours = true;
            // A name that another loaded plist also lists stays in frames_.
            for (auto& [plist, names] : byPlist_)
                if (plist != it->first && names.count(n)) ours = false;
            if (ours) frames_.erase(f);
        }
    }
    // Last, because the loop above walks the set inside this entry. With the entry gone the plist
    // can be loaded again.
    byPlist_.erase(it);
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the reference in this map entry alone.
        if (it->second->refCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeAll() {
    // Both maps go together: a path left in byPlist_ would turn the next load of that atlas into a
    // no-op.
    frames_.clear();
    byPlist_.clear();
}

SpriteFrame* SpriteFrameCache::findFrame(const std::string& name) const {
    auto it = frames_.find(name);
    // The pointer is borrowed. A caller that keeps it beyond a removal needs its own Ref.
    return it == frames_.end() ? nullptr : it->second.get();
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    SpriteFrame* f = findFrame(name);
    // insert reports true only for a name not seen before. The set is not emptied by removeAll, so
    // a name is logged once in the cache's lifetime.
    if (!f && missingLogged_.insert(name).second) log("sprite frame not found: %s", name.c_str());
    return f;
}

bool SpriteFrameCache::isPlistLoaded(const std::string& plistPath) const {
    return byPlist_.count(FileUtils::instance().fullPathForFilename(plistPath)) > 0;
}

}  // namespace eng
