#pragma once
// Text rasterised with FreeType into pictures. Font names go through the font
// lookup (fontconfig unless the host set another, see FontLookup.h);
// names it cannot match (e.g. "Marker Felt") fall back to an installed CJK font.
#include <string>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace eng {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

struct TextStyle {
    std::string font = "Marker Felt";
    float size = 20;          // pixel size of the em
    Size box;                 // 0 × 0: as large as the text; width > 0: wrap at it
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
};

// White glyphs with coverage in alpha; the label tints it. Invalid UTF-8 is
// drawn as U+FFFD replacement glyphs. The picture has the box size when a box
// is given, else the measured text size.
Image renderText(const std::string& utf8, const TextStyle& style);
Size measureText(const std::string& utf8, const TextStyle& style);
// Forgets every measured and rasterised glyph (fonts stay open): memory back
// when it is short, and a cold start for benchmarks.
void releaseGlyphCaches();
// The font file the lookup picks for a name (after the fallback rule).
std::string resolveFontFile(const std::string& name);

}  // namespace eng
