// Drawing helpers shared by the picture kinds.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <random>
#include <string>

namespace resgen {

constexpr double kPi = 3.14159265358979323846;

struct RGB {
    double r = 0, g = 0, b = 0;
};

RGB parseColor(const std::string& s, RGB def);
RGB mix(RGB a, RGB b, double t);
inline RGB darker(RGB c, double f) { return mix(c, RGB{0, 0, 0}, f); }
inline RGB lighter(RGB c, double f) { return mix(c, RGB{1, 1, 1}, f); }
void setRGB(cairo_t* cr, RGB c, double a = 1.0);

void roundRect(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double R, double r, int points = 5, double rot = -kPi / 2);
// Fills a shape path with a vertical gradient from `top` to `bottom`.
void fillVertical(cairo_t* cr, double y0, double y1, RGB top, RGB bottom, double a = 1.0);

struct TextStyle {
    double px = 24;
    RGB color{1, 1, 1};
    bool outline = false;
    RGB outlineColor{0, 0, 0};
    double outlineW = 3;
    bool bold = true;
    int align = 1;        // 0 left, 1 centre
    bool vcenter = true;  // centre vertically in the box, else top
};

// Writes text inside the box, wrapping and shrinking the font until it fits.
// Returns the pixel height used.
double drawText(cairo_t* cr, const std::string& text, double x, double y, double w, double h,
                const TextStyle& st);

// A white symbol (clock, coin, star, music, ...) or, for other names, the name as a glyph.
void drawSymbol(cairo_t* cr, const std::string& name, double cx, double cy, double r, RGB ink);

uint32_t hashName(const std::string& s);

}  // namespace resgen
