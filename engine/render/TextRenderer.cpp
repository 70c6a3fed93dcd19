/*
 * Turns UTF-8 text into a white picture whose alpha is the glyph coverage. layout() picks a face
 * for each character, adds up advances and breaks the lines; measureText() stops there, while
 * renderText() goes on to rasterise the glyphs and merge them into the picture. One FontSystem
 * holds the FreeType library, the open faces and the caches for both, without locking, so calls
 * must not overlap between threads. A layout keeps pointers into the glyph cache, which therefore
 * must not be cleared while the layout is in use.
 */
#include "engine/render/TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "engine/base/LineBreak.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/render/FontLookup.h"

namespace eng {

namespace {

// Measuring needs only the advance; the coverage is rasterised the first time
// the glyph is drawn, so putting up new labels costs no rasterising.
struct Glyph {
    // In pixels, as are the bitmap measures below: left runs from the pen to the first column, top
    // from the baseline up to the first row.
    float advance = 0;
    bool rendered = false;
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> coverage;
};

using FontChoice = FontFile;

// 0x3000 is the full-width space used in Chinese text.
bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

// Decides where a line may break without a space. The replacement mark 0xFFFD is included, so a
// run of undrawable characters can still wrap.
bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || c == 0xFFFD ||
           (c >= 0x20000 && c <= 0x3FFFF);
}


bool fileExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The suffix must be all lower or all upper case, and something must stand before it: ".ttf" alone
// is not taken as a font file.
bool endsWithFontSuffix(const std::string& s) {
    for (const char* suf : {".ttf", ".ttc", ".otf", ".TTF", ".TTC", ".OTF"}) {
        size_t n = std::char_traits<char>::length(suf);
        if (s.size() > n && s.compare(s.size() - n, n, suf) == 0) return true;
    }
    return false;
}

// Maps names to files, files to open faces, and characters to faces and glyphs, with a cache at
// each step. A face is passed around as its index in faces_, which is also part of the cache keys.
class FontSystem {
public:
    static FontSystem& get() {
        // Never destroyed: FreeType faces would otherwise race static teardown.
        static FontSystem* fs = new FontSystem;
        return *fs;
    }

    // An existing font file wins, then an exact family, then the Chinese fallback. Empty answers
    // are cached as well, so the message is logged once for a name. The returned reference holds
    // until setLookup() clears the map.
    const FontChoice& resolve(const std::string& name) {
        if (auto it = resolved_.find(name); it != resolved_.end()) return it->second;
        FontChoice choice;
        if (endsWithFontSuffix(name) && fileExists(name)) {
            choice.file = name;
        } else {
            choice = lookup().matchFamily(name);
            if (choice.file.empty()) choice = chineseFallback();
        }
        if (choice.file.empty()) log("font: nothing installed matches \"%s\"", name.c_str());
        return resolved_.emplace(name, choice).first->second;
    }

    // Index into faces_, or -1.
    int face(const FontChoice& choice) {
        if (choice.file.empty() || !lib_) return -1;
        auto key = std::make_pair(choice.file, choice.index);
        if (auto it = faceByFile_.find(key); it != faceByFile_.end()) return it->second;
        FT_Face f = nullptr;
        // A failure is stored as -1, so a broken file is tried and logged only once. The key
        // includes the index because one collection file can yield several faces.
        int idx = -1;
        if (FT_New_Face(lib_, choice.file.c_str(), choice.index, &f) == 0) {
            idx = int(faces_.size());
            faces_.push_back(f);
        } else {
            log("font: FreeType cannot open %s", choice.file.c_str());
        }
        faceByFile_.emplace(key, idx);
        return idx;
    }

    // Some fonts map a code point to an empty glyph (WenQuanYi Micro Hei does so
    // for the third-tone pinyin vowels ǎ ǐ ǒ ǔ); such a glyph counts as missing
    // so the text falls back to a font that really draws it.
    bool hasGlyph(int face, char32_t cp) {
        if (face < 0) return false;
        FT_UInt index = FT_Get_Char_Index(faces_[face], cp);
        if (index == 0) return false;
        // Blank characters rightly have an empty outline, so having an index is enough for them.
        if (cp <= 0x20 || cp == 0x3000 || (cp >= 0x2000 && cp <= 0x200B)) return true;  // blanks
        // The face takes the upper 32 bits and the code point the lower 32, so pairs cannot
        // collide.
        auto key = (uint64_t(uint32_t(face)) << 32) | uint32_t(cp);
        if (auto it = drawable_.find(key); it != drawable_.end()) return it->second;
        bool drawn = false;
        FT_Face f = faces_[face];
        // Loading unscaled needs no character size, so the size remembered in sizeOf_ stays true.
        // A glyph that is not an outline counts as drawn; an outline does only if it has points.
        if (FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0) {
            const FT_GlyphSlot slot = f->glyph;
            drawn = slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points > 0;
        }
        // The cache is emptied as a whole when it grows past the limit; lost answers are simply
        // worked out again.
        if (drawable_.size() > 8192) drawable_.clear();
        drawable_.emplace(key, drawn);
        return drawn;
    }

    // A face that has the code point when the label's own font lacks it.
    int faceFor(char32_t cp) {
        // The Chinese fallback is tried before the lookup's list, which keeps substituted
        // characters in one font where possible. A result of -1 is remembered too, so the search
        // through the fonts is not repeated for each use.
        if (auto it = faceByCodePoint_.find(cp); it != faceByCodePoint_.end()) return it->second;
        int found = -1;
        int cjk = face(chineseFallback());
        if (hasGlyph(cjk, cp)) found = cjk;
        if (found < 0) {
            for (const FontChoice& c : lookup().fontsFor(cp)) {
                int f = face(c);
                if (hasGlyph(f, cp)) {
                    found = f;
                    break;
                }
            }
        }
        if (faceByCodePoint_.size() > 4096) faceByCodePoint_.clear();
        faceByCodePoint_.emplace(cp, found);
        return found;
    }

    FT_Face ftFace(int face) { return faces_[face]; }

    // Faces stay open (glyph caches point at them); only the choices are forgotten.
    void setLookup(std::unique_ptr<FontLookup> lookup) {
        // drawable_, faceByFile_ and glyphs_ are left alone: they depend on files and face
        // indexes, which a new lookup does not change.
        lookup_ = std::move(lookup);
        resolved_.clear();
        faceByCodePoint_.clear();
        fallback_ = {};
        fallbackDone_ = false;
    }

    // Called before a layout, never during one: items point into the cache.
    void trimGlyphCache(size_t keep = 8192) {
        if (glyphs_.size() > keep) glyphs_.clear();
        // keep 0 is the full release. The answers about which face has which character go too,
        // while open faces and resolved names stay.
        if (keep == 0) {
            drawable_.clear();
            faceByCodePoint_.clear();
        }
    }

    // size26 is the size in 1/64 pixel. A std::map does not move its entries on insert, so the
    // reference stays valid while a layout adds more glyphs. If loading fails the glyph is cached
    // with advance 0.
    Glyph& glyph(int face, int size26, char32_t cp) {
        auto key = std::make_tuple(face, size26, cp);
        if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
        Glyph g;
        // Loading without rendering gives the same (hinted) advance as the
        // rendered glyph has.
        if (setSize(face, size26) && FT_Load_Char(faces_[face], cp, FT_LOAD_TARGET_NORMAL) == 0)
            g.advance = float(faces_[face]->glyph->advance.x) / 64.f;
        return glyphs_.emplace(key, std::move(g)).first->second;
    }

    void render(Glyph& g, int face, int size26, char32_t cp) {
        if (g.rendered) return;
        // Set before the attempt, so a glyph that fails to render stays empty and is not tried
        // again at every draw.
        g.rendered = true;
        FT_Face f = faces_[face];
        if (setSize(face, size26) &&
            FT_Load_Char(f, cp, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) == 0) {
            const FT_GlyphSlot slot = f->glyph;
            const FT_Bitmap& bm = slot->bitmap;
            g.left = slot->bitmap_left;
            g.top = slot->bitmap_top;
            g.w = int(bm.width);
            g.h = int(bm.rows);
            g.coverage.resize(size_t(g.w) * g.h);
            for (int y = 0; y < g.h; ++y) {
                // Rows are stepped by pitch because FreeType may pad them; the copy is packed to w
                // bytes a row.
                const unsigned char* row = bm.buffer + ptrdiff_t(y) * bm.pitch;
                for (int x = 0; x < g.w; ++x) {
                    uint8_t v = 0;
                    // One-bit rows store the leftmost pixel in the highest bit: x = 10 reads byte
                    // 1 with mask 0x20. Pixel modes other than these two leave the coverage at 0.
                    if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                    else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) v = row[x];
                    g.coverage[size_t(y) * g.w + x] = v;
                }
            }
        }
    }

    bool setSize(int face, int size26) {
        // The size is state of the shared FT_Face, so it has to be set before each load.
        // Remembering it saves the FreeType call when the size is unchanged; -1 means not set yet.
        // At 72 dpi a point is a pixel, so 24 pixels are passed as 1536.
        if (sizeOf_.size() <= size_t(face)) sizeOf_.resize(size_t(face) + 1, -1);
        if (sizeOf_[face] == size26) return true;
        if (FT_Set_Char_Size(faces_[face], 0, size26, 72, 72) != 0) return false;
        sizeOf_[face] = size26;
        return true;
    }

    const FontChoice& chineseFallback() {
        if (fallbackDone_) return fallback_;
        // Marked before asking, so an empty answer also counts and is logged once until the lookup
        // is replaced.
        fallbackDone_ = true;
        fallback_ = lookup().chineseFallback();
        if (fallback_.file.empty()) log("font: no installed font has Chinese glyphs");
        return fallback_;
    }

private:
    FontSystem() {
        if (FT_Init_FreeType(&lib_) != 0) {
            lib_ = nullptr;
            log("font: FreeType does not start");
        }
    }

    FontLookup& lookup() {
        // Created on first need: a lookup set before any text is laid out keeps the system one
        // from being built.
        if (!lookup_) lookup_ = makeSystemFontLookup();
        return *lookup_;
    }

    FT_Library lib_ = nullptr;
    std::unique_ptr<FontLookup> lookup_;
    std::unordered_map<std::string, FontChoice> resolved_;
    std::map<std::pair<std::string, int>, int> faceByFile_;
    // Only appended to, since indexes into it are stored in the other caches.
    std::vector<FT_Face> faces_;
    std::vector<int> sizeOf_;
    std::unordered_map<char32_t, int> faceByCodePoint_;
    std::unordered_map<uint64_t, bool> drawable_;
    std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
    FontChoice fallback_;
    bool fallbackDone_ = false;
};

struct Item {
    char32_t cp;
    int face;  // -1: nothing can draw it (zero width)
    // Points into FontSystem's glyph cache; null for a line feed.
    Glyph* glyph;
};

struct Line {
    // Items from begin up to but not including end. A line feed belongs to no line, while trailing
    // spaces are inside the range though not in the width.
    size_t begin, end;
    float width;  // without trailing spaces
};

struct Layout {
    std::vector<Item> items;
    std::vector<Line> lines;
    int width = 0, height = 0;  // the text's box
    int pictureWidth = 0;       // wider than the box by marks hanging past it
    int size26 = 0;
    float lineHeight = 0, baseline = 0;  // baseline: from the top of a line
    // Rounding down starts a line on a whole pixel: a 61-pixel line centred in 100 starts at 19,
    // not 19.5.
    float xOffset(const Line& l, HAlign a) const {
        // Marks hanging past a full line do not move it.
        const float w = std::min(l.width, float(width));
        if (a == HAlign::Center) return std::floor((width - w) / 2.f);
        if (a == HAlign::Right) return std::floor(width - w);
        return 0.f;
    }
};

// A range of nothing but spaces measures 0.
float lineWidth(const std::vector<Item>& items, size_t b, size_t e) {
    while (e > b && isSpace(items[e - 1].cp)) --e;
    float w = 0;
    for (size_t i = b; i < e; ++i) w += items[i].glyph ? items[i].glyph->advance : 0.f;
    return w;
}

// Works in three steps: characters become items with a face and a glyph, the items are cut into
// lines, and the lines give the box. An empty Layout, with width and height 0, comes back when the
// size is not positive or no font opens.
Layout layout(const std::string& utf8, const TextStyle& style) {
    Layout L;
    // Written as a negation so that NaN is turned away as well.
    if (!(style.size > 0)) return L;
    FontSystem& fs = FontSystem::get();
    fs.trimGlyphCache();
    const int primary = fs.face(fs.resolve(style.font));
    if (primary < 0) return L;
    const float size = std::min(style.size, 1024.f);
    const int size26 = int(std::lround(size * 64.f));
    L.size26 = size26;

    for (char32_t cp : decodeUtf8(utf8)) {
        // Dropping the carriage return makes "\r\n" one line break. Tabs become a single space,
        // and other control characters vanish.
        if (cp == '\r') continue;
        if (cp == '\t') cp = ' ';
        if (cp < 0x20 && cp != '\n') continue;
        Item it{cp, -1, nullptr};
        if (cp != '\n') {
            int f = fs.hasGlyph(primary, cp) ? primary : fs.faceFor(cp);
            // A glyph nobody has is shown as the replacement mark.
            if (f < 0) {
                it.cp = 0xFFFD;
                f = fs.hasGlyph(primary, 0xFFFD) ? primary : fs.faceFor(0xFFFD);
                // The last resort is taken without a glyph check, so from here on f is a valid
                // face.
                if (f < 0) { it.cp = '?'; f = primary; }
            }
            it.face = f;
            it.glyph = &fs.glyph(f, size26, it.cp);
        }
        L.items.push_back(it);
    }

    // Greedy wrapping: break at the last chance (after a space, between CJK
    // characters) before the line grows too wide, else break inside the word.
    // Never before a closing mark: one that does not fit hangs past the box
    // (up to kMaxHangingMarks); never after an opening mark: it goes down
    // with what follows.
    const float maxW = style.box.width > 0 ? style.box.width : 0.f;
    const auto& items = L.items;
    size_t start = 0;
    // The index of the item that would start the next line. It needs no reset after a cut or a
    // line feed, because a value at or before start no longer counts.
    size_t lastBreak = 0;  // 0 or <= start: none in this line
    float w = 0;
    int hung = 0;  // closing marks past the box on this line
    for (size_t i = 0; i < items.size(); ++i) {
        const char32_t cp = items[i].cp;
        if (cp == '\n') {
            L.lines.push_back({start, i, lineWidth(items, start, i)});
            start = i + 1;
            w = 0;
            hung = 0;
            continue;
        }
        const float adv = items[i].glyph ? items[i].glyph->advance : 0.f;
        // A loop, because the part carried down may still be too wide together with this
        // character. Requiring i > start leaves at least one item on a line even in a very narrow
        // box and ends the loop; 0.01 absorbs float error. With maxW 50 and CJK advances of 20,
        // the third character makes 60, so the cut falls at 2 and the new line starts with it.
        // Spaces do not trigger a wrap.
        while (maxW > 0 && i > start && !isSpace(cp) && w + adv > maxW + 0.01f) {
            if (isClosingMark(cp) && hung < kMaxHangingMarks && !isSpace(items[i - 1].cp)) {
                ++hung;
                break;
            }
            size_t cut = lastBreak > start ? lastBreak : i;
            L.lines.push_back({start, cut, lineWidth(items, start, cut)});
            start = cut;
            w = 0;
            hung = 0;
            // Items between the cut and i have moved to the new line, so their advances are added
            // up again.
            for (size_t k = start; k < i; ++k) w += items[k].glyph ? items[k].glyph->advance : 0.f;
        }
        w += adv;
        if (isSpace(cp)) {
            // The break lies after the space, which leaves it at the end of the old line, where
            // lineWidth() ignores it.
            lastBreak = i + 1;
        } else if (i + 1 < items.size()) {
            const char32_t next = items[i + 1].cp;
            // One CJK neighbour is enough: a break may fall between "A" and "中" but not between
            // "A" and "B".
            if ((isCjk(cp) || isCjk(next)) && !isSpace(next) && next != '\n' && !isClosingMark(next) &&
                !isOpeningMark(cp))
                lastBreak = i + 1;
        }
    }
    // Text ending in a line feed gets an empty last line, so "a\n" has two lines; empty text has
    // none.
    if (!items.empty()) L.lines.push_back({start, items.size(), lineWidth(items, start, items.size())});

    FT_Face face = fs.ftFace(primary);
    // The metrics read next belong to the size last set on the face, and glyphs found in the cache
    // do not set it, so it is set here.
    fs.setSize(primary, size26);
    const float asc = float(face->size->metrics.ascender) / 64.f;
    const float desc = -float(face->size->metrics.descender) / 64.f;
    L.lineHeight = std::ceil(size * 1.25f);
    // Centres ascent plus descent within the line. Size 24 gives a line height of 30; with ascent
    // 22 and descent 6 the baseline is (30 - 28) / 2 + 22 = 23 pixels down.
    L.baseline = std::round((L.lineHeight - (asc + desc)) / 2.f + asc);

    float textW = 0;
    for (const Line& l : L.lines) textW = std::max(textW, l.width);
    const int textH = int(L.lines.size() * L.lineHeight);
    // A given box side wins over the text's own extent, even when the text is larger.
    L.width = style.box.width > 0 ? int(std::ceil(style.box.width)) : int(std::ceil(textW));
    L.height = style.box.height > 0 ? int(std::ceil(style.box.height)) : textH;
    if (L.width <= 0 || L.height <= 0) L.width = L.height = 0;
    // With a box of 100 and a line of 112 including its hanging mark, the offset is 0 and the
    // picture becomes 112 wide while width stays 100.
    L.pictureWidth = L.width;
    if (L.width > 0)
        for (const Line& l : L.lines)
            L.pictureWidth = std::max(L.pictureWidth, int(std::ceil(L.xOffset(l, style.hAlign) + l.width)));
    return L;
}

}  // namespace

void releaseGlyphCaches() { FontSystem::get().trimGlyphCache(0); }

std::string resolveFontFile(const std::string& name) { return FontSystem::get().resolve(name).file; }

void setFontLookup(std::unique_ptr<FontLookup> lookup) { FontSystem::get().setLookup(std::move(lookup)); }

namespace {

class FontFileLookup : public FontLookup {
public:
    explicit FontFileLookup(std::vector<std::string> files) : files_(std::move(files)) {}
    // Names are not matched, so a family name ends up at chineseFallback(), the first file.
    FontFile matchFamily(const std::string&) override { return {}; }
    FontFile chineseFallback() override { return files_.empty() ? FontFile{} : FontFile{files_[0], 0}; }
    // The character is not looked at here; FontSystem::faceFor() checks the files in turn for a
    // real glyph.
    std::vector<FontFile> fontsFor(char32_t) override {
        std::vector<FontFile> out;
        for (const std::string& f : files_) out.push_back({f, 0});
        return out;
    }

private:
    std::vector<std::string> files_;
};

}  // namespace

std::unique_ptr<FontLookup> makeFontFileLookup(std::vector<std::string> files) {
    return std::make_unique<FontFileLookup>(std::move(files));
}

// Uses the same layout as drawing but rasterises nothing. The width is that of the box, so the
// picture from renderText() can be wider by hanging marks.
Size measureText(const std::string& utf8, const TextStyle& style) {
    Layout L = layout(utf8, style);
    return {float(L.width), float(L.height)};
}

Image renderText(const std::string& utf8, const TextStyle& style) {
    Image img;
    Layout L = layout(utf8, style);
    FontSystem& fs = FontSystem::get();
    if (L.width <= 0 || L.height <= 0) return img;
    // The limit is on the area, 16777216 pixels or 64 MiB of RGBA, so a long thin picture such as
    // 8192 x 1024 still passes.
    if (size_t(L.pictureWidth) * L.height > size_t(4096) * 4096) {
        log("text: picture %dx%d is too large", L.pictureWidth, L.height);
        return img;
    }
    img.width = L.pictureWidth;
    img.height = L.height;
    // Each pixel starts white and fully transparent. Only alpha is written afterwards, so a tint
    // at drawing time can give the text its colour.
    img.rgba.assign(size_t(img.width) * L.height * 4, 255);
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 0;

    const float textH = float(L.lines.size()) * L.lineHeight;
    float top = 0;
    // Text taller than the box makes top negative: height 40 with 60 of text, centred, gives -10.
    // The rows outside are clipped in the pixel loop.
    if (style.vAlign == VAlign::Center) top = std::floor((L.height - textH) / 2.f);
    else if (style.vAlign == VAlign::Bottom) top = L.height - textH;

    for (size_t li = 0; li < L.lines.size(); ++li) {
        const Line& line = L.lines[li];
        float pen = L.xOffset(line, style.hAlign);
        const int base = int(top + li * L.lineHeight + L.baseline);
        for (size_t i = line.begin; i < line.end; ++i) {
            Glyph* g = L.items[i].glyph;
            if (!g) continue;
            fs.render(*g, L.items[i].face, L.size26, L.items[i].cp);
            // The pen keeps its fraction and is rounded only for placing, so rounding errors do
            // not add up along the line. top counts upwards while rows count downwards, hence the
            // subtraction.
            const int x0 = int(std::lround(pen)) + g->left, y0 = base - g->top;
            for (int y = 0; y < g->h; ++y) {
                const int py = y0 + y;
                if (py < 0 || py >= L.height) continue;
                for (int x = 0; x < g->w; ++x) {
                    const int px = x0 + x;
                    if (px < 0 || px >= img.width) continue;
                    uint8_t& a = img.rgba[(size_t(py) * img.width + px) * 4 + 3];
                    // Taking the larger value lets neighbouring glyphs overlap without erasing
                    // each other or overflowing the byte.
                    a = std::max(a, g->coverage[size_t(y) * g->w + x]);
                }
            }
            pen += g->advance;
        }
    }
    return img;
}

}  // namespace eng
