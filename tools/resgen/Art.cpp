/*
 * Draws one picture from its Entry with cairo. drawEntry finds the drawing function for the
 * entry's kind, gives it a Pic confined to the area it may use, then adds labels over the whole
 * picture and applies the state variant last. The kinds are built from shared pieces such as
 * flakes, pines, discs and faces, which all paint on the same context, so source colour, line
 * width and dash carry over from one call to the next. Random placement comes from a generator
 * seeded by the entry's name.
 */
#include "Art.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>

#include "ArtBase.h"

namespace resgen {

namespace {

// What a kind gets to work with. w and h are the size of its area, which can be smaller than the
// entry's own w and h, and the origin is the area's corner. The references are borrowed from
// drawEntry's caller.
struct Pic {
    cairo_t* cr;
    double w, h;
    const Entry& e;
    const ArtContext& ctx;
    std::mt19937 rng;
    RGB color;

    // Each call moves the shared generator on, so adding, removing or reordering a call changes
    // everything drawn at random after it in the same picture.
    double rnd(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
};

const RGB kInk{0.23, 0.14, 0.06};
const RGB kWhite{1, 1, 1};
const RGB kSkin{1.0, 0.85, 0.70};

// The weights add up to 1, so black gives 0 and white 1. Callers compare the result with 0.5 or
// 0.6 to pick colours that stand out.
double luminance(RGB c) { return 0.3 * c.r + 0.59 * c.g + 0.11 * c.b; }

// ------------------------------------------------------------ scenery pieces

void flake(cairo_t* cr, double cx, double cy, double r, double a) {
    // Keeps the round cap, white source and line width from leaking into whatever the caller draws
    // next.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, a);
    cairo_set_line_width(cr, std::max(1.0, r * 0.16));
    for (int i = 0; i < 6; ++i) {
        double ang = i * kPi / 3;
        double dx = std::cos(ang), dy = std::sin(ang);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + dx * r, cy + dy * r);
        // Two twigs leave each arm at 55 percent of its length, 0.7 radians (about 40 degrees) to
        // either side.
        double bx = cx + dx * r * 0.55, by = cy + dy * r * 0.55;
        for (double s : {-1.0, 1.0}) {
            double a2 = ang + s * 0.7;
            cairo_move_to(cr, bx, by);
            cairo_line_to(cr, bx + std::cos(a2) * r * 0.35, by + std::sin(a2) * r * 0.35);
        }
    }
    // The whole flake is stroked as one path. Stroked arm by arm, a translucent flake would be
    // brighter where the arms cross in the middle.
    cairo_stroke(cr);
    cairo_restore(cr);
}

// base is the ground line and s a scale, not the height: the top tier's tip is at base - 1.45 * s,
// so a pine with s = 40 stands 58 high.
void pine(cairo_t* cr, double x, double base, double s, RGB c) {
    setRGB(cr, RGB{0.4, 0.25, 0.1});
    cairo_rectangle(cr, x - s * 0.08, base - s * 0.25, s * 0.16, s * 0.25);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        // Tiers go from bottom to top, each higher, narrower and darker: the half width falls from
        // 0.5 * s to 0.26 * s. Each covers the tip of the one below.
        double top = base - s * (0.55 + 0.3 * i), wid = s * (0.5 - 0.12 * i);
        cairo_move_to(cr, x, top - s * 0.3);
        cairo_line_to(cr, x - wid, top + s * 0.12);
        cairo_line_to(cr, x + wid, top + s * 0.12);
        cairo_close_path(cr);
        setRGB(cr, darker(c, 0.1 * i));
        cairo_fill(cr);
        // snow on the branches
        cairo_move_to(cr, x, top - s * 0.3);
        cairo_line_to(cr, x - wid * 0.35, top - s * 0.12);
        cairo_line_to(cr, x + wid * 0.35, top - s * 0.12);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        cairo_fill(cr);
    }
}

// Fills a wavy ridge down to h. The sine weights 0.6 and 0.4 add up to 1, so the ridge stays
// within y - amp and y + amp. seed shifts both waves, which gives different ridges for the same
// size.
void hills(cairo_t* cr, double w, double h, double y, double amp, RGB c, double seed, double a = 1) {
    cairo_move_to(cr, 0, h);
    for (int x = 0; x <= (int)w; x += 8) {
        double yy = y - amp * (0.6 * std::sin(x / w * 5.0 + seed) + 0.4 * std::sin(x / w * 11.0 + seed * 2));
        cairo_line_to(cr, x, yy);
    }
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    setRGB(cr, c, a);
    cairo_fill(cr);
}

void cloud(cairo_t* cr, double cx, double cy, double s, double a) {
    // The puffs are drawn solid into a group that is painted once with the alpha. Drawn straight
    // on with that alpha, their overlaps would show as brighter patches.
    cairo_push_group(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, cx - s * 0.5, cy, s * 0.35, 0, 2 * kPi);
    cairo_arc(cr, cx, cy - s * 0.2, s * 0.45, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * 0.5, cy, s * 0.35, 0, 2 * kPi);
    cairo_fill(cr);
    roundRect(cr, cx - s * 0.85, cy - s * 0.05, s * 1.7, s * 0.4, s * 0.2);
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, a);
}

void lantern(cairo_t* cr, double cx, double cy, double s) {
    setRGB(cr, RGB{0.85, 0.65, 0.1});
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, cx, cy - s * 1.1);
    cairo_line_to(cr, cx, cy - s * 0.6);
    cairo_stroke(cr);
    // The scale applies while the circle is added to the path and is undone before the fill. That
    // gives an ellipse 0.8 as high as wide, while the gradient below keeps the caller's
    // coordinates.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, 1.0, 0.8);
    cairo_arc(cr, 0, 0, s * 0.7, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - s * 0.2, cy - s * 0.2, s * 0.1, cx, cy, s * 0.8);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.45, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.05, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops only ours.
    cairo_pattern_destroy(p);
    setRGB(cr, RGB{0.95, 0.75, 0.15});
    cairo_rectangle(cr, cx - s * 0.3, cy - s * 0.66, s * 0.6, s * 0.12);
    cairo_rectangle(cr, cx - s * 0.3, cy + s * 0.54, s * 0.6, s * 0.12);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5);
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, cx + i * s * 0.08, cy + s * 0.66);
        cairo_line_to(cr, cx + i * s * 0.08, cy + s * 1.05);
    }
    cairo_stroke(cr);
    TextStyle st;
    st.px = s * 0.6;
    st.color = RGB{1, 0.85, 0.3};
    drawText(cr, "福", cx - s * 0.5, cy - s * 0.45, s, s * 0.9, st);
}

// base is the bottom edge. Each window draws one random number, so the size of a building decides
// how far the shared generator moves for what follows.
void building(cairo_t* cr, double x, double base, double bw, double bh, RGB c, std::mt19937& rng) {
    setRGB(cr, c);
    cairo_rectangle(cr, x, base - bh, bw, bh);
    cairo_fill(cr);
    // One value in four lights a window.
    std::uniform_int_distribution<int> lit(0, 3);
    for (double wy = base - bh + 6; wy < base - 10; wy += 12)
        for (double wx = x + 4; wx < x + bw - 6; wx += 9) {
            if (lit(rng) == 0)
                cairo_set_source_rgba(cr, 1, 0.9, 0.5, 0.9);
            else
                cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
            cairo_rectangle(cr, wx, wy, 4, 6);
            cairo_fill(cr);
        }
}

struct Palette {
    RGB top, bottom;
};

// An unknown theme gets the snow colours. themeShapes has no such fallback, so the picture is then
// a plain gradient.
Palette themePalette(const std::string& t) {
    if (t == "red") return {RGB{0.80, 0.18, 0.14}, RGB{0.50, 0.05, 0.05}};
    if (t == "gold") return {RGB{1.0, 0.84, 0.40}, RGB{1.0, 0.58, 0.15}};
    if (t == "green") return {RGB{0.70, 0.90, 0.45}, RGB{0.30, 0.62, 0.22}};
    if (t == "blue") return {RGB{0.25, 0.50, 0.85}, RGB{0.62, 0.84, 1.0}};
    if (t == "purple") return {RGB{0.40, 0.20, 0.60}, RGB{0.65, 0.35, 0.85}};
    if (t == "night") return {RGB{0.04, 0.10, 0.25}, RGB{0.20, 0.25, 0.55}};
    if (t == "paper") return {RGB{0.99, 0.95, 0.85}, RGB{0.95, 0.87, 0.70}};
    if (t == "wood") return {RGB{0.80, 0.55, 0.32}, RGB{0.55, 0.35, 0.17}};
    return {RGB{0.62, 0.83, 1.0}, RGB{0.92, 0.97, 1.0}};  // snow
}

// Adds the theme's decoration over the gradient already painted. opaqueBase matters to the paper
// theme only, where it adds a frame.
void themeShapes(Pic& p, const std::string& t, bool opaqueBase) {
    cairo_t* cr = p.cr;
    double w = p.w, h = p.h;
    if (t == "snow") {
        hills(cr, w, h, h * 0.86, h * 0.03, RGB{0.85, 0.92, 1.0}, 1.0);
        for (int i = 0; i < 5; ++i) pine(cr, p.rnd(0, w), h * p.rnd(0.86, 0.95), h * p.rnd(0.06, 0.1), RGB{0.15, 0.5, 0.3});
        // Drawn after the pines, so this nearer ridge hides the feet of those that stand lowest.
        hills(cr, w, h, h * 0.94, h * 0.02, kWhite, 2.5);
        for (int i = 0; i < 40; ++i) flake(cr, p.rnd(0, w), p.rnd(0, h), p.rnd(3, 9), p.rnd(0.4, 0.9));
    } else if (t == "red") {
        for (int i = 0; i < 8; ++i) cloud(cr, p.rnd(0, w), p.rnd(0, h), p.rnd(30, 70), 0.08);
        setRGB(cr, RGB{1, 0.8, 0.2}, 0.8);
        cairo_set_line_width(cr, 4);
        roundRect(cr, 8, 8, w - 16, h - 16, 16);
        cairo_stroke(cr);
        for (int i = 0; i < 30; ++i) flake(cr, p.rnd(0, w), p.rnd(0, h), p.rnd(3, 7), 0.5);
    } else if (t == "gold") {
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.45);
        // Every second slice of 15 degrees is filled, giving twelve rays with equal gaps. The
        // radius is the longer side, which reaches past the farthest corner from this centre, so
        // no ray ends inside the picture.
        for (int i = 0; i < 24; i += 2) {
            cairo_move_to(cr, 0, 0);
            cairo_arc(cr, 0, 0, std::max(w, h), i * kPi / 12, (i + 1) * kPi / 12);
            cairo_close_path(cr);
        }
        cairo_set_source_rgba(cr, 1, 1, 0.85, 0.25);
        cairo_fill(cr);
        cairo_restore(cr);
        for (int i = 0; i < 14; ++i) drawSymbol(cr, "coin", p.rnd(0, w), p.rnd(h * 0.8, h), p.rnd(10, 18), kWhite);
    } else if (t == "green") {
        hills(cr, w, h, h * 0.8, h * 0.04, RGB{0.45, 0.75, 0.3}, 0.3);
        hills(cr, w, h, h * 0.9, h * 0.03, RGB{0.3, 0.6, 0.2}, 1.7);
        for (int i = 0; i < 6; ++i) cloud(cr, p.rnd(0, w), p.rnd(0, h * 0.4), p.rnd(30, 60), 0.5);
    } else if (t == "blue") {
        for (int i = 0; i < 8; ++i) cloud(cr, p.rnd(0, w), p.rnd(0, h), p.rnd(30, 70), 0.35);
        hills(cr, w, h, h * 0.93, h * 0.02, kWhite, 0.8, 0.9);
    } else if (t == "purple" || t == "night") {
        for (int i = 0; i < 60; ++i) {
            starPath(cr, p.rnd(0, w), p.rnd(0, h), p.rnd(2, 6), 1.2);
            cairo_set_source_rgba(cr, 1, 1, 0.8, p.rnd(0.4, 1.0));
            cairo_fill(cr);
        }
        if (t == "night") {
            cairo_arc(cr, w * 0.8, h * 0.12, std::min(w, h) * 0.08, 0, 2 * kPi);
            cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.95);
            cairo_fill(cr);
            // Three bursts in the upper part of the sky, each of 16 spokes from radius 12 to 50,
            // gathered into one path and stroked once.
            for (int f = 0; f < 3; ++f) {
                double fx = p.rnd(w * 0.15, w * 0.85), fy = p.rnd(h * 0.15, h * 0.45);
                RGB fc = f == 0 ? RGB{1, 0.4, 0.3} : f == 1 ? RGB{1, 0.9, 0.3} : RGB{0.5, 0.9, 1};
                for (int i = 0; i < 16; ++i) {
                    double a = i * kPi / 8;
                    cairo_move_to(cr, fx + std::cos(a) * 12, fy + std::sin(a) * 12);
                    cairo_line_to(cr, fx + std::cos(a) * 50, fy + std::sin(a) * 50);
                }
                setRGB(cr, fc, 0.8);
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            }
        }
    } else if (t == "paper") {
        cairo_set_source_rgba(cr, 0.6, 0.45, 0.2, 0.12);
        cairo_set_line_width(cr, 1);
        for (double y = 24; y < h; y += 32) {
            cairo_move_to(cr, 12, y);
            cairo_line_to(cr, w - 12, y);
        }
        cairo_stroke(cr);
        if (opaqueBase) {
            setRGB(cr, RGB{0.55, 0.35, 0.15}, 0.6);
            cairo_set_line_width(cr, 4);
            roundRect(cr, 4, 4, w - 8, h - 8, 12);
            cairo_stroke(cr);
        }
    } else if (t == "wood") {
        // One plank edge every 40 pixels, with three short grain lines below it at random places.
        // Colours differ, so each line is stroked by itself.
        for (double y = 0; y < h; y += 40) {
            cairo_set_source_rgba(cr, 0.3, 0.15, 0.05, 0.35);
            cairo_set_line_width(cr, 2);
            cairo_move_to(cr, 0, y);
            cairo_line_to(cr, w, y);
            cairo_stroke(cr);
            for (int k = 0; k < 3; ++k) {
                double x = p.rnd(0, w);
                cairo_set_source_rgba(cr, 0.35, 0.2, 0.08, 0.25);
                cairo_move_to(cr, x, y + 6);
                cairo_curve_to(cr, x + 30, y + 14, x + 60, y + 2, x + 100, y + 12);
                cairo_stroke(cr);
            }
        }
    }
}

// Splits into at most n pieces and leaves further separators in the last one. "10,40,24,a,b" with
// n = 4 gives "10", "40", "24" and "a,b", so a label's text may contain commas.
std::vector<std::string> splitN(const std::string& s, char sep, int n) {
    std::vector<std::string> out;
    size_t pos = 0;
    while ((int)out.size() < n - 1) {
        size_t k = s.find(sep, pos);
        if (k == std::string::npos) break;
        out.push_back(s.substr(pos, k - pos));
        pos = k + 1;
    }
    out.push_back(s.substr(pos));
    return out;
}

// Labels are placed in the whole picture, whatever area= the drawing keeps to.
void drawLabels(cairo_t* cr, const Entry& e) {
    for (const std::string& l : e.optAll("label")) {
        auto parts = splitN(l, ',', 4);
        // A label with fewer than four parts is skipped without an error.
        if (parts.size() != 4) continue;
        double x = std::atof(parts[0].c_str()), y = std::atof(parts[1].c_str()), px = std::atof(parts[2].c_str());
        TextStyle st;
        st.px = px;
        st.color = kInk;
        st.outline = true;
        st.outlineColor = kWhite;
        st.outlineW = 3;
        st.align = 0;
        // The box runs from y - px to y + px, which puts the given y at its middle, and reaches to
        // the right edge of the picture.
        drawText(cr, parts[3], x, y - px, e.w - x, px * 2, st);
    }
}

// The outline is a tenth of the letter size but at least 2: size 15 gives 2, size 40 gives 4.
TextStyle titleStyle(double px, RGB fill, RGB outline) {
    TextStyle st;
    st.px = px;
    st.color = fill;
    st.outline = true;
    st.outlineColor = outline;
    st.outlineW = std::max(2.0, px * 0.1);
    return st;
}

// ------------------------------------------------------------ kinds

void kindBackground(Pic& p) {
    cairo_t* cr = p.cr;
    std::string theme = p.e.opt("theme", "snow");
    Palette pal = themePalette(theme);
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillVertical(cr, 0, p.h, pal.top, pal.bottom);
    themeShapes(p, theme, true);
    // Judged by the top colour, since the caption sits there. Red comes to about 0.36 and gets a
    // gold title; snow comes to about 0.79 and gets a white one with a blue outline.
    bool dark = luminance(pal.top) < 0.6;
    if (!p.e.caption.empty()) {
        // Twelve percent of the height, capped at 80: a picture 800 high would give 96 and so gets
        // 80.
        double th = std::min(80.0, p.h * 0.12);
        drawText(cr, p.e.caption, p.w * 0.22, p.h * 0.04, p.w * 0.56, th,
                 titleStyle(th * 0.6, dark ? RGB{1, 0.85, 0.2} : kWhite, dark ? RGB{0.4, 0.05, 0.05} : RGB{0.2, 0.3, 0.6}));
    }
    std::string text = p.e.opt("text");
    if (!text.empty()) {
        // texttop=Y / textbox=H move the text sheet clear of pictures the screen puts over it
        double x = p.w * 0.07, y = p.e.optNum("texttop", p.h * 0.17), bw = p.w * 0.86;
        // By default the sheet ends at 85 percent of the height wherever it starts. At height 800
        // it starts at 136 and is 544 high, down to 680; a larger texttop shortens it.
        double bh = p.e.optNum("textbox", p.h * 0.85 - y);
        roundRect(cr, x, y, bw, bh, 18);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.82);
        // Keeps the path, so the border below follows the same outline.
        cairo_fill_preserve(cr);
        setRGB(cr, RGB{0.55, 0.35, 0.15}, 0.7);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        TextStyle st;
        st.px = p.e.optNum("size", 24);
        st.color = kInk;
        st.bold = false;
        drawText(cr, text, x + 16, y + 16, bw - 32, bh - 32, st);
    }
    std::string win = p.e.opt("window");
    if (!win.empty()) {
        double x, y, ww, wh;
        // The window is cut only when all four numbers are read; otherwise the background stays
        // whole.
        if (std::sscanf(win.c_str(), "%lf,%lf,%lf,%lf", &x, &y, &ww, &wh) == 4) {
            RGB edge = darker(pal.bottom, 0.35);
            // The path lies 6 pixels outside the window and the line is 6 wide, so the frame
            // covers 3 to 9 pixels around it and clearing the hole does not touch it.
            roundRect(cr, x - 6, y - 6, ww + 12, wh + 12, 14);
            setRGB(cr, edge);
            cairo_set_line_width(cr, 6);
            cairo_stroke(cr);
            cairo_save(cr);
            // Erases to transparent instead of painting, so what lies behind the picture shows
            // through. The restore below brings back the normal operator; without it everything
            // drawn later would erase as well.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
            roundRect(cr, x, y, ww, wh, 10);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    }
}

void kindDecor(Pic& p) {
    cairo_t* cr = p.cr;
    double s = std::min(p.w, p.h);
    // garland across the top, two lanterns, snow along the bottom
    cairo_move_to(cr, 0, p.h * 0.03);
    // Starts and ends at 3 percent of the height and sags in the middle to 0.0975 of it.
    cairo_curve_to(cr, p.w * 0.3, p.h * 0.12, p.w * 0.7, p.h * 0.12, p.w, p.h * 0.03);
    setRGB(cr, RGB{0.85, 0.1, 0.1});
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    for (int i = 1; i < 8; ++i) {
        // The sine stands in for the curve above: at t = 0.5 it gives 0.097 of the height against
        // the curve's 0.0975, so the stars hang on the garland. Changing one means changing the
        // other.
        double t = i / 8.0, x = p.w * t, y = p.h * (0.03 + 0.067 * std::sin(kPi * t));
        starPath(cr, x, y + 8, 9, 4);
        setRGB(cr, RGB{1, 0.85, 0.2});
        cairo_fill(cr);
    }
    lantern(cr, p.w * 0.12, p.h * 0.14, s * 0.09);
    lantern(cr, p.w * 0.88, p.h * 0.14, s * 0.09);
    // Painted after the lanterns and before the flakes, so the falling snow lies over the ground
    // too.
    hills(cr, p.w, p.h, p.h * 0.96, p.h * 0.015, kWhite, 0.4);
    for (int i = 0; i < 25; ++i) flake(cr, p.rnd(0, p.w), p.rnd(0, p.h), p.rnd(3, 8), p.rnd(0.5, 0.9));
}

void kindBar(Pic& p) {
    cairo_t* cr = p.cr;
    // band=H draws the bar in the top H rows only and leaves the rest clear, for a
    // bar whose lower part would cover a picture the screen puts just below it
    double bh = std::min(p.h, p.e.optNum("band", p.h));
    // Only a shortened bar has room for a shadow, which fades out over 8 pixels, or fewer when the
    // picture ends sooner.
    if (bh < p.h) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, bh, 0, bh + 8);
        cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0.3);
        cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
        cairo_rectangle(cr, 0, bh, p.w, std::min(8.0, p.h - bh));
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    cairo_rectangle(cr, 0, 0, p.w, bh);
    fillVertical(cr, 0, bh, lighter(p.color, 0.2), darker(p.color, 0.2));
    setRGB(cr, darker(p.color, 0.45));
    // The dark lower edge is 5 pixels and the upper one 3. The lower one is measured from the
    // band, not from the picture.
    cairo_rectangle(cr, 0, bh - 5, p.w, 5);
    cairo_rectangle(cr, 0, 0, p.w, 3);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.12);
    // Diamonds 16 wide every 28 pixels, all in one path, so the faint white is laid on once.
    for (double x = 10; x < p.w; x += 28) {
        double cy = bh / 2;
        cairo_move_to(cr, x, cy - 8);
        cairo_line_to(cr, x + 8, cy);
        cairo_line_to(cr, x, cy + 8);
        cairo_line_to(cr, x - 8, cy);
        cairo_close_path(cr);
    }
    cairo_fill(cr);
    if (!p.e.caption.empty()) {
        // Without size= the letters are half the band high, at most 40: a band of 60 gives 30 and
        // one of 100 gives 40.
        double px = p.e.optNum("size", std::min(bh * 0.5, 40.0));
        drawText(cr, p.e.caption, p.w * 0.2, 4, p.w * 0.6, bh - 10, titleStyle(px, kWhite, darker(p.color, 0.55)));
    }
}

// A single capital is drawn as text on a white disc; any other symbol is a name for drawSymbol.
bool isLetterSymbol(const std::string& s) { return s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z'; }

// Builds the button from back to front: shadow, body, white rim, gloss over the upper part, then
// symbol and caption. The body ends above the bottom edge so that the shadow can show below it.
void kindButton(Pic& p) {
    cairo_t* cr = p.cr;
    // The corner radius is capped at 18, and for low buttons it stays below half the height so
    // that the corners do not meet.
    double w = p.w, h = p.h, r = std::min(h / 2 - 3, 18.0);
    roundRect(cr, 2, 4, w - 4, h - 6, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundRect(cr, 2, 2, w - 4, h - 6, r);
    fillVertical(cr, 2, h - 4, lighter(p.color, 0.25), darker(p.color, 0.2));
    roundRect(cr, 2, 2, w - 4, h - 6, r);
    setRGB(cr, kWhite, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    roundRect(cr, 6, 5, w - 12, (h - 6) * 0.42, r * 0.8);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.22);
    cairo_fill(cr);
    std::string sym = p.e.opt("symbol");
    double tx = 8, tw = w - 16;
    if (!sym.empty()) {
        double sr = (h - 6) * 0.36;
        // A symbol moves to the left end when it is a letter or has a caption beside it; a lone
        // picture symbol is centred. At height 56, sr is 18 and the left position is 30.
        double scx = isLetterSymbol(sym) || !p.e.caption.empty() ? 12 + sr : w / 2;
        if (isLetterSymbol(sym)) {
            cairo_arc(cr, scx + 6, (h - 4) / 2, sr, 0, 2 * kPi);
            setRGB(cr, kWhite);
            cairo_fill(cr);
            TextStyle st;
            st.px = sr * 1.5;
            st.color = darker(p.color, 0.25);
            drawText(cr, sym, scx + 6 - sr, (h - 4) / 2 - sr, 2 * sr, 2 * sr, st);
        } else {
            drawSymbol(cr, sym, scx, (h - 4) / 2, sr * 0.85, kWhite);
        }
        // The caption gets what is left beside the symbol. In the example above it starts at 52
        // and ends 10 pixels before the right edge.
        tx = scx + sr + 4;
        tw = w - tx - 10;
    }
    if (!p.e.caption.empty()) {
        double px = p.e.optNum("size", h * 0.42);
        drawText(cr, p.e.caption, tx, 2, tw, h - 8, titleStyle(px, kWhite, darker(p.color, 0.5)));
    }
}

// A ball with its highlight up and to the left, a shadow 2 pixels lower and a white rim. The rim
// is 8 percent of the radius, at least 2. The white source and line width stay set for the caller.
void disc(cairo_t* cr, double cx, double cy, double r, RGB c) {
    cairo_arc(cr, cx, cy + 2, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    RGB a = lighter(c, 0.35), b = darker(c, 0.2);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRGB(cr, kWhite);
    cairo_set_line_width(cr, std::max(2.0, r * 0.08));
    cairo_stroke(cr);
}

void kindIcon(Pic& p) {
    cairo_t* cr = p.cr;
    std::string sym = p.e.opt("symbol");
    if (p.e.caption.empty()) {
        // The 3 pixels taken off, with the centre 1 pixel higher, leave room for the rim and the
        // shadow.
        double r = std::min(p.w, p.h) / 2 - 3;
        disc(cr, p.w / 2, p.h / 2 - 1, r, p.color);
        if (!sym.empty()) drawSymbol(cr, sym, p.w / 2, p.h / 2 - 1, r * 0.55, kWhite);
        return;
    }
    // The caption's band takes 30 percent of the height, and at least 18 so that it can still be
    // read on small icons.
    double bandH = std::max(18.0, p.h * 0.3);
    // Only 60 percent of the band is taken from the disc's room, so the band overlaps the disc. At
    // 100 by 100 the band is 30 and the radius 38: the disc reaches down to 79 while the band
    // starts at 69.
    double r = std::min(p.w, p.h - bandH * 0.6) / 2 - 3;
    double cy = r + 3;
    disc(cr, p.w / 2, cy, r, p.color);
    // Raised by 8 percent of the radius, because the band hides the lower part of the disc.
    if (!sym.empty()) drawSymbol(cr, sym, p.w / 2, cy - r * 0.08, r * 0.5, kWhite);
    roundRect(cr, 3, p.h - bandH - 1, p.w - 6, bandH, bandH / 2);
    setRGB(cr, darker(p.color, 0.35));
    cairo_fill_preserve(cr);
    setRGB(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    drawText(cr, p.e.caption, 6, p.h - bandH - 1, p.w - 12, bandH, titleStyle(bandH * 0.7, kWhite, darker(p.color, 0.6)));
}

void kindPanel(Pic& p) {
    cairo_t* cr = p.cr;
    double a = p.e.optNum("alpha", 1.0);
    // At most 20, and a quarter of the height on low panels.
    double r = std::min(20.0, p.h / 4);
    // At this size square corners are used, as rounded ones would leave gaps in the corners of the
    // screen.
    if (p.w >= 470 && p.h >= 790) r = 0;  // a full-screen sheet
    roundRect(cr, 3, 6, p.w - 6, p.h - 8, r);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25 * a);
    cairo_fill(cr);
    roundRect(cr, 3, 3, p.w - 6, p.h - 8, r);
    fillVertical(cr, 3, p.h - 5, lighter(p.color, 0.3), p.color, a);
    // A light panel gets a brown edge; a dark one gets a lighter tint of its own colour, as brown
    // would hardly show on it.
    RGB edge = luminance(p.color) > 0.5 ? RGB{0.6, 0.38, 0.15} : lighter(p.color, 0.5);
    roundRect(cr, 3, 3, p.w - 6, p.h - 8, r);
    setRGB(cr, edge);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Low panels go without the dashed inner line, which is set in by 10 pixels and would crowd
    // the text.
    if (p.h > 50) {
        double dash[] = {6, 5};
        cairo_set_dash(cr, dash, 2, 0);
        roundRect(cr, 10, 10, p.w - 20, p.h - 22, std::max(0.0, r - 6));
        setRGB(cr, edge, 0.5);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        // The dash stays on the context until it is switched off and would break up every later
        // line.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    bool dark = luminance(p.color) < 0.5;
    double y = 14;
    if (!p.e.caption.empty()) {
        // The title takes 26 percent of the height, held between 34 and 56: heights of 100, 200
        // and 300 give 34, 52 and 56. Over 400 it is 70.
        double th = std::min(56.0, std::max(34.0, p.h * 0.26));
        if (p.h > 400) th = 70;
        drawText(cr, p.e.caption, 20, y, p.w - 40, th,
                 titleStyle(th * 0.62, dark ? RGB{1, 0.85, 0.2} : RGB{0.75, 0.15, 0.1}, dark ? RGB{0.1, 0.1, 0.2} : kWhite));
        // Moves the default start of the text below the title; without a caption it stays at 14.
        y += th + 4;
    }
    std::string text = p.e.opt("text");
    if (!text.empty()) {
        TextStyle st;
        st.px = p.e.optNum("size", p.h > 400 ? 26 : 22);
        st.color = dark ? kWhite : kInk;
        st.bold = false;
        // texttop=Y / textbox=H put the text in rows Y..Y+H, clear of buttons laid over the panel
        double top = p.e.optNum("texttop", y);
        // By default the box ends 16 pixels above the bottom edge. A captioned panel 200 high
        // starts its text at 70 and gives it 114.
        drawText(cr, text, 22, top, p.w - 44, p.e.optNum("textbox", p.h - top - 16), st);
    }
}

void kindText(Pic& p) {
    RGB fill = p.color;
    std::string ol = p.e.opt("outline");
    TextStyle st;
    // Each newline adds a line, and the default size divides the height among them: two lines in a
    // height of 100 get 39 each.
    int lines = 1 + (int)std::count(p.e.caption.begin(), p.e.caption.end(), '\n');
    st.px = p.e.optNum("size", p.h * 0.78 / lines);
    st.color = fill;
    if (!ol.empty()) {
        st.outline = true;
        st.outlineColor = parseColor(ol, RGB{0, 0, 0});
        st.outlineW = std::max(2.0, st.px * 0.09);
    }
    // the two-line logo gets a bigger first line
    if (lines == 2 && p.h >= 150) {
        // Exactly one newline is certain here, because lines is 2. This branch returns early and
        // sets its own sizes, so size= and plate= have no effect on it.
        size_t nl = p.e.caption.find('\n');
        st.px = p.h * 0.45;
        st.outlineW = st.px * 0.08;
        drawText(p.cr, p.e.caption.substr(0, nl), 0, 0, p.w, p.h * 0.58, st);
        st.px = p.h * 0.2;
        st.outlineW = std::max(2.0, st.px * 0.1);
        drawText(p.cr, p.e.caption.substr(nl + 1), 0, p.h * 0.58, p.w, p.h * 0.38, st);
        return;
    }
    std::string plate = p.e.opt("plate");
    if (!plate.empty()) {
        // a ribbon behind the text, so it reads over a busy picture
        RGB pc = parseColor(plate, RGB{0.1, 0.25, 0.5});
        // Half the height less the margin, which gives the ribbon fully round ends.
        double r = p.h / 2 - 3;
        roundRect(p.cr, 3, 5, p.w - 6, p.h - 7, r);
        cairo_set_source_rgba(p.cr, 0, 0, 0, 0.3);
        cairo_fill(p.cr);
        roundRect(p.cr, 3, 3, p.w - 6, p.h - 7, r);
        fillVertical(p.cr, 3, p.h - 4, lighter(pc, 0.2), darker(pc, 0.15));
        roundRect(p.cr, 3, 3, p.w - 6, p.h - 7, r);
        setRGB(p.cr, kWhite, 0.85);
        cairo_set_line_width(p.cr, 2.5);
        cairo_stroke(p.cr);
        // The default is smaller than without a plate, so the letters keep clear of the rim; size=
        // still wins. The outline was worked out for the old size and has to follow.
        st.px = p.e.optNum("size", (p.h - 8) * 0.7 / lines);
        if (st.outline) st.outlineW = std::max(2.0, st.px * 0.09);
        // The text is set in by 0.6 of the end radius on both sides, away from the round ends.
        drawText(p.cr, p.e.caption, r * 0.6, 3, p.w - r * 1.2, p.h - 8, st);
        return;
    }
    drawText(p.cr, p.e.caption, 0, 0, p.w, p.h, st);
}

void kindRow(Pic& p) {
    cairo_t* cr = p.cr;
    // Parsed again with a cream default, because p.color falls back to red when the entry names no
    // colour.
    RGB base = parseColor(p.e.opt("color"), RGB{1.0, 0.98, 0.92});
    roundRect(cr, 2, 4, p.w - 4, p.h - 6, 14);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
    cairo_fill(cr);
    roundRect(cr, 2, 2, p.w - 4, p.h - 6, 14);
    fillVertical(cr, 2, p.h - 4, base, darker(base, 0.08));
    roundRect(cr, 2, 2, p.w - 4, p.h - 6, 14);
    setRGB(cr, RGB{0.6, 0.38, 0.15});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The icon's diameter is 72 percent of the row's body: a row 106 high gives 72, and the texts
    // then start at x = 128.
    double d = (p.h - 6) * 0.72;
    RGB ic = parseColor(p.e.opt("icon"), RGB{0.9, 0.5, 0.1});
    disc(cr, 10 + d / 2, (p.h - 4) / 2, d / 2, ic);
    drawSymbol(cr, p.e.opt("symbol", "star"), 10 + d / 2, (p.h - 4) / 2, d * 0.27, kWhite);
    double x0 = 10 + d + 46;
    std::string badge = p.e.opt("badge");
    // A badge keeps 96 pixels on the right free of text. It is centred 52 from the edge and 80
    // wide, so it starts 92 from the edge before it is tilted.
    double right = badge.empty() ? p.w - 12 : p.w - 96;
    TextStyle st;
    st.align = 0;
    st.color = RGB{0.6, 0.12, 0.08};
    st.px = p.h * 0.28;
    drawText(cr, p.e.caption, x0, 6, right - x0, p.h * 0.42, st);
    st.color = kInk;
    st.bold = false;
    st.px = p.h * 0.18;
    drawText(cr, p.e.opt("text"), x0, p.h * 0.46, right - x0, p.h * 0.46, st);
    if (!badge.empty()) {
        cairo_save(cr);
        // The origin moves to the badge's centre first, so the tilt turns it in place and not
        // about the row's corner.
        cairo_translate(cr, p.w - 52, p.h / 2 - 2);
        cairo_rotate(cr, -0.2);
        // The badge is already grey here for a disabled row; applyVariant greys the finished
        // picture afterwards as well.
        RGB bc = p.e.variant == "disabled" ? RGB{0.5, 0.5, 0.5} : RGB{0.1, 0.6, 0.25};
        roundRect(cr, -40, -18, 80, 36, 8);
        setRGB(cr, bc);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        TextStyle bs;
        bs.px = 20;
        bs.color = bc;
        drawText(cr, badge, -38, -16, 76, 32, bs);
        cairo_restore(cr);
    }
}

void kindStar(Pic& p) {
    cairo_t* cr = p.cr;
    // Slightly under half the side, which leaves room for the outline around the points.
    double R = std::min(p.w, p.h) * 0.48;
    starPath(cr, p.w / 2, p.h / 2 + 1, R, R * 0.45);
    cairo_pattern_t* g = cairo_pattern_create_radial(p.w / 2, p.h * 0.4, R * 0.1, p.w / 2, p.h / 2, R);
    RGB a = lighter(p.color, 0.5), b = darker(p.color, 0.15);
    cairo_pattern_add_color_stop_rgb(g, 0, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(g);
    setRGB(cr, darker(p.color, 0.5));
    cairo_set_line_width(cr, std::max(2.0, R * 0.07));
    // The default mitred joins would throw long spikes out from the star's sharp points.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// (cx, cy) is the middle of the body's top edge, not of the lock: the body reaches 0.72 * s below
// it and the shackle stands above.
void padlock(cairo_t* cr, double cx, double cy, double s) {
    cairo_set_line_width(cr, s * 0.14);
    setRGB(cr, RGB{0.55, 0.55, 0.6});
    // With y growing downwards, the arc from pi to 2 pi runs over the top and ends on the right,
    // where the first leg goes on. Both legs reach below cy, and the body drawn next covers their
    // ends.
    cairo_arc(cr, cx, cy - s * 0.1, s * 0.32, kPi, 2 * kPi);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.1);
    cairo_move_to(cr, cx - s * 0.32, cy + s * 0.1);
    cairo_line_to(cr, cx - s * 0.32, cy - s * 0.1);
    cairo_stroke(cr);
    roundRect(cr, cx - s * 0.5, cy, s, s * 0.72, s * 0.1);
    fillVertical(cr, cy, cy + s * 0.72, RGB{1, 0.85, 0.3}, RGB{0.8, 0.55, 0.1});
    roundRect(cr, cx - s * 0.5, cy, s, s * 0.72, s * 0.1);
    setRGB(cr, RGB{0.5, 0.3, 0.05});
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The keyhole keeps the dark brown source left by the body's outline.
    cairo_arc(cr, cx, cy + s * 0.3, s * 0.09, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_rectangle(cr, cx - s * 0.04, cy + s * 0.3, s * 0.08, s * 0.22);
    cairo_fill(cr);
}

void kindLock(Pic& p) {
    cairo_t* cr = p.cr;
    // Any part other than center and left is drawn as the right half.
    std::string part = p.e.opt("part", "center");
    if (part == "center") {
        padlock(cr, p.w / 2, p.h * 0.35, std::min(p.w, p.h / 1.2) * 0.9);
        return;
    }
    // wooden boards nailed across one half of the province picture, with a chain
    double dir = part == "left" ? 1 : -1;
    cairo_save(cr);
    cairo_translate(cr, p.w / 2, p.h / 2);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        // The two boards cross at -0.4 and 0.5 radians, and dir mirrors them for the other half.
        // At 1.4 times the width they run past the sides and are cut off there.
        cairo_rotate(cr, dir * (i ? 0.5 : -0.4));
        roundRect(cr, -p.w * 0.7, -16, p.w * 1.4, 32, 4);
        fillVertical(cr, -16, 16, RGB{0.75, 0.5, 0.25}, RGB{0.5, 0.3, 0.12});
        roundRect(cr, -p.w * 0.7, -16, p.w * 1.4, 32, 4);
        setRGB(cr, RGB{0.35, 0.2, 0.08});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        for (double x : {-p.w * 0.5, p.w * 0.5}) {
            cairo_arc(cr, x, 0, 3, 0, 2 * kPi);
            setRGB(cr, RGB{0.3, 0.3, 0.3});
            cairo_fill(cr);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
    setRGB(cr, RGB{0.5, 0.5, 0.55});
    cairo_set_line_width(cr, 4);
    for (int i = 0; i < 7; ++i) {
        // The left half hangs its links from the right edge inwards and the right half from the
        // left edge, at equal heights link by link. Laid side by side, the two chains meet at the
        // seam and fall away from it.
        double x = part == "left" ? p.w - i * p.w / 7 - 10 : i * p.w / 7 + 10;
        double y = p.h * 0.35 + i * 6;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Only the path is stretched. The scale is undone before the stroke, so the link's line is
        // evenly thick.
        cairo_scale(cr, 1.6, 1);
        cairo_arc(cr, 0, 0, 6, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_stroke(cr);
    }
}

void kindMarker(Pic& p) {
    cairo_t* cr = p.cr;
    // A negative number marks a locked place: grey plate and padlock, no stars. 0 is open and
    // orange, and anything above is passed and green with that many gold stars, up to 3.
    int stars = (int)p.e.optNum("stars", 0);
    RGB plate = stars < 0 ? RGB{0.55, 0.55, 0.58} : stars == 0 ? RGB{0.95, 0.55, 0.1} : RGB{0.2, 0.65, 0.3};
    // The plate starts about a third of the way down, which leaves room above for the stars that
    // sit on its upper edge.
    double py = p.h * 0.32;
    roundRect(cr, 4, py + 2, p.w - 8, p.h - py - 4, 10);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    roundRect(cr, 4, py, p.w - 8, p.h - py - 4, 10);
    fillVertical(cr, py, p.h - 4, lighter(plate, 0.25), darker(plate, 0.15));
    roundRect(cr, 4, py, p.w - 8, p.h - py - 4, 10);
    setRGB(cr, kWhite);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (stars < 0) {
        padlock(cr, p.w / 2, py + 6, (p.h - py) * 0.6);
        return;
    }
    double sr = p.w * 0.14;
    for (int i = 0; i < 3; ++i) {
        // Centres are at 25, 50 and 75 percent of the width, with the middle star 4 pixels higher
        // than the others.
        double cx = p.w * (0.25 + 0.25 * i), cy = py + (i == 1 ? -2 : 2);
        starPath(cr, cx, cy, sr, sr * 0.45);
        if (i < stars) {
            setRGB(cr, RGB{1, 0.84, 0.1});
            cairo_fill_preserve(cr);
            setRGB(cr, RGB{0.6, 0.35, 0});
        } else {
            setRGB(cr, kWhite, 0.9);
            cairo_fill_preserve(cr);
            setRGB(cr, RGB{0.5, 0.5, 0.5});
        }
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    TextStyle st = titleStyle((p.h - py) * 0.42, kWhite, darker(plate, 0.5));
    drawText(cr, stars == 0 ? "闯关" : "过关", 6, py + 8, p.w - 12, p.h - py - 12, st);
}

// A figure in a 100 x 160 design box: girl with skirt and pigtails, boy with a cap.
void figure(Pic& p, bool girl) {
    cairo_t* cr = p.cr;
    std::string pose = p.e.opt("pose", "stand");
    // The pose "legs" draws the lower half alone and "body" the upper half alone, so the two can
    // be separate pictures laid over each other. Every other pose draws both.
    bool upper = pose != "legs", lower = pose != "body";
    // Phase 1 is angle 0 and the steps divide a full turn: with 8 phases, phase 3 is a quarter
    // turn and swing reaches 1. A still picture has no phase count, which also avoids a division
    // by zero.
    double phase = p.e.phaseCount > 0 ? (p.e.phase - 1) * 2 * kPi / p.e.phaseCount : 0;
    bool moving = pose == "legs" || pose == "run";
    double swing = moving ? std::sin(phase) : 0;
    // figure=H stands the figure in the top H rows, leaving the rest for text laid over it
    double boxH = std::min(p.h, p.e.optNum("figure", p.h));
    // The smaller ratio keeps the proportions. A box of 120 by 160 gives scale 1 and 10 pixels
    // free on each side; spare height is left above the head, as the feet stay at the bottom.
    double s = std::min(p.w / 100.0, boxH / 160.0);
    cairo_save(cr);
    cairo_translate(cr, (p.w - 100 * s) / 2, boxH - 160 * s);
    // From here to the restore, all numbers are units of the 100 by 160 box, line widths included.
    cairo_scale(cr, s, s);
    if (pose == "show") {
        cairo_pattern_t* g = cairo_pattern_create_radial(50, 80, 5, 50, 80, 75);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 0.9);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 0.8, 0);
        // Painted over the whole area, but beyond radius 75 the gradient stays at its last,
        // transparent colour.
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    RGB cloth = girl ? RGB{0.88, 0.27, 0.48} : RGB{0.23, 0.49, 0.85};
    if (lower) {
        // Legs start just inside what covers them: the girl's at 108 under a hem at 112, the boy's
        // at 128 under trousers that end at 130.
        double legTop = girl ? 108 : 128;
        for (int i = 0; i < 2; ++i) {
            // The feet move in opposite directions by up to 13 units, and a foot rises by 0.3 of
            // its shift, at most 3.9, so the step does not look like sliding.
            double sx = i ? 57 : 43, dx = (i ? -1 : 1) * swing * 13;
            cairo_set_line_width(cr, girl ? 7 : 9);
            setRGB(cr, girl ? RGB{0.98, 0.98, 0.98} : RGB{0.15, 0.2, 0.4});
            cairo_move_to(cr, sx, legTop);
            cairo_line_to(cr, sx + dx, 148 - std::fabs(dx) * 0.3);
            cairo_stroke(cr);
            setRGB(cr, girl ? RGB{0.8, 0.1, 0.2} : RGB{0.4, 0.25, 0.1});
            roundRect(cr, sx + dx - 6, 146 - std::fabs(dx) * 0.3, 14, 8, 4);
            cairo_fill(cr);
        }
        if (!girl) {  // trousers up to the shirt
            setRGB(cr, RGB{0.15, 0.2, 0.4});
            roundRect(cr, 37, 98, 26, 32, 4);
            cairo_fill(cr);
        }
    }
    if (upper) {
        // arms
        cairo_set_line_width(cr, 7);
        setRGB(cr, kSkin);
        cairo_move_to(cr, 39, 62);
        cairo_line_to(cr, 27 + swing * 8, 92);
        cairo_move_to(cr, 61, 62);
        cairo_line_to(cr, 73 - swing * 8, 92);
        cairo_stroke(cr);
        if (girl) {
            cairo_move_to(cr, 40, 54);
            cairo_line_to(cr, 60, 54);
            cairo_line_to(cr, 74, 112);
            cairo_line_to(cr, 26, 112);
            cairo_close_path(cr);
            fillVertical(cr, 54, 112, lighter(cloth, 0.15), darker(cloth, 0.15));
            setRGB(cr, kWhite);
            cairo_set_line_width(cr, 3);
            cairo_move_to(cr, 28, 106);
            cairo_line_to(cr, 72, 106);
            cairo_stroke(cr);
            cairo_move_to(cr, 42, 55);
            cairo_line_to(cr, 50, 63);
            cairo_line_to(cr, 58, 55);
            cairo_stroke(cr);
        } else {
            roundRect(cr, 35, 54, 30, 48, 6);
            fillVertical(cr, 54, 102, lighter(cloth, 0.15), darker(cloth, 0.15));
            setRGB(cr, RGB{1, 0.85, 0.2});
            cairo_arc(cr, 50, 75, 6, 0, 2 * kPi);
            cairo_fill(cr);
        }
        // head
        if (girl) {
            // Pigtails and ribbons are drawn before the face, which then covers their inner edges.
            setRGB(cr, RGB{0.25, 0.13, 0.05});
            cairo_arc(cr, 24, 36, 10, 0, 2 * kPi);
            cairo_arc(cr, 76, 36, 10, 0, 2 * kPi);
            cairo_fill(cr);
            setRGB(cr, RGB{0.9, 0.1, 0.25});
            cairo_arc(cr, 30, 28, 5, 0, 2 * kPi);
            cairo_arc(cr, 70, 28, 5, 0, 2 * kPi);
            cairo_fill(cr);
        }
        cairo_arc(cr, 50, 32, 22, 0, 2 * kPi);
        setRGB(cr, kSkin);
        cairo_fill(cr);
        if (girl) {
            // The arc is closed by a straight chord, which leaves a cap of hair over the top of
            // the head. The boy's half disc below makes a cap the same way, with a peak to the
            // right and a white bobble.
            cairo_arc(cr, 50, 30, 23, kPi * 1.05, kPi * 1.95);
            cairo_close_path(cr);
            setRGB(cr, RGB{0.25, 0.13, 0.05});
            cairo_fill(cr);
        } else {
            cairo_arc(cr, 50, 28, 23, kPi, 2 * kPi);
            cairo_close_path(cr);
            setRGB(cr, RGB{0.85, 0.15, 0.15});
            cairo_fill(cr);
            roundRect(cr, 48, 22, 34, 7, 3);
            cairo_fill(cr);
            setRGB(cr, kWhite);
            cairo_arc(cr, 50, 8, 4, 0, 2 * kPi);
            cairo_fill(cr);
        }
        setRGB(cr, RGB{0.1, 0.1, 0.1});
        cairo_arc(cr, 42, 34, 2.8, 0, 2 * kPi);
        cairo_arc(cr, 58, 34, 2.8, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_set_line_width(cr, 2);
        // With y growing downwards, these angles give the lower part of the circle, so the mouth
        // smiles.
        cairo_arc(cr, 50, 40, 7, 0.3, kPi - 0.3);
        cairo_stroke(cr);
        cairo_set_source_rgba(cr, 1, 0.4, 0.5, 0.5);
        cairo_arc(cr, 36, 42, 4, 0, 2 * kPi);
        cairo_arc(cr, 64, 42, 4, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void kindArrow(Pic& p) {
    cairo_t* cr = p.cr;
    bool left = p.e.opt("dir", "left") == "left";
    double w = p.w, h = p.h;
    // Lays down the arrow's outline moved down by off. It runs three times: 3 pixels lower for the
    // shadow, then in place for the body and for the rim. Starting a new path keeps each run free
    // of leftovers.
    auto shape = [&](double off) {
        cairo_new_path(cr);
        if (p.e.caption.empty()) {  // a plain chevron
            // The notch in the chevron's back is 0.4 * t, or 12 percent of the width: at width 100
            // it lies at 78 between corners at 90.
            double t = w * 0.3;
            if (left) {
                cairo_move_to(cr, w * 0.9, 4 + off);
                cairo_line_to(cr, w * 0.1, h / 2 + off);
                cairo_line_to(cr, w * 0.9, h - 4 + off);
                cairo_line_to(cr, w * 0.9 - t * 0.4, h / 2 + off);
            } else {
                cairo_move_to(cr, w * 0.1, 4 + off);
                cairo_line_to(cr, w * 0.9, h / 2 + off);
                cairo_line_to(cr, w * 0.1, h - 4 + off);
                cairo_line_to(cr, w * 0.1 + t * 0.4, h / 2 + off);
            }
            cairo_close_path(cr);
            return;
        }
        // The head takes 30 percent of the width, but at most 0.55 of the height, so that a wide
        // arrow keeps a blunt tip.
        double head = std::min(w * 0.3, h * 0.55);
        if (left) {
            cairo_move_to(cr, 3, h / 2 + off);
            cairo_line_to(cr, 3 + head, 3 + off);
            cairo_line_to(cr, w - 10, 3 + off);
            cairo_arc(cr, w - 10, 10 + off, 7, -kPi / 2, 0);
            cairo_line_to(cr, w - 3, h - 13 + off);
            cairo_arc(cr, w - 10, h - 13 + off, 7, 0, kPi / 2);
            cairo_line_to(cr, 3 + head, h - 6 + off);
        } else {
            cairo_move_to(cr, w - 3, h / 2 + off);
            cairo_line_to(cr, w - 3 - head, 3 + off);
            cairo_line_to(cr, 10, 3 + off);
            // Mirrored, the outline runs the other way round. cairo_arc would go the long way
            // about each corner, so the negative arc is needed here.
            cairo_arc_negative(cr, 10, 10 + off, 7, -kPi / 2, -kPi);
            cairo_line_to(cr, 3, h - 13 + off);
            cairo_arc_negative(cr, 10, h - 13 + off, 7, kPi, kPi / 2);
            cairo_line_to(cr, w - 3 - head, h - 6 + off);
        }
        cairo_close_path(cr);
    };
    shape(3);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    shape(0);
    fillVertical(cr, 0, h, lighter(p.color, 0.25), darker(p.color, 0.2));
    shape(0);
    setRGB(cr, kWhite);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    if (!p.e.caption.empty()) {
        // The caption may reach into the head, as only 0.55 of the head's length is kept free on
        // that side.
        double head = std::min(w * 0.3, h * 0.55) * 0.55;
        double x = left ? head : 6;
        drawText(cr, p.e.caption, x, 2, w - head - 8, h - 8, titleStyle(h * 0.38, kWhite, darker(p.color, 0.5)));
    }
}

void kindRays(Pic& p) {
    cairo_t* cr = p.cr;
    double R = std::min(p.w, p.h) / 2;
    cairo_save(cr);
    cairo_translate(cr, p.w / 2, p.h / 2);
    int n = 12;
    // Twelve rays stand 30 degrees apart, and each is 0.26 radians or about 15 degrees wide, so
    // rays and gaps are nearly equal.
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * kPi / n;
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, R, a - 0.13, a + 0.13);
        cairo_close_path(cr);
    }
    // The colour fades to nothing exactly at the rays' end, so they have no visible rim.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, R * 0.1, 0, 0, R);
    cairo_pattern_add_color_stop_rgba(g, 0, p.color.r, p.color.g, p.color.b, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 1, p.color.r, p.color.g, p.color.b, 0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void kindGlow(Pic& p) {
    cairo_t* cr = p.cr;
    double a = p.e.optNum("alpha", 0.9);
    cairo_save(cr);
    cairo_translate(cr, p.w / 2, p.h / 2);
    // Circle and gradient are both made in unit size under this scale, so the glow becomes an
    // ellipse that just touches all four edges.
    cairo_scale(cr, p.w / 2, p.h / 2);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, p.color.r, p.color.g, p.color.b, a);
    // The middle stop keeps the inner half strong: with the default alpha it goes from 0.9 through
    // 0.54 to 0.
    cairo_pattern_add_color_stop_rgba(g, 0.5, p.color.r, p.color.g, p.color.b, a * 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, p.color.r, p.color.g, p.color.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void kindCurtain(Pic& p) {
    cairo_t* cr = p.cr;
    double fold = 30;
    // Each fold has its own gradient, dark at both edges and bright in the middle. Neighbours meet
    // in the same dark red, so no seam shows, and the last fold may run past the right edge.
    for (double x = 0; x < p.w; x += fold) {
        cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + fold, 0);
        cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.02, 0.05);
        cairo_pattern_add_color_stop_rgb(g, 0.5, 0.85, 0.12, 0.15);
        cairo_pattern_add_color_stop_rgb(g, 1, 0.45, 0.02, 0.05);
        cairo_rectangle(cr, x, 0, fold, p.h);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // valance and fringe
    for (double x = 0; x < p.w; x += 40) {
        // Half circles of radius 22 every 40 pixels overlap by 4, which closes the valance. The
        // gold rail drawn afterwards hides the part above y = 10.
        cairo_arc(cr, x + 20, 18, 22, 0, kPi);
        setRGB(cr, RGB{0.6, 0.05, 0.08});
        cairo_fill(cr);
    }
    setRGB(cr, RGB{1, 0.8, 0.2});
    cairo_rectangle(cr, 0, 0, p.w, 10);
    cairo_rectangle(cr, 0, p.h - 18, p.w, 8);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    // The fringe is one path, hanging from the lower gold band to the bottom edge.
    for (double x = 4; x < p.w; x += 8) {
        cairo_move_to(cr, x, p.h - 10);
        cairo_line_to(cr, x, p.h);
    }
    cairo_stroke(cr);
    if (!p.e.caption.empty())
        drawText(cr, p.e.caption, 20, p.h * 0.3, p.w - 40, p.h * 0.4,
                 titleStyle(36, RGB{1, 0.85, 0.3}, RGB{0.35, 0.02, 0.04}));
}

void kindSegment(Pic& p) {
    cairo_t* cr = p.cr;
    double a = p.e.optNum("alpha", 1.0);
    roundRect(cr, 1, 1, p.w - 2, p.h - 2, std::min(8.0, p.h / 3));
    fillVertical(cr, 1, p.h - 1, lighter(p.color, 0.45), p.color, a);
    roundRect(cr, 1, 1, p.w - 2, p.h - 2, std::min(8.0, p.h / 3));
    setRGB(cr, darker(p.color, 0.3), a);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // Only a piece less than 60 wide carries a snowflake; longer ones stay plain.
    if (p.w < 60) flake(cr, p.w / 2, p.h / 2, p.h * 0.32, 0.9);
}

void kindRing(Pic& p) {
    cairo_t* cr = p.cr;
    // The 8 pixels left free are the outer radius of the stars that sit on the ring.
    double R = std::min(p.w, p.h) / 2 - 8;
    double dash[] = {14, 9};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_arc(cr, p.w / 2, p.h / 2, R, 0, 2 * kPi);
    setRGB(cr, p.color);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Ends the dashes, which would otherwise stay set on the context.
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) {
        // The stars stand on the diagonals, at 45, 135, 225 and 315 degrees.
        double a = i * kPi / 2 + kPi / 4;
        starPath(cr, p.w / 2 + std::cos(a) * R, p.h / 2 + std::sin(a) * R, 8, 3);
        setRGB(cr, kWhite);
        cairo_fill(cr);
    }
}

void kindSpinner(Pic& p) {
    cairo_t* cr = p.cr;
    int n = std::max(1, p.e.phaseCount);
    // Phase 1 is angle 0 and the last phase is one step short of a full turn, so the loop has no
    // doubled frame. With 12 phases, each step is 30 degrees.
    double a = (p.e.phase - 1) * 2 * kPi / n;
    double R = std::min(p.w, p.h) / 2;
    for (int i = 1; i <= 6; ++i) {
        // Six dots trail behind the turn, 0.35 radians apart. They shrink from 0.108 to 0.048 of R
        // and fade from 0.69 to 0.14, which reads as a tail.
        double b = a - i * 0.35;
        cairo_arc(cr, p.w / 2 + std::cos(b) * R * 0.72, p.h / 2 + std::sin(b) * R * 0.72, R * (0.12 - i * 0.012), 0, 2 * kPi);
        setRGB(cr, p.color, 0.8 - i * 0.11);
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, p.w / 2, p.h / 2);
    cairo_rotate(cr, a);
    starPath(cr, 0, 0, R * 0.55, R * 0.24);
    setRGB(cr, p.color);
    cairo_fill_preserve(cr);
    setRGB(cr, darker(p.color, 0.45));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void kindEye(Pic& p) {
    cairo_t* cr = p.cr;
    // Pose 1 is open, 2 half closed and 3 shut; any other number is drawn open.
    int pose = (int)p.e.optNum("pose", 1);
    for (int i = 0; i < 2; ++i) {
        double cx = p.w * (i ? 0.74 : 0.26), cy = p.h / 2, rx = p.w * 0.21, ry = p.h * 0.42;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        // Undone before anything is stroked, since an outline drawn under the uneven scale would
        // vary in thickness.
        cairo_restore(cr);
        if (pose == 3) {
            // A shut eye is a skin-coloured ellipse with one sagging lash line, which hides an
            // open eye drawn beneath it.
            setRGB(cr, kSkin);
            cairo_fill(cr);
            cairo_move_to(cr, cx - rx, cy);
            cairo_curve_to(cr, cx - rx * 0.4, cy + ry * 0.6, cx + rx * 0.4, cy + ry * 0.6, cx + rx, cy);
            setRGB(cr, RGB{0.1, 0.1, 0.1});
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
            continue;
        }
        setRGB(cr, kWhite);
        cairo_fill_preserve(cr);
        setRGB(cr, RGB{0.1, 0.1, 0.1});
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The pupil takes the near-black source left by the outline and sits a little off centre,
        // down and to the right.
        cairo_arc(cr, cx + rx * 0.1, cy + ry * 0.1, ry * 0.55, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx + rx * 0.25, cy - ry * 0.15, ry * 0.16, 0, 2 * kPi);
        setRGB(cr, kWhite);
        cairo_fill(cr);
        if (pose == 2) {  // the lid half down
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            // One unit larger than the eye each way, so the lid also covers the outline around the
            // upper half.
            cairo_scale(cr, rx + 1, ry + 1);
            cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
            cairo_restore(cr);
            cairo_close_path(cr);
            setRGB(cr, kSkin);
            cairo_fill(cr);
            cairo_move_to(cr, cx - rx, cy);
            cairo_line_to(cr, cx + rx, cy);
            setRGB(cr, RGB{0.1, 0.1, 0.1});
            cairo_stroke(cr);
        }
    }
}

void kindFirecracker(Pic& p) {
    cairo_t* cr = p.cr;
    // cord=X knot=Y: where the string hangs and where its 福 knot sits, clear of
    // what the screen shows beside it
    double cx = p.e.optNum("cord", p.w / 2), ky = p.e.optNum("knot", 22);
    // The knot is a square on its corner and reaches half * 1.414 to the side, so its size is
    // limited by the room right of the cord. With 20 pixels there, half is about 13.1; with plenty
    // it is 14.
    double half = std::min(14.0, (p.w - cx) / 1.414 - 1);
    setRGB(cr, RGB{0.45, 0.3, 0.1});
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, p.h - 10);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, ky);
    cairo_rotate(cr, kPi / 4);
    roundRect(cr, -half, -half, 2 * half, 2 * half, 4);
    setRGB(cr, RGB{0.85, 0.1, 0.1});
    cairo_fill(cr);
    cairo_restore(cr);
    TextStyle st;
    st.px = half * 1.3;
    st.color = RGB{1, 0.85, 0.2};
    // Drawn after the rotation is undone, so the character stands upright on the tilted square.
    drawText(cr, "福", cx - half, ky - half, 2 * half, 2 * half, st);
    // The first cracker hangs 4 pixels below the knot's lowest corner: with the defaults, 22 +
    // 19.8 + 4 = 45.8.
    double top = ky + half * 1.414 + 4;
    // A knot set lower leaves less string, so one cracker fewer is hung.
    int n = top > 60 ? 7 : 8;
    // Crackers shrink when they hang closer than 18 pixels apart. A picture 160 high has steps of
    // about 12.5 and k of about 0.7.
    double step = (p.h - top - 14) / n, k = std::min(1.0, step / 18.0);
    for (int i = 0; i < n; ++i) {
        double y = top + i * step, x = cx + (i % 2 ? 4 : -22) * k;
        cairo_save(cr);
        // This centres each cracker 13 * k to the right of the cord for odd i and as far to the
        // left for even i.
        cairo_translate(cr, x + 9 * k, y + 8 * k);
        cairo_scale(cr, k, k);
        cairo_rotate(cr, i % 2 ? 0.5 : -0.5);
        roundRect(cr, -7, -13, 14, 26, 3);
        fillVertical(cr, -13, 13, RGB{0.95, 0.2, 0.15}, RGB{0.65, 0.05, 0.05});
        setRGB(cr, RGB{1, 0.8, 0.2});
        cairo_rectangle(cr, -7, -13, 14, 3);
        cairo_rectangle(cr, -7, 10, 14, 3);
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

void kindBurst(Pic& p) {
    cairo_t* cr = p.cr;
    int n = std::max(1, p.e.phaseCount);
    // The half puts each frame in the middle of its share of time: with 8 phases, t runs from
    // 0.0625 to 0.9375 and never reaches 0 or 1.
    double t = (p.e.phase - 0.5) / n;  // 0..1 over the animation
    double R = std::min(p.w, p.h) / 2 - 2;
    double cx = p.w / 2, cy = p.h / 2;
    // The flash belongs to the first quarter, and its radius grows from 0.3 of R towards 0.8.
    if (t < 0.25) {
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, R * (0.3 + t * 2));
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.8, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.7, 0.2, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    }
    // Sparks keep full strength until t = 0.6 and then fade evenly. The last of 8 phases is still
    // at about 0.16, so the picture never goes quite empty.
    double fade = t < 0.6 ? 1.0 : std::max(0.0, 1 - (t - 0.6) / 0.4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
        double a = i * 2 * kPi / 14 + p.e.phase * 0.2;
        // The inner ends follow the outer ones outwards, so the sparks leave the centre. The outer
        // ends stop at R once t is 0.75.
        double r0 = R * t * 0.5, r1 = R * std::min(1.0, 0.25 + t);
        RGB c = i % 3 == 0 ? RGB{1, 0.3, 0.2} : i % 3 == 1 ? p.color : RGB{1, 0.6, 0.1};
        setRGB(cr, c, fade);
        cairo_set_line_width(cr, 3.5 - t * 2);
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        cairo_stroke(cr);
    }
    // The sound word shows only in the middle of the burst and changes between odd and even
    // phases.
    if (t > 0.15 && t < 0.7) {
        TextStyle st = titleStyle(R * 0.45, RGB{1, 0.9, 0.3}, RGB{0.7, 0.1, 0.05});
        drawText(cr, p.e.phase % 2 ? "噼" : "啪", cx - R * 0.5, cy - R * 0.5, R, R, st);
    }
}

void kindBadge(Pic& p) {
    cairo_t* cr = p.cr;
    int n = std::max(1, p.e.phaseCount);
    double R = std::min(p.w, p.h) / 2 - 4;
    double cx = p.w / 2, cy = p.h / 2 - 6;
    cairo_arc(cr, cx, cy, R * 0.8, 0, 2 * kPi);
    setRGB(cr, RGB{0.2, 0.55, 0.9});
    cairo_fill(cr);
    cairo_save(cr);
    cairo_arc(cr, cx, cy, R * 0.8, 0, 2 * kPi);
    // Confines the moving patches to the globe; the restore lifts it again before the rim is
    // drawn.
    cairo_clip(cr);
    // One full cycle moves the patches by 3.2 * R, and each phase takes an equal share, so the
    // frame after the last is the first again.
    double shift = (p.e.phase - 1) * 2 * R * 0.8 * 2 / n;
    // Three copies one cycle apart, so that while one slides out on the right the next comes in
    // from the left.
    for (int k = -1; k <= 1; ++k) {
        double ox = cx - R * 0.8 + std::fmod(shift, 2 * R * 0.8 * 2) + k * 2 * R * 0.8 * 2 - R;
        setRGB(cr, p.color);
        cairo_arc(cr, ox + R * 0.5, cy - R * 0.2, R * 0.35, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, ox + R * 1.2, cy + R * 0.3, R * 0.3, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, ox + R * 2.0, cy - R * 0.1, R * 0.28, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_arc(cr, cx, cy, R * 0.8, 0, 2 * kPi);
    setRGB(cr, kWhite);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    if (!p.e.caption.empty()) {
        roundRect(cr, 4, p.h - 26, p.w - 8, 24, 12);
        setRGB(cr, darker(p.color, 0.3));
        cairo_fill(cr);
        drawText(cr, p.e.caption, 6, p.h - 26, p.w - 12, 24, titleStyle(17, kWhite, darker(p.color, 0.6)));
    }
}

void kindHint(Pic& p) {
    cairo_t* cr = p.cr;
    int n = std::max(1, p.e.phaseCount);
    double t = (p.e.phase - 1.0) / n;
    double R = std::min(p.w, p.h) / 2 - 3;
    for (int k = 0; k < 2; ++k) {
        // The two rings are half a cycle apart. Each grows from 0.55 * R to R while it fades, and
        // fmod starts it again: with 4 phases, phase 3 has one ring at 0.5 and the other back at
        // 0.
        double tt = std::fmod(t + k * 0.5, 1.0);
        cairo_arc(cr, p.w / 2, p.h / 2 + 6, R * (0.55 + 0.45 * tt), 0, 2 * kPi);
        setRGB(cr, p.color, 1 - tt);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    // a small arrow bobbing above the button
    double bob = std::sin(t * 2 * kPi) * 4;
    // The bob makes one full sine wave per cycle, so the arrow is back at its start height when
    // the animation repeats.
    cairo_move_to(cr, p.w / 2, 30 + bob);
    cairo_line_to(cr, p.w / 2 - 10, 18 + bob);
    cairo_line_to(cr, p.w / 2 + 10, 18 + bob);
    cairo_close_path(cr);
    setRGB(cr, RGB{1, 0.3, 0.2});
    cairo_fill(cr);
    if (!p.e.caption.empty())
        drawText(cr, p.e.caption, 0, 0, p.w, 18, titleStyle(15, kWhite, RGB{0.7, 0.1, 0.05}));
}

void kindWheel(Pic& p) {
    cairo_t* cr = p.cr;
    // quarter of a wheel turning about the bottom-left corner
    double R = std::min(p.w, p.h) * 1.4;
    int n = 6;
    for (int i = 0; i < n; ++i) {
        // The quarter circle has six slices of 15 degrees, running from straight up to the right,
        // and only the first, third and fifth are filled.
        if (i % 2) continue;
        double a0 = -kPi / 2 + i * (kPi / 2) / n, a1 = a0 + (kPi / 2) / n;
        cairo_move_to(cr, 0, p.h);
        cairo_arc(cr, 0, p.h, R, a0, a1);
        cairo_close_path(cr);
    }
    // The centre is the picture's bottom-left corner, the same point the slices meet in, so they
    // fade evenly along their length.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, p.h, 0, 0, p.h, std::max(p.w, p.h));
    cairo_pattern_add_color_stop_rgba(g, 0, p.color.r, p.color.g, p.color.b, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, p.color.r, p.color.g, p.color.b, 0.05);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

void kindCompass(Pic& p) {
    cairo_t* cr = p.cr;
    double R = std::min(p.w, p.h) / 2 - 4, cx = p.w / 2, cy = p.h / 2;
    cairo_arc(cr, cx, cy, R, 0, 2 * kPi);
    setRGB(cr, RGB{0.98, 0.93, 0.78}, 0.9);
    cairo_fill_preserve(cr);
    setRGB(cr, RGB{0.55, 0.35, 0.15});
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    for (int i = 0; i < 4; ++i) {
        // Index 0 points up, because y grows downwards and -pi/2 is the top. That needle is red
        // and the other three are grey.
        double a = -kPi / 2 + i * kPi / 2;
        cairo_move_to(cr, cx + std::cos(a) * R * 0.75, cy + std::sin(a) * R * 0.75);
        // The base corners lie 0.15 of R to either side at right angles to the needle, which makes
        // a narrow triangle through the centre.
        cairo_line_to(cr, cx + std::cos(a + kPi / 2) * R * 0.15, cy + std::sin(a + kPi / 2) * R * 0.15);
        cairo_line_to(cr, cx + std::cos(a - kPi / 2) * R * 0.15, cy + std::sin(a - kPi / 2) * R * 0.15);
        cairo_close_path(cr);
        setRGB(cr, i == 0 ? RGB{0.85, 0.15, 0.1} : RGB{0.4, 0.4, 0.45});
        cairo_fill(cr);
    }
    if (!p.e.caption.empty())
        drawText(cr, p.e.caption, cx - R * 0.35, cy - R * 1.0, R * 0.7, R * 0.45, titleStyle(R * 0.32, RGB{0.85, 0.15, 0.1}, kWhite));
}

void kindStamp(Pic& p) {
    cairo_t* cr = p.cr;
    cairo_save(cr);
    cairo_translate(cr, p.w / 2, p.h / 2);
    // About 7 degrees anticlockwise around the centre. The frame is smaller than the picture to
    // leave room for the tilted corners.
    cairo_rotate(cr, -0.12);
    double bw = p.w * 0.86, bh = p.h * 0.72;
    roundRect(cr, -bw / 2, -bh / 2, bw, bh, 14);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill_preserve(cr);
    setRGB(cr, p.color);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    roundRect(cr, -bw / 2 + 8, -bh / 2 + 8, bw - 16, bh - 16, 10);
    cairo_set_line_width(cr, 2);
    // Still in the entry's colour, set for the outer frame above.
    cairo_stroke(cr);
    TextStyle st;
    st.px = bh * 0.5;
    st.color = p.color;
    drawText(cr, p.e.caption, -bw / 2 + 10, -bh / 2 + 6, bw - 20, bh - 12, st);
    cairo_restore(cr);
}

void kindCitydisc(Pic& p) {
    cairo_t* cr = p.cr;
    double cx = p.w / 2, cy = p.h / 2, R = std::min(p.w, p.h) / 2 - 2;
    // buildings stand on the rim, pointing outwards, so the turning disc shows a skyline
    double ground = R - 110;
    // The ground circle is 110 smaller than R, enough for the tallest building, which is under
    // 100, and for the pines, which stand 58 high.
    cairo_arc(cr, cx, cy, ground, 0, 2 * kPi);
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 0, cx, cy, ground);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.55, 0.8, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.98, 1.0);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    int n = 72;
    for (int i = 0; i < n; ++i) {
        double a = i * 2 * kPi / n;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // After this turn and the shift below, the origin lies on the rim and up points away from
        // the centre, so pine and building can draw as if on level ground.
        cairo_rotate(cr, a);
        // Sunk by 2 pixels, so that no gap shows between a straight base and the curved ground.
        cairo_translate(cr, 0, -ground + 2);
        // Drawn for pines too, which do not use them, so every place takes the same numbers before
        // its own drawing begins.
        double bh = p.rnd(35, 100), bw = p.rnd(22, 40);
        RGB c = mix(RGB{0.3, 0.45, 0.75}, RGB{0.85, 0.35, 0.3}, p.rnd(0, 1));
        // Every sixth of the 72 places, starting with the fourth, holds a pine: twelve in all.
        if (i % 6 == 3)
            pine(cr, 0, 0, 40, RGB{0.15, 0.5, 0.3});
        else
            building(cr, -bw / 2, 0, bw, bh, c, p.rng);
        cairo_restore(cr);
    }
}

void kindLand(Pic& p) {
    cairo_t* cr = p.cr;
    hills(cr, p.w, p.h, p.h * 0.35, p.h * 0.12, RGB{0.35, 0.65, 0.25}, 0.7);
    hills(cr, p.w, p.h, p.h * 0.55, p.h * 0.08, RGB{0.25, 0.52, 0.18}, 2.2);
    for (int i = 0; i < 12; ++i) {
        double x = p.rnd(0, p.w), y = p.rnd(p.h * 0.6, p.h * 0.9);
        cairo_arc(cr, x, y, 3, 0, 2 * kPi);
        setRGB(cr, i % 2 ? RGB{1, 0.9, 0.3} : RGB{1, 0.5, 0.6});
        cairo_fill(cr);
    }
}

void kindSwitch(Pic& p) {
    cairo_t* cr = p.cr;
    bool on = p.e.optNum("on", 0) != 0;
    RGB c = on ? RGB{0.2, 0.65, 0.3} : RGB{0.55, 0.55, 0.58};
    double r = std::min(p.h / 2 - 4, 26.0);
    disc(cr, r + 4, p.h / 2, r, c);
    drawSymbol(cr, p.e.opt("symbol", "music"), r + 4, p.h / 2, r * 0.55, kWhite);
    // The red stroke crosses the symbol's disc only while the switch is off.
    if (!on) {
        cairo_move_to(cr, 8, 8);
        cairo_line_to(cr, 2 * r, p.h - 8);
        setRGB(cr, RGB{0.85, 0.1, 0.1});
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    double tx = 2 * r + 12, tw = p.w - tx - 4, th = p.h * 0.46;
    roundRect(cr, tx, 4, tw, th, th / 2);
    setRGB(cr, c);
    cairo_fill_preserve(cr);
    setRGB(cr, kWhite);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The knob sits at the right end when on and at the left end when off; the word below is
    // placed in the half that the knob leaves free.
    double kx = on ? tx + tw - th / 2 : tx + th / 2;
    cairo_arc(cr, kx, 4 + th / 2, th / 2 - 3, 0, 2 * kPi);
    setRGB(cr, kWhite);
    cairo_fill(cr);
    TextStyle st = titleStyle(th * 0.5, kWhite, darker(c, 0.5));
    drawText(cr, on ? "开" : "关", on ? tx + 4 : tx + th, 4, tw - th - 4, th, st);
    drawText(cr, p.e.caption, tx - 6, 6 + th, tw + 10, p.h - th - 8, titleStyle(p.h * 0.26, kWhite, kInk));
}

void kindCheck(Pic& p) {
    cairo_t* cr = p.cr;
    bool checked = p.e.optNum("checked", 0) != 0;
    roundRect(cr, 2, 4, p.w - 4, p.h - 8, (p.h - 8) / 2);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
    // The box is a square 16 pixels less than the height: 24 in a picture 40 high, with the
    // caption then starting at 40.
    double b = p.h - 16;
    roundRect(cr, 8, 8, b, b, 5);
    setRGB(cr, kWhite);
    cairo_fill_preserve(cr);
    setRGB(cr, kInk);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    if (checked) drawSymbol(cr, "check", 8 + b / 2, 8 + b / 2, b * 0.5, RGB{0.1, 0.6, 0.25});
    TextStyle st;
    st.px = p.h * 0.42;
    st.color = kInk;
    st.align = 0;
    drawText(cr, p.e.caption, b + 16, 4, p.w - b - 22, p.h - 8, st);
}

void kindProvince(Pic& p) {
    cairo_t* cr = p.cr;
    int prov = (int)p.e.optNum("province", 1);
    RGB c = prov == 1 ? RGB{0.49, 0.77, 0.46} : prov == 2 ? RGB{0.96, 0.78, 0.37} : RGB{0.44, 0.72, 0.91};
    // Seeded by the province number and not by the entry's name, so different pictures of one
    // province share the same outline.
    std::mt19937 rng(prov * 7919);
    std::uniform_real_distribution<double> u(0.78, 1.0);
    int n = 14;
    std::vector<double> rad(n);
    // Fourteen corner distances between 78 and 100 percent of the ellipse, fixed before shape
    // runs, so shadow, body and rim agree.
    for (double& r : rad) r = u(rng);
    double cx = p.w / 2, cy = p.h / 2, rx = p.w / 2 - 8, ry = p.h / 2 - 8;
    auto shape = [&](double off) {
        cairo_new_path(cr);
        // Runs to n inclusive, and the modulo brings the last corner back to the first, which
        // closes the outline.
        for (int i = 0; i <= n; ++i) {
            double a = i * 2 * kPi / n;
            double r = rad[i % n];
            double x = cx + std::cos(a) * rx * r, y = cy + off + std::sin(a) * ry * r;
            if (i == 0)
                cairo_move_to(cr, x, y);
            else {
                // Both control points are the same point: halfway between two corners in angle and
                // 4 percent outside their mean distance. Each side therefore bulges a little, like
                // a coast.
                double am = (i - 0.5) * 2 * kPi / n, rm = (rad[i - 1] + r) / 2 * 1.04;
                cairo_curve_to(cr, cx + std::cos(am) * rx * rm, cy + off + std::sin(am) * ry * rm,
                               cx + std::cos(am) * rx * rm, cy + off + std::sin(am) * ry * rm, x, y);
            }
        }
        cairo_close_path(cr);
    };
    shape(5);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_fill(cr);
    shape(0);
    fillVertical(cr, 0, p.h, lighter(c, 0.2), darker(c, 0.15));
    shape(0);
    setRGB(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    drawSymbol(cr, "city", cx, cy + p.h * 0.2, p.h * 0.1, kWhite);
    drawText(cr, p.e.caption, cx - rx * 0.8, cy - ry * 0.6, rx * 1.6, ry * 0.8, titleStyle(p.h * 0.22, kWhite, darker(c, 0.6)));
}


// The title art: a girl's and a boy's face where the blinking eye sprites sit,
// the big title at the top right and the subtitle underneath.
void faceAt(cairo_t* cr, double cx, double cy, double r, bool girl) {
    // Pigtails come first so that the face covers their inner part. The eyes are left out on
    // purpose, for the sprites laid over the picture.
    if (girl) {
        setRGB(cr, RGB{0.25, 0.13, 0.05});
        cairo_arc(cr, cx - r * 1.0, cy + r * 0.1, r * 0.42, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx + r * 1.0, cy + r * 0.1, r * 0.42, 0, 2 * kPi);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    setRGB(cr, kSkin);
    cairo_fill_preserve(cr);
    setRGB(cr, RGB{0.55, 0.3, 0.15});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The girl's arc is shorter, so her hair line sits higher, while the boy's is a full half disc
    // that serves as his cap.
    cairo_arc(cr, cx, cy - r * 0.05, r * 1.02, kPi * (girl ? 1.08 : 1.0), kPi * (girl ? 1.92 : 2.0));
    cairo_close_path(cr);
    setRGB(cr, girl ? RGB{0.25, 0.13, 0.05} : RGB{0.85, 0.15, 0.15});
    cairo_fill(cr);
    if (!girl) {
        roundRect(cr, cx - r * 0.1, cy - r * 0.22, r * 1.35, r * 0.22, r * 0.1);
        cairo_fill(cr);
    }
    cairo_arc(cr, cx, cy + r * 0.45, r * 0.28, 0.2, kPi - 0.2);
    setRGB(cr, RGB{0.6, 0.1, 0.1});
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_source_rgba(cr, 1, 0.4, 0.5, 0.5);
    cairo_arc(cr, cx - r * 0.6, cy + r * 0.35, r * 0.16, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.6, cy + r * 0.35, r * 0.16, 0, 2 * kPi);
    cairo_fill(cr);
}

void kindLogo(Pic& p) {
    double ex1 = 86, ey1 = 98, ex2 = 242, ey2 = 74;
    // sscanf overwrites only the numbers it can read, so without eyes= all four defaults stay.
    // Each face is centred 8 pixels below its eye point.
    std::sscanf(p.e.opt("eyes").c_str(), "%lf,%lf,%lf,%lf", &ex1, &ey1, &ex2, &ey2);
    faceAt(p.cr, ex1, ey1 + 8, 46, true);
    faceAt(p.cr, ex2, ey2 + 8, 46, false);
    std::string cap = p.e.caption;
    size_t nl = cap.find('\n');
    TextStyle st = titleStyle(p.h * 0.34, p.color, parseColor(p.e.opt("outline"), RGB{0.5, 0.05, 0.05}));
    st.outlineW = 6;
    // The title starts 52 right of the second eye point, past the boy's face of radius 46. Without
    // a newline, substr takes the whole caption.
    drawText(p.cr, cap.substr(0, nl), ex2 + 52, 8, p.w - ex2 - 56, p.h * 0.46, st);
    if (nl != std::string::npos) {
        // subtitle=x,y,w,h: the box of the second line, clear of the pictures laid beside it
        double sx = 0, sy = p.h * 0.56, sw = p.w, sh = p.h * 0.4;
        // As with eyes=, numbers that are not given keep their defaults: the full width from 56
        // percent of the height down.
        std::sscanf(p.e.opt("subtitle").c_str(), "%lf,%lf,%lf,%lf", &sx, &sy, &sw, &sh);
        st.px = p.h * 0.2;
        st.outlineW = 4;
        drawText(p.cr, cap.substr(nl + 1), sx, sy, sw, sh, st);
    }
}

// The window's icon: both faces on a red tile above the game's name.
void kindAppIcon(Pic& p) {
    cairo_t* cr = p.cr;
    roundRect(cr, 2, 2, p.w - 4, p.h - 4, p.w * 0.18);
    cairo_save(cr);
    // Holds the gradient to the rounded tile until the restore below.
    cairo_clip_preserve(cr);
    fillVertical(cr, 0, p.h, lighter(p.color, 0.15), darker(p.color, 0.25));
    cairo_restore(cr);
    setRGB(cr, RGB{1.0, 0.82, 0.2});
    cairo_set_line_width(cr, std::max(2.0, p.w / 40));
    cairo_stroke(cr);
    // The faces mirror each other about the middle, at 32 and 68 percent of the width, and their
    // radius of 13 percent keeps a gap between them.
    faceAt(cr, p.w * 0.32, p.h * 0.36, p.w * 0.13, true);
    faceAt(cr, p.w * 0.68, p.h * 0.36, p.w * 0.13, false);
    TextStyle st = titleStyle(p.h * 0.3, RGB{1.0, 0.87, 0.3}, RGB{0.45, 0.03, 0.03});
    st.outlineW = std::max(2.0, p.h / 32);
    drawText(cr, p.e.caption, 4, p.h * 0.6, p.w - 8, p.h * 0.34, st);
}

// ------------------------------------------------------------ maps and city pages

void kindMap(Pic& p) {
    cairo_t* cr = p.cr;
    int prov = (int)p.e.optNum("province", 1);
    // Provinces 1 and 2 get greens; any other number gets the pale, snowy ground.
    RGB land = prov == 1 ? RGB{0.62, 0.82, 0.5} : prov == 2 ? RGB{0.55, 0.78, 0.45} : RGB{0.88, 0.94, 0.98};
    cairo_rectangle(cr, 0, 0, p.w, p.h);
    fillVertical(cr, 0, p.h, lighter(land, 0.2), darker(land, 0.08));
    // a river, lakes, hills and woods
    cairo_move_to(cr, -10, p.h * 0.85);
    // The river begins and ends 10 pixels outside the picture, so its line ends are not seen.
    cairo_curve_to(cr, p.w * 0.25, p.h * 0.7, p.w * 0.45, p.h * 0.98, p.w * 0.7, p.h * 0.82);
    cairo_curve_to(cr, p.w * 0.85, p.h * 0.72, p.w * 0.95, p.h * 0.9, p.w + 10, p.h * 0.8);
    cairo_set_source_rgba(cr, 0.3, 0.6, 0.95, 0.8);
    cairo_set_line_width(cr, 18);
    cairo_stroke(cr);
    if (prov == 1) {  // the sea along the south edge
        hills(cr, p.w, p.h, p.h * 0.97, p.h * 0.02, RGB{0.3, 0.6, 0.95}, 0.5);
    }
    for (int i = 0; i < 4; ++i) {
        double x = p.rnd(60, p.w - 60), y = p.rnd(120, p.h - 80);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Stretches the unit circle into a lake of random width and height; the fill comes after
        // the restore.
        cairo_scale(cr, p.rnd(30, 50), p.rnd(14, 22));
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, 0.35, 0.65, 0.95, 0.75);
        cairo_fill(cr);
    }
    for (int i = 0; i < 14; ++i) {
        double x = p.rnd(20, p.w - 20), y = p.rnd(100, p.h - 20), s = p.rnd(30, 60);
        cairo_move_to(cr, x - s, y);
        cairo_line_to(cr, x, y - s * 0.9);
        cairo_line_to(cr, x + s, y);
        cairo_close_path(cr);
        setRGB(cr, prov == 3 ? RGB{0.7, 0.78, 0.88} : RGB{0.45, 0.6, 0.35}, 0.7);
        cairo_fill(cr);
        // The snow line fits the slopes exactly: 0.63 of 0.9 is 70 percent of the way up, where
        // the half width has shrunk to 0.3 * s.
        cairo_move_to(cr, x - s * 0.3, y - s * 0.63);
        cairo_line_to(cr, x, y - s * 0.9);
        cairo_line_to(cr, x + s * 0.3, y - s * 0.63);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
        cairo_fill(cr);
    }
    for (int i = 0; i < 30; ++i) pine(cr, p.rnd(0, p.w), p.rnd(100, p.h), p.rnd(18, 30), RGB{0.15, 0.5, 0.3});
    if (prov == 3)
        for (int i = 0; i < 60; ++i) flake(cr, p.rnd(0, p.w), p.rnd(0, p.h), p.rnd(3, 7), 0.8);

    auto it = p.ctx.tracks.find(prov);
    // Without tracks for this province the map is landscape only, with no road and no towns.
    if (it == p.ctx.tracks.end()) return;
    const auto& segs = it->second;
    // the road: a dark border, a sand fill and a dashed middle line, along the exact points
    for (int pass = 0; pass < 3; ++pass) {
        // All segments go into one path per pass. Stroked one by one, the dark border of a segment
        // would cut across the sand of the one before it at each joint.
        for (int s = 0; s < 9 && s < (int)segs.size(); ++s) {
            const Track& t = segs[s];
            if (t.size() < 2) continue;
            cairo_move_to(cr, t[0].first, t[0].second);
            for (size_t i = 1; i < t.size(); ++i) cairo_line_to(cr, t[i].first, t[i].second);
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The border is 16 wide and the sand 11, so 2.5 pixels of dark edge remain on each side.
        if (pass == 0) {
            setRGB(cr, RGB{0.45, 0.3, 0.15});
            cairo_set_line_width(cr, 16);
        } else if (pass == 1) {
            setRGB(cr, RGB{0.93, 0.82, 0.6});
            cairo_set_line_width(cr, 11);
        } else {
            double dash[] = {8, 8};
            cairo_set_dash(cr, dash, 2, 0);
            setRGB(cr, kWhite, 0.9);
            cairo_set_line_width(cr, 2);
        }
        cairo_stroke(cr);
        // Needed after the third pass, so that the rings around the towns are not dashed.
        cairo_set_dash(cr, nullptr, 0, 0);
    }
    // Ten towns but at most nine road segments: a town stands at the first point of its segment,
    // and the tenth entry gives only its place.
    for (int j = 0; j < 10 && j < (int)segs.size(); ++j) {
        // An empty segment has no town, but j still counts it, so the ids of the others do not
        // shift.
        if (segs[j].empty()) continue;
        double x = segs[j][0].first, y = segs[j][0].second;
        cairo_arc(cr, x, y, 12, 0, 2 * kPi);
        setRGB(cr, RGB{0.85, 0.15, 0.1});
        cairo_fill_preserve(cr);
        setRGB(cr, kWhite);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Province 2 has the ids 201 to 210. A town without a name on record shows its id.
        int id = 100 * prov + j + 1;
        auto nm = p.ctx.cityNames.find(id);
        std::string name = nm != p.ctx.cityNames.end() ? nm->second : std::to_string(id);
        TextStyle st = titleStyle(22, kWhite, RGB{0.3, 0.15, 0.05});
        drawText(cr, name, x - 70, y + 30, 140, 30, st);
    }
}

void kindCity(Pic& p) {
    cairo_t* cr = p.cr;
    int id = p.e.cityId;
    std::string title = p.e.caption, text;
    auto it = p.ctx.cityTexts.find(id);
    if (it != p.ctx.cityTexts.end()) {
        // A title from the texts replaces the caption only when it is not empty, so the caption
        // serves as a fallback.
        if (!it->second.title.empty()) title = it->second.title;
        text = it->second.text;
    }
    if (text.empty()) text = title + "，东北的好地方。城市介绍稍后补上，老铁先去答题吧！";
    double band = p.h * 0.34;
    // sky and landscape, varied by the city id
    RGB skyTop = id / 100 == 3 ? RGB{0.55, 0.7, 0.95} : RGB{0.4, 0.65, 0.95};
    cairo_rectangle(cr, 0, 0, p.w, band);
    fillVertical(cr, 0, band, skyTop, RGB{0.9, 0.95, 1.0});
    cairo_arc(cr, p.w * p.rnd(0.15, 0.85), band * 0.25, 22, 0, 2 * kPi);
    setRGB(cr, RGB{1, 0.85, 0.3});
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) cloud(cr, p.rnd(0, p.w), p.rnd(20, band * 0.4), p.rnd(25, 45), 0.8);
    // Turns the id into a phase for the ridge: 101 leaves 4 and gives 1.48. The remainder keeps
    // the phase small and differs between towns of one province.
    double seed = (id % 97) * 0.37;
    hills(cr, p.w, band, band * 0.65, band * 0.1, RGB{0.45, 0.65, 0.4}, seed);
    // river
    cairo_move_to(cr, 0, band * 0.88);
    cairo_curve_to(cr, p.w * 0.3, band * 0.78, p.w * 0.6, band * 0.98, p.w, band * 0.85);
    cairo_line_to(cr, p.w, band);
    cairo_line_to(cr, 0, band);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.3, 0.6, 0.95, 0.9);
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i) {
        // The width is drawn first, since the range for x depends on it; that keeps the whole
        // building inside the picture.
        double bw = p.rnd(24, 40), x = p.rnd(0, p.w - bw);
        building(cr, x, band * 0.8, bw, p.rnd(band * 0.2, band * 0.5),
                 mix(RGB{0.35, 0.45, 0.7}, RGB{0.8, 0.4, 0.3}, p.rnd(0, 1)), p.rng);
    }
    for (int i = 0; i < 4; ++i) pine(cr, p.rnd(0, p.w), band * 0.8, p.rnd(20, 30), RGB{0.15, 0.5, 0.3});
    // paper panel with the title and the description
    cairo_rectangle(cr, 0, band, p.w, p.h - band);
    fillVertical(cr, band, p.h, RGB{0.99, 0.96, 0.88}, RGB{0.96, 0.9, 0.76});
    setRGB(cr, RGB{0.6, 0.38, 0.15});
    cairo_set_line_width(cr, 4);
    cairo_rectangle(cr, 2, 2, p.w - 4, p.h - 4);
    cairo_stroke(cr);
    // drawText returns a height that places the rule and the description below it, so the layout
    // follows the title.
    double th = drawText(cr, title, 10, band + 10, p.w - 20, 56, titleStyle(38, RGB{0.75, 0.15, 0.1}, kWhite));
    double y = band + 14 + th;
    cairo_move_to(cr, 30, y);
    cairo_line_to(cr, p.w - 30, y);
    setRGB(cr, RGB{0.75, 0.15, 0.1}, 0.5);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    TextStyle st;
    st.px = 21;
    st.color = kInk;
    st.bold = false;
    st.align = 0;
    st.vcenter = false;
    drawText(cr, text, 18, y + 10, p.w - 36, p.h - y - 24, st);
}

void kindDigit(Pic& p) {
    TextStyle st;
    st.px = p.h * 0.95;
    // White by default, where p.color would fall back to red.
    st.color = parseColor(p.e.opt("color"), RGB{1, 1, 1});
    std::string ol = p.e.opt("outline");
    if (!ol.empty()) {
        st.outline = true;
        st.outlineColor = parseColor(ol, RGB{0, 0, 0});
        st.outlineW = std::max(1.5, p.h * 0.07);
    }
    drawText(p.cr, p.e.caption, 0, 0, p.w, p.h, st);
}

// ------------------------------------------------------------ state variants

cairo_surface_t* applyVariant(cairo_surface_t* src, const std::string& variant) {
    // Takes over src: without a variant it is handed straight back, otherwise it is destroyed and
    // a new surface returned. The caller must go on with the result only.
    if (variant.empty()) return src;
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(out);
    if (variant == "pressed") {
        // pushed in: shifted down-right and darker
        cairo_translate(cr, 2, 3);
        // Moves the centre to the origin and back around the scale, so the picture shrinks to 96
        // percent about its middle and not towards a corner.
        cairo_translate(cr, w / 2.0, h / 2.0);
        cairo_scale(cr, 0.96, 0.96);
        cairo_translate(cr, -w / 2.0, -h / 2.0);
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_identity_matrix(cr);
        // ATOP tints only where the picture already has paint; with the normal operator the clear
        // corners would turn into a dark rectangle. The identity matrix before it lets the tint
        // cover the whole surface.
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 0, 0, 0, 0.32);
        cairo_paint(cr);
    } else if (variant == "selected") {
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
        cairo_set_source_rgba(cr, 1, 0.95, 0.6, 0.25);
        cairo_paint(cr);
        // Back to the normal operator, so that the gold frame can also cover pixels that are still
        // clear.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        roundRect(cr, 3, 3, w - 6, h - 7, 14);
        cairo_set_source_rgb(cr, 1, 0.8, 0.1);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    } else {  // disabled: grey
        cairo_set_source_surface(cr, src, 0, 0);
        cairo_paint(cr);
        // Cairo may still hold drawing back, so it is flushed before the pixels are touched
        // directly and told with mark_dirty afterwards.
        cairo_surface_flush(out);
        unsigned char* d = cairo_image_surface_get_data(out);
        int stride = cairo_image_surface_get_stride(out);
        for (int y = 0; y < h; ++y) {
            // Rows are stride bytes apart, which need not equal 4 * w.
            uint32_t* row = reinterpret_cast<uint32_t*>(d + y * stride);
            for (int x = 0; x < w; ++x) {
                uint32_t v = row[x];
                double a = (v >> 24) & 255, r = (v >> 16) & 255, g = (v >> 8) & 255, b = v & 255;
                double grey = 0.3 * r + 0.59 * g + 0.11 * b;
                // as opaque as the plain picture: a greyed row must not show what lies behind it
                double na = a;
                // In premultiplied colour, white is equal to alpha: opaque white becomes 216 and
                // opaque black 76. The minimum below keeps a colour from exceeding its alpha,
                // which this format does not allow.
                double ng = grey * 0.55 + a * 0.3;  // premultiplied, lighter grey
                uint32_t gi = (uint32_t)std::min(ng, na);
                row[x] = ((uint32_t)na << 24) | (gi << 16) | (gi << 8) | gi;
            }
        }
        cairo_surface_mark_dirty(out);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(src);
    return out;
}

}  // namespace

// Returns a surface the caller must destroy, or null with error set when the kind is unknown or
// cairo reports a failure.
cairo_surface_t* drawEntry(const Entry& e, const ArtContext& ctx, std::string& error) {
    // Built once, at the first call. A new kind needs its function and an entry here; most entries
    // are plain functions, and small ones are written in place.
    static const std::map<std::string, std::function<void(Pic&)>> kinds = {
        {"background", kindBackground}, {"decor", kindDecor},       {"bar", kindBar},
        {"button", kindButton},         {"icon", kindIcon},         {"panel", kindPanel},
        {"text", kindText},             {"row", kindRow},           {"star", kindStar},
        {"lock", kindLock},             {"marker", kindMarker},     {"girl", [](Pic& p) { figure(p, true); }},
        {"boy", [](Pic& p) { figure(p, false); }},                  {"arrow", kindArrow},
        {"rays", kindRays},             {"glow", kindGlow},         {"curtain", kindCurtain},
        {"mask", [](Pic& p) { cairo_set_source_rgba(p.cr, 0, 0, 0, p.e.optNum("alpha", 0.6)); cairo_paint(p.cr); }},
        {"snowflake", [](Pic& p) { flake(p.cr, p.w / 2, p.h / 2, std::min(p.w, p.h) * 0.45, 1.0); }},
        {"segment", kindSegment},       {"ring", kindRing},         {"spinner", kindSpinner},
        {"eye", kindEye},               {"firecracker", kindFirecracker}, {"burst", kindBurst},
        {"badge", kindBadge},           {"hint", kindHint},         {"wheel", kindWheel},
        {"compass", kindCompass},       {"stamp", kindStamp},       {"map", kindMap},
        {"citydisc", kindCitydisc},     {"land", kindLand},         {"switch", kindSwitch},
        {"check", kindCheck},           {"province", kindProvince}, {"city", kindCity},
        {"digit", kindDigit},            {"logo", kindLogo},         {"appicon", kindAppIcon}};
    auto it = kinds.find(e.kind);
    if (it == kinds.end()) {
        error = "no drawing for kind '" + e.kind + "'";
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, e.w, e.h);
    cairo_t* cr = cairo_create(s);
    // area=x,y,w,h: the kind draws in that part only and leaves the rest clear, for a
    // picture whose own size and place are fixed but whose edges would cover something
    // (the manifest reader has checked its four numbers)
    double ax = 0, ay = 0, aw = e.w, ah = e.h;
    // Without area= nothing is read and the whole picture stays the drawing's area.
    std::sscanf(e.opt("area").c_str(), "%lf,%lf,%lf,%lf", &ax, &ay, &aw, &ah);
    cairo_save(cr);
    cairo_rectangle(cr, ax, ay, aw, ah);
    // The clip cuts off whatever a kind draws beyond its area, and the shift makes the area's
    // corner its origin, so a kind need not know about area= at all.
    cairo_clip(cr);
    cairo_translate(cr, ax, ay);
    // Seeding by name makes a picture come out with the same random choices on each run. Kinds
    // that want another default than this red parse color= themselves.
    Pic p{cr, aw, ah, e, ctx, std::mt19937(hashName(e.name)), parseColor(e.opt("color"), RGB{0.91, 0.26, 0.12})};
    it->second(p);
    cairo_restore(cr);
    // After the restore, so labels use the whole picture's coordinates, and before the variant, so
    // they are darkened or greyed with it.
    drawLabels(cr, e);
    // A cairo context keeps its first error and ignores drawing after it, so one check here covers
    // everything above. It has to be read before the context is destroyed.
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = std::string("cairo: ") + cairo_status_to_string(st);
        cairo_surface_destroy(s);
        return nullptr;
    }
    return applyVariant(s, e.variant);
}

}  // namespace resgen
