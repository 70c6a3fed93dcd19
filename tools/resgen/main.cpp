// laotie-resgen MANIFEST CONTENT_DIR OUT_DIR [--tracks FILE] [--check]
// Draws every picture, packs the atlases and synthesises the sounds that the
// manifest lists. With --check it only reads the manifest and reports errors.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Art.h"
#include "ArtBase.h"
#include "Atlas.h"
#include "Data.h"
#include "Manifest.h"
#include "Sound.h"

namespace fs = std::filesystem;
using namespace resgen;

namespace {

// Creates the whole chain of missing folders; folders that already exist are not an error.
bool ensureParent(const fs::path& p, std::string& err) {
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    if (ec) err = "cannot create " + p.parent_path().string() + ": " + ec.message();
    return !ec;
}

// Leaves the surface alive on success and failure alike, so the caller must still destroy it.
bool writePng(cairo_surface_t* s, const fs::path& p, std::string& err) {
    if (!ensureParent(p, err)) return false;
    if (cairo_surface_write_to_png(s, p.c_str()) != CAIRO_STATUS_SUCCESS) {
        err = "cannot write " + p.string();
        return false;
    }
    return true;
}

// Calls job(i) once for each index below `count`, in no fixed order, on 1 to 16 threads; the lower
// bound matters because hardware_concurrency may return 0. It joins all threads before returning,
// so jobs may capture the caller's locals by reference. A job must not let an exception escape, as
// that would end the program.
template <typename F>
void runParallel(size_t count, F job) {
    unsigned n = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < n; ++t)
        pool.emplace_back([&]() {
            // Taking and advancing the counter is one atomic step, so no two workers get the same
            // index.
            for (size_t i; (i = next++) < count;) job(i);
        });
    for (auto& t : pool) t.join();
}

}  // namespace

// Works in two parallel passes: the first draws pictures and writes sounds, the second packs the
// kept frames into atlases. Returns 2 for wrong usage, 1 for any error and 0 on success; warnings
// don't change the result.
int main(int argc, char** argv) {
    std::vector<std::string> pos;
    std::string tracksPath;
    bool checkOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--tracks" && i + 1 < argc)
            tracksPath = argv[++i];
        else if (a == "--check")
            checkOnly = true;
        else
            pos.push_back(a);
    }
    if (pos.size() != (checkOnly ? 1u : 3u)) {
        std::fprintf(stderr, "usage: laotie-resgen MANIFEST CONTENT_DIR OUT_DIR [--tracks FILE]\n"
                             "       laotie-resgen MANIFEST --check\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    Manifest m;
    std::string err;
    if (!parseManifest(pos[0], m, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    if (checkOnly) {
        std::printf("%s: %zu resources, %zu atlases\n", pos[0].c_str(), m.entries.size(), m.atlases.size());
        return 0;
    }
    const fs::path content = pos[1], out = pos[2];
    // The default is found beside the content folder: game/content leads to
    // game/tools/resgen/tracks.txt.
    if (tracksPath.empty()) tracksPath = (content.parent_path() / "tools/resgen/tracks.txt").string();

    ArtContext ctx;
    std::vector<std::string> warnings;
    ctx.cityTexts = loadCityTexts((content / "cities").string(), warnings);
    for (const auto& w : warnings) std::fprintf(stderr, "laotie-resgen: warning: %s\n", w.c_str());
    // The tracks file is read only when some entry has kind "map", so other manifests work without
    // one.
    bool needTracks = false;
    for (const Entry& e : m.entries) {
        if (e.type == EntryType::City) ctx.cityNames[e.cityId] = e.caption;
        if (e.kind == "map") needTracks = true;
    }
    if (needTracks && !loadTracks(tracksPath, ctx.tracks, err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    // Cities without a text are counted for one summary warning, and the run goes on.
    int missingCities = 0;
    for (const auto& [id, name] : ctx.cityNames)
        if (!ctx.cityTexts.count(id)) ++missingCities;
    if (missingCities > 0)
        std::fprintf(stderr, "laotie-resgen: warning: %d city pages have no description yet\n", missingCities);

    {  // fontconfig and pango set themselves up once, before the threads start
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
        cairo_t* cr = cairo_create(s);
        TextStyle st;
        drawText(cr, "老铁", 0, 0, 8, 8, st);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }

    // One slot per manifest entry, so each job writes only its own slot and needs no lock. Entries
    // that aren't frames keep nullptr.
    std::vector<cairo_surface_t*> frames(m.entries.size(), nullptr);
    std::mutex errMutex;
    std::vector<std::string> errors;
    // Jobs on several threads add to the same list, hence the lock; the order of messages can
    // differ between runs.
    auto report = [&](const Entry& e, const std::string& msg) {
        std::lock_guard<std::mutex> lock(errMutex);
        errors.push_back(m.file + ":" + std::to_string(e.line) + ": " + e.name + ": " + msg);
    };
    runParallel(m.entries.size(), [&](size_t i) {
        const Entry& e = m.entries[i];
        std::string jerr;
        if (e.type == EntryType::Sound || e.type == EntryType::Music) {
            auto samples = e.type == EntryType::Music ? synthMusic(e.seconds) : synthEffect(e.kind);
            fs::path p = out / e.name;
            if (samples.empty())
                report(e, "no sound for kind " + e.kind);
            else if (!ensureParent(p, jerr) || !writeOgg(p.string(), samples, jerr))
                report(e, jerr);
            return;
        }
        cairo_surface_t* s = drawEntry(e, ctx, jerr);
        if (!s) {
            report(e, jerr);
            return;
        }
        // Frame surfaces must outlive this job because the atlas pass draws from them; other
        // pictures are written and destroyed right here.
        if (e.type == EntryType::Frame) {
            frames[i] = s;
            return;
        }
        if (!writePng(s, out / e.name, jerr)) report(e, jerr);
        cairo_surface_destroy(s);
    });

    // A frame that failed to draw is still nullptr in `frames`, so packing starts only when the
    // first pass had no errors. No lock is needed to look, as the workers have been joined.
    if (errors.empty()) {
        runParallel(m.atlases.size(), [&](size_t a) {
            const Atlas& atlas = m.atlases[a];
            std::vector<PackedFrame> packed;
            // The list includes frames borrowed through copy-of, so one surface can go into
            // several atlases.
            for (int idx : atlasFrames(m, (int)a)) {
                const Entry& e = m.entries[idx];
                packed.push_back(PackedFrame{e.name, frames[idx], 0, 0, e.w, e.h});
            }
            int tw = 0, th = 0;
            // Must come before the texture is created, which takes its size from tw and th.
            packFrames(packed, tw, th);
            cairo_surface_t* tex = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
            cairo_t* cr = cairo_create(tex);
            for (const auto& f : packed) {
                cairo_set_source_surface(cr, f.surface, f.x, f.y);
                // The rectangle limits painting to the frame's manifest size, so a larger surface
                // can't spill over its neighbours.
                cairo_rectangle(cr, f.x, f.y, f.w, f.h);
                cairo_fill(cr);
            }
            cairo_destroy(cr);
            std::string jerr;
            fs::path texPath = out / atlas.texture;
            bool ok = writePng(tex, texPath, jerr);
            cairo_surface_destroy(tex);
            if (ok) {
                // writePng has just created the texture's folder; no folder is made for the plist
                // itself, so it relies on that one or another that exists. The plist text gets
                // only the texture's file name, without its path.
                std::ofstream pl(out / atlas.plist, std::ios::binary);
                pl << plistText(packed, texPath.filename().string(), tw, th);
                ok = (bool)pl;
                if (!ok) jerr = "cannot write " + (out / atlas.plist).string();
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(errMutex);
                errors.push_back(m.file + ":" + std::to_string(atlas.line) + ": " + jerr);
            }
        });
    }
    // Frames are freed only here, after all atlases are done, since several may share a surface.
    // This comes before the error exit so that both outcomes release them.
    for (cairo_surface_t* s : frames)
        if (s) cairo_surface_destroy(s);

    if (!errors.empty()) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    // Whatever is neither a frame nor a sound counts as an image, city pages included.
    size_t nFrames = 0, nImages = 0, nSounds = 0;
    for (const Entry& e : m.entries) {
        if (e.type == EntryType::Frame) ++nFrames;
        else if (e.type == EntryType::Sound || e.type == EntryType::Music) ++nSounds;
        else ++nImages;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("laotie-resgen: %zu atlases (%zu frames), %zu images, %zu sounds in %.1f s\n", m.atlases.size(),
                nFrames, nImages, nSounds, secs);
    return 0;
}
