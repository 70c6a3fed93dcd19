/*
 * Turns colours, shapes, captions and named symbols into cairo calls on a context that the caller
 * owns. The two path builders for rounded boxes and stars only add to the current path, so the
 * caller fills or strokes it afterwards. The gradient, text and symbol painters use up the path
 * and leave it empty. The symbol painter sits on top of the rest: it scales its shapes by one
 * radius and hands names it does not know to the text painter. No state is kept between calls
 * except what cairo holds in the context.
 */
#include "ArtBase.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace resgen {

// Takes exactly seven characters starting with '#', so "#ff8000" gives 1.0, 0.502 and 0. Another
// length, such as "#fff" or an empty option, gives `def`.
RGB parseColor(const std::string& s, RGB def) {
    unsigned v = 0;
    if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%6x", &v) == 1)
        return RGB{((v >> 16) & 255) / 255.0, ((v >> 8) & 255) / 255.0, (v & 255) / 255.0};
    return def;
}

// Linear per channel: t = 0 gives a and t = 1 gives b. t is not clamped, so callers keep it within
// 0..1. darker(c, 0.5) comes here with black and halves each channel.
RGB mix(RGB a, RGB b, double t) {
    return RGB{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

void setRGB(cairo_t* cr, RGB c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

// Adds four corner arcs, clockwise from the top right; cairo_arc draws a line from the current
// point to its start, which makes the straight sides. The radius is cut to half the shorter side,
// so a 10 x 40 box asked for r = 8 gets 5.
void roundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a fresh sub-path the first arc would be joined by a line to whatever was drawn
    // before. This lets callers add several boxes and fill them once.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Walks 2 * points corners, the even ones at R and the odd ones at r. Five points give ten steps
// of 36 degrees, and the default rot of -90 degrees puts the first tip at the top.
void starPath(cairo_t* cr, double cx, double cy, double R, double r, int points, double rot) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = rot + i * kPi / points;
        double rr = i % 2 ? r : R;
        if (i == 0)
            cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(cr);
}

// Needs the shape on the current path. Outside y0..y1 the end colours simply go on. The gradient
// stays the context's source afterwards, so set a colour again before drawing more.
void fillVertical(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double a) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    // The context took its own reference in cairo_set_source, so dropping ours does not free a
    // pattern still in use.
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
}

// Measures the laid-out text and lowers the font size by 8% a step until the height fits. Empty
// text, or a box of 4 pixels or less either way, draws nothing and returns 0.
double drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                const TextStyle& st) {
    if (text.empty() || w <= 4 || h <= 4) return 0;
    PangoLayout* layout = pango_cairo_create_layout(cr);
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, st.align == 1 ? PANGO_ALIGN_CENTER : PANGO_ALIGN_LEFT);
    // The outline reaches outlineW beyond the glyphs, so that much room is kept free on both sides
    // and counted in the height.
    double pad = st.outline ? st.outlineW : 0;
    pango_layout_set_width(layout, (int)((w - 2 * pad) * PANGO_SCALE));
    double px = st.px;
    PangoRectangle ink, logical;
    // Ends when the text fits or the size has dropped to 8 or below, which guarantees an end: from
    // 24 px the smallest size tried is about 7.5. Text that is still too tall then is drawn anyway
    // and runs over the box.
    for (;;) {
        PangoFontDescription* fd = pango_font_description_from_string("WenQuanYi Micro Hei");
        pango_font_description_set_weight(fd, st.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        // An absolute size is in device units, so px does not depend on a screen resolution as a
        // point size would.
        pango_font_description_set_absolute_size(fd, px * PANGO_SCALE);
        pango_layout_set_font_description(layout, fd);
        pango_font_description_free(fd);
        pango_layout_get_pixel_extents(layout, &ink, &logical);
        // size() counts UTF-8 bytes, so the limit of 24 means 24 Latin letters or eight Chinese
        // characters of three bytes each. Longer text may wrap anywhere.
        bool oneWordSplit = false;
        // a caption of one word should not break inside itself when it could shrink
        if (text.find(' ') == std::string::npos && text.find('\n') == std::string::npos &&
            pango_layout_get_line_count(layout) > 1 && text.size() <= 24)
            oneWordSplit = true;
        if ((logical.height + 2 * pad <= h && !oneWordSplit) || px <= 8) break;
        px *= 0.92;
    }
    // The logical box may start off zero, so its y is taken out. A 20 px tall text in a 40 px box
    // at y = 0 starts at 10.
    double ty = st.vcenter ? y + (h - logical.height) / 2 - logical.y : y + pad - logical.y;
    cairo_save(cr);
    cairo_move_to(cr, x + pad, ty);
    if (st.outline) {
        pango_cairo_layout_path(cr, layout);
        setRGB(cr, st.outlineColor);
        // The stroke is centred on the glyph edge, so half of it falls inside. Doubling the width
        // leaves outlineW visible once the fill has covered the inner half, which is why the
        // stroke has to come first.
        cairo_set_line_width(cr, st.outlineW * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
        setRGB(cr, st.color);
        cairo_fill(cr);
    } else {
        setRGB(cr, st.color);
        pango_cairo_show_layout(cr, layout);
    }
    cairo_restore(cr);
    // cairo_restore does not bring back the path, so the current point set above is dropped by
    // hand.
    cairo_new_path(cr);
    g_object_unref(layout);
    return logical.height + 2 * pad;
}

// FNV-1a over the bytes, wrapping at 32 bits. Unlike std::hash it gives the same number on every
// platform, and the unsigned char keeps UTF-8 bytes above 127 from being sign-extended.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

namespace {

// Only builds the path. `d` mirrors the x offsets, so the tip lies at cx - r for a left arrow and
// the tail ends 0.9 r on the other side.
void arrowShape(cairo_t* cr, double cx, double cy, double r, bool left) {
    double d = left ? -1 : 1;
    cairo_move_to(cr, cx + d * r, cy);
    cairo_line_to(cr, cx, cy - r * 0.8);
    cairo_line_to(cr, cx, cy - r * 0.35);
    cairo_line_to(cr, cx - d * r * 0.9, cy - r * 0.35);
    cairo_line_to(cr, cx - d * r * 0.9, cy + r * 0.35);
    cairo_line_to(cr, cx, cy + r * 0.35);
    cairo_line_to(cr, cx, cy + r * 0.8);
    cairo_close_path(cr);
}

}  // namespace

// Each shape is given in fractions of r around the centre, though a few reach past r, such as the
// clock's plus at 1.2 r. Save and restore keep the colour, line width and caps from leaking to the
// caller.
void drawSymbol(cairo_t* cr, const std::string& name, double cx, double cy, double r, RGB ink) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setRGB(cr, ink);
    // Small symbols keep a visible line: r = 10 would give 1.4 and gets 2, while r = 50 gives 7.
    double lw = std::max(2.0, r * 0.14);
    cairo_set_line_width(cr, lw);
    if (name == "clock") {
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx, cy - r * 0.6);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * 0.42, cy + r * 0.1);
        cairo_stroke(cr);
        cairo_move_to(cr, cx + r * 0.55, cy - r * 1.0);
        cairo_line_to(cr, cx + r * 1.0, cy - r * 1.0);
        cairo_move_to(cr, cx + r * 0.78, cy - r * 1.2);
        cairo_line_to(cr, cx + r * 0.78, cy - r * 0.8);
        cairo_stroke(cr);  // the plus of "more time"
    } else if (name == "coin") {
        cairo_arc(cr, cx, cy, r * 0.85, 0, 2 * kPi);
        // The coin has its own gold and brown and ignores `ink`.
        setRGB(cr, RGB{1, 0.82, 0.1});
        cairo_fill_preserve(cr);
        setRGB(cr, RGB{0.6, 0.4, 0});
        cairo_set_line_width(cr, lw * 0.6);
        cairo_stroke(cr);
        TextStyle st;
        st.px = r * 1.1;
        st.color = RGB{0.6, 0.35, 0};
        drawText(cr, "金", cx - r, cy - r, 2 * r, 2 * r, st);
    } else if (name == "star") {
        starPath(cr, cx, cy, r * 0.95, r * 0.42);
        cairo_fill(cr);
    } else if (name == "music") {
        // Each note head is filled before the next one is begun, or cairo_arc would join the two
        // with a line.
        cairo_arc(cr, cx - r * 0.45, cy + r * 0.5, r * 0.28, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx + r * 0.45, cy + r * 0.35, r * 0.28, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_move_to(cr, cx - r * 0.2, cy + r * 0.5);
        cairo_line_to(cr, cx - r * 0.2, cy - r * 0.7);
        cairo_line_to(cr, cx + r * 0.7, cy - r * 0.85);
        cairo_line_to(cr, cx + r * 0.7, cy + r * 0.35);
        cairo_stroke(cr);
    } else if (name == "sound") {
        cairo_move_to(cr, cx - r * 0.8, cy - r * 0.3);
        cairo_line_to(cr, cx - r * 0.4, cy - r * 0.3);
        cairo_line_to(cr, cx + r * 0.1, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.1, cy + r * 0.75);
        cairo_line_to(cr, cx - r * 0.4, cy + r * 0.3);
        cairo_line_to(cr, cx - r * 0.8, cy + r * 0.3);
        cairo_close_path(cr);
        cairo_fill(cr);
        // The waves span 0.8 radians, about 46 degrees, above and below the axis, so they open to
        // the right.
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.45, -0.8, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.1, cy, r * 0.8, -0.8, 0.8);
        cairo_stroke(cr);
    } else if (name == "pause") {
        // The bars cover -0.55 r to -0.17 r and 0.17 r to 0.55 r, so the pair is centred on cx.
        roundRect(cr, cx - r * 0.55, cy - r * 0.65, r * 0.38, r * 1.3, r * 0.08);
        roundRect(cr, cx + r * 0.17, cy - r * 0.65, r * 0.38, r * 1.3, r * 0.08);
        cairo_fill(cr);
    } else if (name == "play") {
        cairo_move_to(cr, cx - r * 0.45, cy - r * 0.7);
        cairo_line_to(cr, cx + r * 0.75, cy);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.7);
        cairo_close_path(cr);
        cairo_fill(cr);
    } else if (name == "back") {
        arrowShape(cr, cx, cy, r * 0.85, true);
        cairo_fill(cr);
    } else if (name == "lock") {
        // With y growing downwards, the arc from pi to 2 pi runs over the top. The legs end at
        // 0.05 r, just inside the body, which is filled later and hides their ends.
        cairo_arc(cr, cx, cy - r * 0.15, r * 0.42, kPi, 2 * kPi);
        cairo_line_to(cr, cx + r * 0.42, cy + r * 0.05);
        cairo_move_to(cr, cx - r * 0.42, cy + r * 0.05);
        cairo_line_to(cr, cx - r * 0.42, cy - r * 0.15);
        cairo_stroke(cr);
        roundRect(cr, cx - r * 0.65, cy, r * 1.3, r * 0.85, r * 0.15);
        cairo_fill(cr);
    } else if (name == "check") {
        cairo_set_line_width(cr, lw * 1.4);
        cairo_move_to(cr, cx - r * 0.6, cy);
        cairo_line_to(cr, cx - r * 0.15, cy + r * 0.5);
        cairo_line_to(cr, cx + r * 0.7, cy - r * 0.55);
        cairo_stroke(cr);
    } else if (name == "cross") {
        cairo_set_line_width(cr, lw * 1.4);
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.55);
        cairo_move_to(cr, cx + r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx - r * 0.55, cy + r * 0.55);
        cairo_stroke(cr);
    } else if (name == "book") {
        cairo_move_to(cr, cx, cy - r * 0.5);
        cairo_curve_to(cr, cx - r * 0.4, cy - r * 0.75, cx - r * 0.8, cy - r * 0.6, cx - r * 0.9, cy - r * 0.5);
        cairo_line_to(cr, cx - r * 0.9, cy + r * 0.6);
        cairo_curve_to(cr, cx - r * 0.6, cy + r * 0.45, cx - r * 0.3, cy + r * 0.5, cx, cy + r * 0.7);
        cairo_curve_to(cr, cx + r * 0.3, cy + r * 0.5, cx + r * 0.6, cy + r * 0.45, cx + r * 0.9, cy + r * 0.6);
        cairo_line_to(cr, cx + r * 0.9, cy - r * 0.5);
        cairo_curve_to(cr, cx + r * 0.8, cy - r * 0.6, cx + r * 0.4, cy - r * 0.75, cx, cy - r * 0.5);
        cairo_close_path(cr);
        cairo_fill(cr);
        setRGB(cr, darker(ink, 0.5));
        cairo_set_line_width(cr, lw * 0.5);
        cairo_move_to(cr, cx, cy - r * 0.5);
        cairo_line_to(cr, cx, cy + r * 0.7);
        cairo_stroke(cr);
    } else if (name == "gear") {
        int teeth = 8;
        cairo_new_path(cr);
        // Sixteen arcs of 22.5 degrees alternate between 0.9 r and 0.68 r; cairo_arc adds the line
        // between the two radii, which forms the flanks of the teeth.
        for (int i = 0; i < teeth * 2; ++i) {
            double a0 = i * kPi / teeth, a1 = (i + 1) * kPi / teeth;
            double rr = i % 2 ? r * 0.68 : r * 0.9;
            cairo_arc(cr, cx, cy, rr, a0, a1);
        }
        cairo_close_path(cr);
        cairo_fill(cr);
        setRGB(cr, darker(ink, 0.45));
        // The hub is painted in darker ink, not cut out, so the background does not show through
        // it.
        cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (name == "trophy") {
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.75);
        cairo_line_to(cr, cx + r * 0.55, cy - r * 0.75);
        cairo_curve_to(cr, cx + r * 0.55, cy + r * 0.1, cx + r * 0.2, cy + r * 0.2, cx + r * 0.1, cy + r * 0.3);
        cairo_line_to(cr, cx + r * 0.1, cy + r * 0.55);
        cairo_line_to(cr, cx + r * 0.45, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.45, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.55);
        cairo_line_to(cr, cx - r * 0.1, cy + r * 0.3);
        cairo_curve_to(cr, cx - r * 0.2, cy + r * 0.2, cx - r * 0.55, cy + r * 0.1, cx - r * 0.55, cy - r * 0.75);
        cairo_fill(cr);
        cairo_set_line_width(cr, lw * 0.8);
        cairo_arc(cr, cx - r * 0.55, cy - r * 0.4, r * 0.28, kPi / 2, 3 * kPi / 2);
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.55, cy - r * 0.4, r * 0.28, -kPi / 2, kPi / 2);
        cairo_stroke(cr);
    } else if (name == "share") {
        double pts[3][2] = {{cx + r * 0.55, cy - r * 0.55}, {cx - r * 0.55, cy}, {cx + r * 0.55, cy + r * 0.55}};
        cairo_move_to(cr, pts[0][0], pts[0][1]);
        cairo_line_to(cr, pts[1][0], pts[1][1]);
        cairo_line_to(cr, pts[2][0], pts[2][1]);
        cairo_stroke(cr);
        // The discs come after the lines to cover their ends, and each is filled alone so that no
        // line joins them.
        for (auto& p : pts) {
            cairo_arc(cr, p[0], p[1], r * 0.25, 0, 2 * kPi);
            cairo_fill(cr);
        }
    } else if (name == "cart") {
        cairo_move_to(cr, cx - r * 0.9, cy - r * 0.6);
        cairo_line_to(cr, cx - r * 0.6, cy - r * 0.6);
        cairo_line_to(cr, cx - r * 0.35, cy + r * 0.3);
        cairo_line_to(cr, cx + r * 0.6, cy + r * 0.3);
        cairo_line_to(cr, cx + r * 0.8, cy - r * 0.35);
        // Stops at -0.5 r, close to where the slanted left side passes at this height (about -0.53
        // r), so the basket looks closed.
        cairo_line_to(cr, cx - r * 0.5, cy - r * 0.35);
        cairo_stroke(cr);
        cairo_arc(cr, cx - r * 0.25, cy + r * 0.6, r * 0.16, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx + r * 0.5, cy + r * 0.6, r * 0.16, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (name == "city") {
        roundRect(cr, cx - r * 0.85, cy - r * 0.1, r * 0.45, r * 0.9, 2);
        roundRect(cr, cx - r * 0.3, cy - r * 0.8, r * 0.55, r * 1.6, 2);
        roundRect(cr, cx + r * 0.35, cy - r * 0.35, r * 0.5, r * 1.15, 2);
        cairo_fill(cr);
        setRGB(cr, darker(ink, 0.45));
        // Four rows of windows on the middle tower: the tops run from -0.65 r to 0.4 r, and the
        // last row ends at 0.55 r, above the tower's foot at 0.8 r.
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, cx - r * 0.18, cy - r * 0.65 + i * r * 0.35, r * 0.1, r * 0.15);
            cairo_rectangle(cr, cx + r * 0.02, cy - r * 0.65 + i * r * 0.35, r * 0.1, r * 0.15);
        }
        cairo_fill(cr);
    } else if (name == "gift") {
        roundRect(cr, cx - r * 0.75, cy - r * 0.3, r * 1.5, r * 1.05, r * 0.1);
        cairo_fill(cr);
        setRGB(cr, RGB{0.85, 0.15, 0.15});
        cairo_rectangle(cr, cx - r * 0.12, cy - r * 0.3, r * 0.24, r * 1.05);
        cairo_fill(cr);
        // The ribbon changed the colour to red, so the ink is set again for the bow.
        setRGB(cr, ink);
        cairo_set_line_width(cr, lw * 0.8);
        cairo_arc(cr, cx - r * 0.25, cy - r * 0.5, r * 0.22, 0, 2 * kPi);
        cairo_stroke(cr);
        cairo_arc(cr, cx + r * 0.25, cy - r * 0.5, r * 0.22, 0, 2 * kPi);
        cairo_stroke(cr);
    } else if (name == "change") {
        cairo_set_line_width(cr, lw * 1.1);
        cairo_arc(cr, cx, cy, r * 0.62, -kPi * 0.9, -kPi * 0.1);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.62, kPi * 0.1, kPi * 0.9);
        cairo_stroke(cr);
        double a1 = -kPi * 0.1, a2 = kPi * 0.9;
        // Puts an arrowhead at the end of each arc. (tx, ty) is the direction of travel there: at
        // -18 degrees it is about (0.31, 0.95), so the right-hand head points down. The two base
        // corners lie across that direction.
        for (double a : {a1, a2}) {
            double ex = cx + r * 0.62 * std::cos(a), ey = cy + r * 0.62 * std::sin(a);
            double tx = -std::sin(a), ty = std::cos(a);  // along the arc
            cairo_move_to(cr, ex + tx * r * 0.35, ey + ty * r * 0.35);
            cairo_line_to(cr, ex - ty * r * 0.3, ey + tx * r * 0.3);
            cairo_line_to(cr, ex + ty * r * 0.3, ey - tx * r * 0.3);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    } else {
        // Other names are drawn as text in a box of 2.4 r x 2.2 r, starting at 1.5 r and shrinking
        // as needed. An empty name draws nothing.
        TextStyle st;
        st.px = r * 1.5;
        st.color = ink;
        drawText(cr, name, cx - r * 1.2, cy - r * 1.1, r * 2.4, r * 2.2, st);
    }
    cairo_restore(cr);
}

}  // namespace resgen
