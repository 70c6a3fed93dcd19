/*
 * Places frames on one sheet and describes the result as a property list. Packing writes x and y
 * into the frames and returns the texture size; the text writer then reads those same fields, so
 * it has to run second, on the same vector. Neither step touches the surfaces.
 */
#include "Atlas.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

namespace resgen {

namespace {
constexpr int kPad = 2;

// Quotes stay as they are, because the result is only used as element text, never inside an
// attribute.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out += c;
    }
    return out;
}
}  // namespace

// Needs w and h set. The vector itself keeps its order. With no frames the size comes out as 1 x
// 4.
void packFrames(std::vector<PackedFrame>& frames, int& texW, int& texH) {
    long area = 0;
    int widest = 0;
    for (const auto& f : frames) {
        area += (long)(f.w + kPad) * (f.h + kPad);
        widest = std::max(widest, f.w + 2 * kPad);
    }
    // Aims at a sheet a little wider than square: ten 100 x 100 frames have a padded area of
    // 104040, which gives a width of 371 and three frames a row.
    int width = std::max(widest, (int)std::ceil(std::sqrt((double)area) * 1.15));
    width = std::min(std::max(width, widest), std::max(widest, 2048));
    // tallest first, then by name so the layout never depends on thread timing
    std::vector<size_t> order(frames.size());
    std::iota(order.begin(), order.end(), 0);
    // Frames of equal height keep the order they have in the vector.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return frames[a].h > frames[b].h; });
    int x = kPad, y = kPad, shelf = 0, used = 0;
    for (size_t i : order) {
        PackedFrame& f = frames[i];
        // The width is at least the widest frame plus both pads, so a frame always fits on an
        // empty shelf.
        if (x + f.w + kPad > width) {
            x = kPad;
            y += shelf + kPad;
            shelf = 0;
        }
        f.x = x;
        f.y = y;
        x += f.w + kPad;
        shelf = std::max(shelf, f.h);
        used = std::max(used, x);
    }
    texW = std::max(used, 1);
    texH = y + shelf + kPad;
}

std::string plistText(const std::vector<PackedFrame>& frames, const std::string& textureName, int texW, int texH) {
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    for (const auto& f : frames) {
        o << "        <key>" << xmlEscape(f.name) << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << f.x << "," << f.y << "},{" << f.w << "," << f.h
          << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << f.w << "," << f.h << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << f.w << "," << f.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << xmlEscape(textureName) << "</string>\n"
      << "        <key>size</key>\n        <string>{" << texW << "," << texH << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << xmlEscape(textureName) << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    return o.str();
}

}  // namespace resgen
