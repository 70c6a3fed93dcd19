/*
 * Answers three font questions by building a fontconfig pattern, letting the configuration and the
 * defaults fill it in, and reading a file and face index out of what comes back. The family match
 * takes the single nearest font and then checks it, while the other two queries walk a sorted
 * list. They share one configuration pointer taken in the constructor, and while it is null they
 * return empty results.
 */
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include "engine/base/Log.h"
#include "engine/render/FontLookup.h"

namespace eng {
namespace {

// The string belongs to the pattern, so it is copied into c.file before the caller destroys the
// pattern. A pattern without a file gives an empty name, meaning no font.
FontFile choiceOf(FcPattern* p) {
    FontFile c;
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) == FcResultMatch && file)
        c.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) c.index = index;
    return c;
}

// One common character, U+4E2D (中), stands as the sample: a font that has it counts as able to
// draw Chinese.
bool hasChinese(FcPattern* p) {
    FcCharSet* cs = nullptr;
    return FcPatternGetCharSet(p, FC_CHARSET, 0, &cs) == FcResultMatch && cs && FcCharSetHasChar(cs, 0x4E2D);
}

class FontconfigLookup : public FontLookup {
public:
    FontconfigLookup() {
        // The pointer is borrowed: FcConfigGetCurrent adds no reference, so nothing here destroys
        // it.
        if (FcInit()) config_ = FcConfigGetCurrent();
        else log("font: fontconfig does not start");
    }

    // Only when it really is that family and can draw Chinese; anything else falls back.
    FontFile matchFamily(const std::string& name) override {
        if (name.empty() || !config_) return {};
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
        FcConfigSubstitute(config_, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcPattern* match = FcFontMatch(config_, pat, &res);
        FcPatternDestroy(pat);
        if (!match) return {};
        // FcFontMatch returns the nearest font even when the family is not installed, so the names
        // are compared again, ignoring case. A font can carry several family names, and a hit on
        // one is enough.
        bool familyOk = false;
        FcChar8* fam = nullptr;
        for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &fam) == FcResultMatch; ++i)
            if (fam && strcasecmp(reinterpret_cast<const char*>(fam), name.c_str()) == 0) familyOk = true;
        FontFile c;
        if (familyOk && hasChinese(match)) c = choiceOf(match);
        FcPatternDestroy(match);
        return c;
    }

    FontFile chineseFallback() override {
        FontFile found;
        if (!config_) return found;
        FcPattern* pat = FcPatternCreate();
        FcPatternAddString(pat, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
        FcConfigSubstitute(config_, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        // FcFalse turns trimming off, so fonts that add no new characters stay in the list.
        FcFontSet* set = FcFontSort(config_, pat, FcFalse, nullptr, &res);
        for (int i = 0; set && i < set->nfont; ++i) {
            if (hasChinese(set->fonts[i])) {
                found = choiceOf(set->fonts[i]);
                break;
            }
        }
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(pat);
        return found;
    }

    std::vector<FontFile> fontsFor(char32_t cp) override {
        std::vector<FontFile> out;
        if (!config_) return out;
        FcPattern* pat = FcPatternCreate();
        FcCharSet* cs = FcCharSetCreate();
        FcCharSetAddChar(cs, cp);
        FcPatternAddCharSet(pat, FC_CHARSET, cs);
        FcConfigSubstitute(config_, pat, FcMatchPattern);
        FcDefaultSubstitute(pat);
        FcResult res;
        FcFontSet* set = FcFontSort(config_, pat, FcFalse, nullptr, &res);
        for (int i = 0; set && i < set->nfont; ++i) {
            // Sorting ranks fonts by closeness but does not drop those without the character,
            // hence this check.
            FcCharSet* have = nullptr;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &have) == FcResultMatch &&
                FcCharSetHasChar(have, cp))
                out.push_back(choiceOf(set->fonts[i]));
        }
        if (set) FcFontSetDestroy(set);
        FcCharSetDestroy(cs);
        FcPatternDestroy(pat);
        return out;
    }

private:
    FcConfig* config_ = nullptr;
};

}  // namespace

std::unique_ptr<FontLookup> makeSystemFontLookup() { return std::make_unique<FontconfigLookup>(); }

}  // namespace eng
