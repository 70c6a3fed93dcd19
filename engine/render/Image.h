#pragma once
// CPU-side RGBA8 pictures: decoded PNGs, rasterised text, framebuffer read-backs.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, straight (not premultiplied) alpha
    bool empty() const { return width <= 0 || height <= 0; }
};

// Pixels as the GL upload takes them: RGBA8, premultiplied alpha, rows top to
// bottom. Decoded straight into this one allocation: never zero-filled,
// never copied again before the upload.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> data;
    bool empty() const { return !data || width <= 0 || height <= 0; }
    size_t bytes() const { return empty() ? 0 : size_t(width) * size_t(height) * 4; }
};

// The premultiplication every upload uses: (c * a + 127) / 255.
void premultiplyRow(uint8_t* rgba, size_t pixels);
// A straight-alpha picture as upload pixels (one copy, premultiplied on the way).
PixelBuffer premultiplied(const Image& img);

// False (and a log line) on a missing or broken file; never throws.
bool loadPng(const std::string& path, Image& out);
bool loadPngFromMemory(const uint8_t* data, size_t size, Image& out);
// The same decoder, for upload: premultiplied rows written as they are decoded.
// With `error` given nothing is logged (worker threads): the reason goes there.
bool loadPngForUpload(const std::string& path, PixelBuffer& out, std::string* error = nullptr);
bool savePng(const std::string& path, const Image& img);

}  // namespace eng
