// Packs frames into one texture and writes the sprite-sheet property list.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

namespace resgen {

struct PackedFrame {
    std::string name;
    cairo_surface_t* surface = nullptr;  // not owned
    int x = 0, y = 0, w = 0, h = 0;
};

// Shelf packing with 2 px padding; returns the texture size.
void packFrames(std::vector<PackedFrame>& frames, int& texW, int& texH);

// XML property list in the packers' format 2; `textureName` is relative to the plist.
std::string plistText(const std::vector<PackedFrame>& frames, const std::string& textureName, int texW, int texH);

}  // namespace resgen
