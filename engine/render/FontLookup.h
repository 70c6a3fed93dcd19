#pragma once
// Where the text renderer finds its font files. The desktop asks fontconfig;
// a host without it (the web page) names the font files it bundles.
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct FontFile {
    std::string file;  // empty: none
    int index = 0;     // face inside a collection
};

class FontLookup {
public:
    virtual ~FontLookup() = default;
    // The font of exactly that family when it can draw Chinese, else none.
    virtual FontFile matchFamily(const std::string& name) = 0;
    // The first font for Chinese text.
    virtual FontFile chineseFallback() = 0;
    // Fonts that claim to have the code point, best first.
    virtual std::vector<FontFile> fontsFor(char32_t cp) = 0;
};

// Replaces the lookup (and forgets every font chosen so far).
void setFontLookup(std::unique_ptr<FontLookup> lookup);
// Bundled files: the first is the Chinese fallback; a code point the label's
// font lacks is looked for in each file in turn.
std::unique_ptr<FontLookup> makeFontFileLookup(std::vector<std::string> files);
// The system's fonts: fontconfig where the engine is built with it, else none.
std::unique_ptr<FontLookup> makeSystemFontLookup();

}  // namespace eng
