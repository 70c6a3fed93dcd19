// Built instead of the fontconfig lookup where there is no fontconfig (the
// web page): the host must hand the renderer its font files.
#include "engine/render/FontLookup.h"

namespace eng {
namespace {

class NoFonts : public FontLookup {
public:
    FontFile matchFamily(const std::string&) override { return {}; }
    FontFile chineseFallback() override { return {}; }
    std::vector<FontFile> fontsFor(char32_t) override { return {}; }
};

}  // namespace

std::unique_ptr<FontLookup> makeSystemFontLookup() { return std::make_unique<NoFonts>(); }

}  // namespace eng
