#include "engine/render/Texture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

// Without a current context glGetString answers null (GLVND and Android
// both route GL calls to no-op stubs then), so this is a cheap probe.
bool glContextCurrent() { return glGetString(GL_VERSION) != nullptr; }

// Bytes a PNG takes decoded, from its header; 0 when it is not one.
size_t pngPixelBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return 0;
    auto be = [&](int o) { return (size_t(h[o]) << 24) | (size_t(h[o + 1]) << 16) | (size_t(h[o + 2]) << 8) | h[o + 3]; };
    return be(16) * be(20) * 4;
}

bool decodeLogged(const std::string& path, PixelBuffer& out) {
    std::string why;
    if (loadPngForUpload(path, out, &why)) return true;
    log("png: %s", why.c_str());
    return false;
}

class InlineImageLoader : public ImageLoader {
public:
    explicit InlineImageLoader(bool decodeWhenIdle) : whenIdle_(decodeWhenIdle) {}
    void prefetch(const std::string& path) override {
        if (!whenIdle_ || ready_.count(path) || std::find(queue_.begin(), queue_.end(), path) != queue_.end())
            return;
        queue_.push_back(path);
    }
    bool take(const std::string& path, PixelBuffer& out) override {
        forgetQueued(path);
        auto it = ready_.find(path);
        if (it == ready_.end()) return decodeLogged(path, out);
        out = std::move(it->second);
        ready_.erase(it);
        return !out.empty() || decodeLogged(path, out);  // a failed one says why now
    }
    void forget(const std::string& path) override {
        forgetQueued(path);
        ready_.erase(path);
    }
    // One picture a frame: a big atlas takes a good part of a frame, two would not fit.
    void idle() override {
        if (queue_.empty()) return;
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        PixelBuffer p;
        std::string why;
        loadPngForUpload(path, p, &why);
        ready_[path] = std::move(p);
    }

private:
    void forgetQueued(const std::string& path) {
        auto q = std::find(queue_.begin(), queue_.end(), path);
        if (q != queue_.end()) queue_.erase(q);
    }
    bool whenIdle_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, PixelBuffer> ready_;
};

class ThreadedImageLoader : public ImageLoader {
public:
    explicit ThreadedImageLoader(int threads) {
        for (int i = 0; i < std::max(1, threads); ++i) workers_.emplace_back([this] { work(); });
    }
    ~ThreadedImageLoader() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : workers_) t.join();
    }

    void prefetch(const std::string& path) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = jobs_.find(path); it != jobs_.end()) {
                it->second.forgotten = false;
                return;
            }
            jobs_.emplace(path, Job{});
            queue_.push_back(path);
        }
        wake_.notify_one();
    }

    bool take(const std::string& path, PixelBuffer& out) override {
        std::unique_lock<std::mutex> lock(mutex_);
        auto it = jobs_.find(path);
        if (it == jobs_.end()) {
            lock.unlock();
            return decodeLogged(path, out);
        }
        if (!it->second.started) {
            // Not picked up yet: decode here rather than wait behind others.
            queue_.erase(std::find(queue_.begin(), queue_.end(), path));
            jobs_.erase(it);
            lock.unlock();
            return decodeLogged(path, out);
        }
        it->second.forgotten = false;
        done_.wait(lock, [&] { return jobs_.at(path).finished; });
        Job job = std::move(jobs_.at(path));
        jobs_.erase(path);
        lock.unlock();
        if (!job.ok) {
            log("png: %s", job.why.c_str());
            return false;
        }
        out = std::move(job.pixels);
        return true;
    }

    void forget(const std::string& path) override {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = jobs_.find(path);
        if (it == jobs_.end()) return;
        if (!it->second.started) {
            queue_.erase(std::find(queue_.begin(), queue_.end(), path));
            jobs_.erase(it);
        } else if (it->second.finished) {
            jobs_.erase(it);
        } else {
            it->second.forgotten = true;  // the worker drops it when done
        }
    }

private:
    struct Job {
        bool started = false, finished = false, forgotten = false, ok = false;
        PixelBuffer pixels;
        std::string why;
    };

    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            std::string path = std::move(queue_.front());
            queue_.pop_front();
            jobs_.at(path).started = true;
            lock.unlock();
            PixelBuffer pixels;
            std::string why;
            bool ok = loadPngForUpload(path, pixels, &why);
            lock.lock();
            Job& job = jobs_.at(path);
            if (job.forgotten) {
                jobs_.erase(path);
                continue;
            }
            job.ok = ok;
            job.pixels = std::move(pixels);
            job.why = std::move(why);
            job.finished = true;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::string> queue_;
    std::unordered_map<std::string, Job> jobs_;
    std::vector<std::thread> workers_;
    bool quit_ = false;
};

}  // namespace

std::unique_ptr<ImageLoader> makeInlineImageLoader(bool decodeWhenIdle) {
    return std::make_unique<InlineImageLoader>(decodeWhenIdle);
}
std::unique_ptr<ImageLoader> makeThreadedImageLoader(int threads) {
    return std::make_unique<ThreadedImageLoader>(threads);
}

struct TextureCache::Impl {
    struct Entry {
        Ref<Texture> tex;  // null: unreadable, remembered
        unsigned long heldAt = 0;  // the trim() that last saw it held
    };
    std::unordered_map<std::string, Entry> byPath;
    std::unordered_map<std::string, int> holds;  // file → sprite frames naming it
    std::vector<std::string> soon;  // the last prefetch() list
    size_t started = 0;             // how many of it were looked at
    std::vector<std::string> given; // those of them handed to the loader
    std::vector<std::string> stale; // given by the list before, dropped at the next idle()
    size_t startedBytes = 0;        // their decoded pixels
    std::unique_ptr<ImageLoader> loader = makeInlineImageLoader(false);
    unsigned long trims = 0;
};

Ref<Texture> Texture::create(const Image& img) {
    if (!img.empty() && img.rgba.size() < size_t(img.width) * img.height * 4) {
        log("texture: picture %dx%d has too few pixels", img.width, img.height);
        return create(PixelBuffer{});
    }
    return create(premultiplied(img));
}

Ref<Texture> Texture::create(PixelBuffer pixels) {
    Ref<Texture> t(new Texture());
    t->width_ = pixels.empty() ? 0 : pixels.width;
    t->height_ = pixels.empty() ? 0 : pixels.height;
    t->generation_ = Renderer::instance().contextGeneration();
    t->upload(pixels);
    return t;
}

Texture::~Texture() {
    if (id_ && generation_ == Renderer::instance().contextGeneration() && glContextCurrent()) {
        Renderer::instance().flush();  // pending quads may still use this name
        GLuint id = id_;
        glDeleteTextures(1, &id);
    }
}

void Texture::reload() {
    unsigned gen = Renderer::instance().contextGeneration();
    // A name from a lost context is gone with it; deleting it could hit a
    // texture of the new one, so only names of the current context are freed.
    if (id_ && generation_ == gen && glContextCurrent()) {
        Renderer::instance().flush();
        GLuint old = id_;
        glDeleteTextures(1, &old);
    }
    id_ = 0;
    generation_ = gen;
    if (!pending_.empty()) {
        PixelBuffer p = std::move(pending_);
        upload(p);
    } else if (!file_.empty() && glContextCurrent()) {
        PixelBuffer p;
        if (TextureCache::instance().impl()->loader->take(file_, p) && p.width == width_ && p.height == height_)
            upload(p);
    }
}

void Texture::upload(PixelBuffer& pixels) {
    if (pixels.empty()) return;
    if (!glContextCurrent()) {
        pending_ = std::move(pixels);
        generation_ = 0;  // the first draw with a context uploads it
        return;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    if (!id) return;
    glBindTexture(GL_TEXTURE_2D, id);
    // NPOT pictures are fine in ES 2 with clamp-to-edge and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data.get());
    glBindTexture(GL_TEXTURE_2D, 0);
    Renderer::instance().forgetBoundTexture();
    id_ = id;
    pixels = PixelBuffer{};  // GL has its own copy now
}


TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::Impl* TextureCache::impl() const {
    // Never destroyed: textures must not outlive the GL library at exit.
    static Impl* state = new Impl;
    return state;
}

Ref<Texture> TextureCache::add(const std::string& fullPath) {
    auto& map = impl()->byPath;
    if (auto it = map.find(fullPath); it != map.end()) return it->second.tex;
    PixelBuffer pixels;
    if (!impl()->loader->take(fullPath, pixels)) {
        log("texture cache: cannot load %s", fullPath.c_str());
        // Remembered, so a broken picture is not read again on every frame.
        map.emplace(fullPath, Impl::Entry{});
        return nullptr;
    }
    Ref<Texture> tex = Texture::create(std::move(pixels));
    tex->file_ = fullPath;
    map.emplace(fullPath, Impl::Entry{tex, impl()->trims});
    return tex;
}

void TextureCache::holdFile(const std::string& fullPath) {
    if (fullPath.empty()) return;
    Impl* s = impl();
    if (++s->holds[fullPath] == 1 && !s->byPath.count(fullPath)) s->loader->prefetch(fullPath);
}

void TextureCache::releaseFile(const std::string& fullPath) {
    Impl* s = impl();
    auto it = s->holds.find(fullPath);
    if (it == s->holds.end()) return;
    if (--it->second > 0) return;
    s->holds.erase(it);
    if (!s->byPath.count(fullPath)) s->loader->forget(fullPath);
}

void TextureCache::prefetch(const std::vector<std::string>& fullPaths) {
    Impl* s = impl();
    // The last list is let go at the next idle frame, not now: the screen that
    // asks may claim some of it only while it builds and draws its first frame.
    s->stale.insert(s->stale.end(), s->given.begin(), s->given.end());
    s->soon.clear();
    s->given.clear();
    s->started = 0;
    s->startedBytes = 0;
    for (const std::string& p : fullPaths)
        if (!p.empty()) s->soon.push_back(p);
}

void TextureCache::idle() {
    Impl* s = impl();
    for (const std::string& p : s->stale)
        if (!s->holds.count(p) && !s->byPath.count(p) && std::find(s->soon.begin(), s->soon.end(), p) == s->soon.end())
            s->loader->forget(p);
    s->stale.clear();
    for (; s->started < s->soon.size(); ++s->started) {
        const std::string& p = s->soon[s->started];
        if (s->byPath.count(p) || s->holds.count(p)) continue;
        const size_t bytes = pngPixelBytes(p);
        if (!bytes || s->startedBytes + bytes > prefetchBytes_) continue;  // unreadable: its screen says why
        s->startedBytes += bytes;
        s->given.push_back(p);
        s->loader->prefetch(p);
    }
    s->loader->idle();
}

void TextureCache::remove(const std::string& fullPath) { impl()->byPath.erase(fullPath); }

void TextureCache::removeAll() { impl()->byPath.clear(); }

void TextureCache::reloadAll() {
    // Nothing is decoded now: each texture decodes again when it is next drawn
    // (Renderer sees the older generation). The held ones are started ahead.
    Impl* s = impl();
    for (auto it = s->byPath.begin(); it != s->byPath.end();) {
        Texture* t = it->second.tex.get();
        const bool held = t && (t->refCount() > 1 || s->holds.count(it->first));
        if (t && !held) {
            it = s->byPath.erase(it);
            continue;
        }
        if (t) s->loader->prefetch(it->first);
        ++it;
    }
}

void TextureCache::trim(size_t keepBytes) {
    Impl* s = impl();
    ++s->trims;
    std::vector<std::pair<unsigned long, const std::string*>> unheld;
    for (auto& [path, e] : s->byPath) {
        if (!e.tex) continue;
        if (e.tex->refCount() > 1 || s->holds.count(path)) e.heldAt = s->trims;
        else unheld.push_back({e.heldAt, &path});
    }
    // The most recently held stay, up to the budget.
    std::sort(unheld.begin(), unheld.end(), [](auto& a, auto& b) { return a.first > b.first; });
    size_t kept = 0;
    std::vector<std::string> drop;
    for (auto& [at, path] : unheld) {
        size_t b = s->byPath.at(*path).tex->bytes();
        if (kept + b <= keepBytes) kept += b;
        else drop.push_back(*path);
    }
    for (auto& p : drop) s->byPath.erase(p);
}

void TextureCache::setLoader(std::unique_ptr<ImageLoader> loader) {
    impl()->loader = loader ? std::move(loader) : makeInlineImageLoader(false);
}

size_t TextureCache::textureBytes() const {
    size_t n = 0;
    for (auto& [path, e] : impl()->byPath)
        if (e.tex) n += e.tex->bytes();
    return n;
}

std::vector<std::string> TextureCache::files() const {
    std::vector<std::string> out;
    for (auto& [path, e] : impl()->byPath)
        if (e.tex) out.push_back(path);
    std::sort(out.begin(), out.end());
    return out;
}

size_t TextureCache::textureCount() const {
    size_t n = 0;
    for (auto& [path, e] : impl()->byPath) n += e.tex ? 1 : 0;
    return n;
}

}  // namespace eng
