#pragma once
// CPU-side RGBA8 pictures: decoded PNGs, rasterised text, framebuffer read-backs.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, straight (not premultiplied) alpha
    bool empty() const { return width <= 0 || height <= 0; }
};

// False (and a log line) on a missing or broken file; never throws.
bool loadPng(const std::string& path, Image& out);
bool loadPngFromMemory(const uint8_t* data, size_t size, Image& out);
bool savePng(const std::string& path, const Image& img);

}  // namespace eng
