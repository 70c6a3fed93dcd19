/*
 * Moves pictures between PNG data and 8-bit RGBA through libpng. Loading checks the signature,
 * then decode() converts the colour type and fills either a straight-alpha Image or a
 * premultiplied PixelBuffer inside a DecodeState, which is moved to the caller only on success.
 * Errors inside libpng leave by longjmp to the setjmp in decode() or savePng(), so objects with
 * destructors have to be built before that point.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"

namespace eng {

namespace {

// A cursor over borrowed bytes, which must outlive the decode. pos stays at or below size, so size
// - pos cannot wrap.
struct MemReader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* r = static_cast<MemReader*>(png_get_io_ptr(png));
    // Comparing with the bytes left avoids the overflow that pos + n could have. png_error does
    // not return, so a short buffer never reaches the copy.
    if (n > r->size - r->pos) png_error(png, "unexpected end of data");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

// libpng reports through these; longjmp leaves the reader, so keep them quiet
// and let the caller log one line with the file name.
void pngError(png_structp png, png_const_charp msg) {
    // The error pointer is the string given when the png struct was created. The text has to be
    // stored before the jump, since control does not come back here.
    auto* where = static_cast<std::string*>(png_get_error_ptr(png));
    if (where) *where = msg ? msg : "unknown error";
    png_longjmp(png, 1);
}
void pngWarning(png_structp, png_const_charp) {}

// Filled while decoding; lives in the caller's frame so a longjmp out of
// libpng leaves it in a defined state and its destructor frees it.
struct DecodeState {
    Image img;
    PixelBuffer upload;  // used instead of img when forUpload
    bool forUpload = false;
    std::vector<png_bytep> rows;
    std::string why;
};

// Decodes through libpng with either a FILE* or a memory reader.
bool decode(FILE* file, MemReader* mem, DecodeState& st) {
    std::string& why = st.why;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    if (!png) { why = "out of memory"; return false; }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        why = "out of memory";
        return false;
    }
    // Errors raised by libpng from here on return to this line with a nonzero value. png and info
    // are set before setjmp and not changed until they are destroyed, so they are still valid for
    // the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (file) png_init_io(png, file);
    else png_set_read_fn(png, mem, readFromMemory);

    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, type = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &type, nullptr, nullptr, nullptr);
    // The limit also keeps the size arithmetic in range: 16384 x 16384 x 4 is 2^30 bytes, which
    // fits even a 32-bit size_t, and both sides fit an int.
    if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "unsupported picture size");

    // Any colour type and depth becomes 8-bit RGBA.
    if (depth == 16) png_set_strip_16(png);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // A picture with neither an alpha channel nor a tRNS chunk gets an opaque fourth byte, so RGB
    // 10,20,30 becomes 10,20,30,255.
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    // The count is 1 for a plain picture and 7 for an interlaced one; it decides below whether a
    // row is final after one read.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The buffer is sized for four bytes a pixel. If the conversions gave any other row length,
    // libpng would write rows that do not match it, so this is checked before allocating.
    if (png_get_rowbytes(png, info) != size_t(w) * 4) png_error(png, "unexpected row layout");

    const size_t rowBytes = size_t(w) * 4;
    uint8_t* pixels = nullptr;
    if (st.forUpload) {
        st.upload.width = int(w);
        st.upload.height = int(h);
        st.upload.data.reset(new uint8_t[rowBytes * h]);  // every byte is written below
        pixels = st.upload.data.get();
    } else {
        st.img.width = int(w);
        st.img.height = int(h);
        st.img.rgba.resize(rowBytes * h);
        pixels = st.img.rgba.data();
    }
    if (st.forUpload && passes == 1) {
        // Row by row, premultiplied while the row is still in the cache.
        for (png_uint_32 y = 0; y < h; ++y) {
            uint8_t* row = pixels + size_t(y) * rowBytes;
            png_read_row(png, row, nullptr);
            premultiplyRow(row, w);
        }
    } else {
        // Interlaced rows are completed over several passes that build on the pixels already
        // there, so premultiplying has to wait until the whole picture is read. The row table
        // lives in st, so a longjmp does not skip its destructor.
        st.rows.resize(h);
        for (png_uint_32 y = 0; y < h; ++y) st.rows[y] = pixels + size_t(y) * rowBytes;
        png_read_image(png, st.rows.data());
        if (st.forUpload)
            for (png_uint_32 y = 0; y < h; ++y) premultiplyRow(st.rows[y], w);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool decodeFile(const std::string& path, DecodeState& st, std::string* error) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error) *error = "cannot open " + path;
        else log("png: cannot open %s", path.c_str());
        return false;
    }
    uint8_t sig[8] = {};
    bool ok = false;
    if (std::fread(sig, 1, 8, f) != 8 || png_sig_cmp(sig, 0, 8) != 0) {
        st.why = "not a PNG file";
    } else {
        // The signature check consumed eight bytes, and decode() expects to start at the beginning
        // of the file.
        std::rewind(f);
        ok = decode(f, nullptr, st);
    }
    std::fclose(f);
    if (!ok) {
        if (error) *error = "cannot read " + path + ": " + st.why;
        else log("png: cannot read %s: %s", path.c_str(), st.why.c_str());
    }
    return ok;
}

}  // namespace

// Adding 127 before dividing rounds to nearest. For colour 200 at alpha 128 that is (25600 + 127)
// / 255 = 100. Alpha 0 turns the colour to 0, and opaque pixels are skipped because they would not
// change.
void premultiplyRow(uint8_t* p, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        p[0] = uint8_t((p[0] * a + 127) / 255);
        p[1] = uint8_t((p[1] * a + 127) / 255);
        p[2] = uint8_t((p[2] * a + 127) / 255);
    }
}

PixelBuffer premultiplied(const Image& img) {
    PixelBuffer out;
    // The size test protects the copy below from an Image whose vector is shorter than its width
    // and height claim; the result is then an empty buffer.
    if (img.empty() || img.rgba.size() < size_t(img.width) * img.height * 4) return out;
    out.width = img.width;
    out.height = img.height;
    const size_t n = size_t(img.width) * img.height;
    out.data.reset(new uint8_t[n * 4]);
    std::memcpy(out.data.get(), img.rgba.data(), n * 4);
    premultiplyRow(out.data.get(), n);
    return out;
}

bool loadPngForUpload(const std::string& path, PixelBuffer& out, std::string* error) {
    DecodeState st;
    st.forUpload = true;
    // On failure out keeps its earlier contents.
    if (!decodeFile(path, st, error)) return false;
    out = std::move(st.upload);
    return true;
}

bool loadPng(const std::string& path, Image& out) {
    DecodeState st;
    if (!decodeFile(path, st, nullptr)) return false;
    out = std::move(st.img);
    return true;
}

bool loadPngFromMemory(const uint8_t* data, size_t size, Image& out) {
    // The length is tested first because the signature check reads eight bytes.
    if (!data || size < 8 || png_sig_cmp(const_cast<png_bytep>(data), 0, 8) != 0) {
        log("png: data in memory is not a PNG");
        return false;
    }
    MemReader mem{data, size, 0};
    DecodeState st;
    if (!decode(nullptr, &mem, st)) {
        log("png: cannot read data in memory: %s", st.why.c_str());
        return false;
    }
    out = std::move(st.img);
    return true;
}

bool savePng(const std::string& path, const Image& img) {
    if (img.empty() || img.rgba.size() < size_t(img.width) * img.height * 4) {
        log("png: nothing to save to %s", path.c_str());
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        log("png: cannot create %s", path.c_str());
        return false;
    }
    std::string why;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        if (png) png_destroy_write_struct(&png, nullptr);
        std::fclose(f);
        log("png: out of memory writing %s", path.c_str());
        return false;
    }
    // Built before setjmp, so a jump back does not bypass its destructor. The const_cast is needed
    // because libpng's row type is not const; writing only reads the pixels.
    std::vector<png_bytep> rows(size_t(img.height));
    for (int y = 0; y < img.height; ++y)
        rows[y] = const_cast<png_bytep>(img.rgba.data() + size_t(y) * img.width * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        log("png: cannot write %s: %s", path.c_str(), why.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(img.width), png_uint_32(img.height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio may still hold buffered bytes, so a full disk can show up only at the close; success
    // is decided here.
    bool ok = std::fclose(f) == 0;
    if (!ok) log("png: cannot finish %s", path.c_str());
    return ok;
}

}  // namespace eng
