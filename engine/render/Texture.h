#pragma once
// A GL texture. It keeps no copy of its pixels once they are uploaded: a
// texture from a file decodes the file again after the GL context was
// re-created; one made from a picture in memory (text, generated dots) is
// made again by its owner, who watches Director::graphicsGeneration().
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"

namespace eng {

class Texture : public RefCounted {
public:
    // Uploads now when a GL context is current, else keeps the pixels until
    // the first draw uploads them.
    static Ref<Texture> create(const Image& img);
    static Ref<Texture> create(PixelBuffer pixels);
    ~Texture() override;

    unsigned glId() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    size_t bytes() const { return size_t(width_) * size_t(height_) * 4; }
    const std::string& file() const { return file_; }  // empty: made from memory
    // Uploads again into a new GL name: pixels still waiting, else the file
    // decoded again; a texture from memory without them stays id 0.
    void reload();

    // The renderer's context generation this texture was uploaded in; a
    // texture of an older one is uploaded again before it is drawn.
    unsigned generation() const { return generation_; }

private:
    friend class TextureCache;
    Texture() = default;
    void upload(PixelBuffer& pixels);
    unsigned id_ = 0;
    unsigned generation_ = 0;
    int width_ = 0, height_ = 0;
    std::string file_;
    PixelBuffer pending_;  // only until the first upload
};

// Decoding of pictures the cache will be asked for soon. The desktop and
// headless hosts run it on worker threads; a build without threads uses an
// inline one. Each gives the same pixels.
class ImageLoader {
public:
    virtual ~ImageLoader() = default;
    // Starts decoding (no-op when already started).
    virtual void prefetch(const std::string& fullPath) = 0;
    // The decoded pixels, waiting for a started decode; decodes at once when
    // none was started. False when unreadable (logged).
    virtual bool take(const std::string& fullPath, PixelBuffer& out) = 0;
    // Drops a started decode nobody will take.
    virtual void forget(const std::string& fullPath) = 0;
    // Called on frames without a scene change.
    virtual void idle() {}
};
// Without threads: decodes when a picture is taken, or, with decodeWhenIdle,
// one prefetched picture in each idle frame before that (a build without
// threads that still wants its changes short, the browser's).
std::unique_ptr<ImageLoader> makeInlineImageLoader(bool decodeWhenIdle = false);
std::unique_ptr<ImageLoader> makeThreadedImageLoader(int threads);

// Textures by resource path. A texture stays while something holds it or a
// sprite frame names its file; trim() lets the others go beyond a small
// budget kept for quick revisits (the director trims at every scene change).
class TextureCache {
public:
    static TextureCache& instance();
    Ref<Texture> add(const std::string& fullPath);  // null (and one log line) when unreadable, until remove()
    // Sprite frames say which files they draw from: a named file is decoded
    // ahead (through the loader) and its texture is never trimmed.
    void holdFile(const std::string& fullPath);
    void releaseFile(const std::string& fullPath);
    // The pictures the screens that may come next will want, decoded ahead by
    // the loader without being held, from the next idle() on (so they do not
    // compete with the first frame of the screen that asks). Each call
    // replaces the last one's list: what is neither held nor asked for again
    // by then is dropped at that idle(). Its pictures start in order while their decoded pixels fit
    // the prefetch budget; one that does not fit is left to decode when drawn.
    void prefetch(const std::vector<std::string>& fullPaths);
    void setPrefetchBytes(size_t bytes) { prefetchBytes_ = bytes; }
    void idle();  // the director, on frames without a scene change
    void remove(const std::string& fullPath);
    void removeAll();
    // After a re-created GL context: every texture uploads again when next drawn.
    void reloadAll();
    // Releases textures nobody holds, the least recently held first, until
    // those left unheld take at most keepBytes.
    void trim(size_t keepBytes);
    void trim() { trim(keepBytes_); }
    void setKeepBytes(size_t bytes) { keepBytes_ = bytes; }
    void setLoader(std::unique_ptr<ImageLoader> loader);
    size_t textureBytes() const;  // of the textures the cache has
    size_t textureCount() const;
    std::vector<std::string> files() const;  // of the textures the cache has

private:
    friend class Texture;
    struct Impl;
    Impl* impl() const;
    size_t keepBytes_ = size_t(8) << 20;
    size_t prefetchBytes_ = size_t(40) << 20;
};

}  // namespace eng
