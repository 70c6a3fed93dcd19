// The resource manifest: one line per picture, atlas frame or sound.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace resgen {

enum class EntryType { Frame, Image, City, Sound, Music };

struct Entry {
    EntryType type = EntryType::Frame;
    std::string name;      // frame name, or output path relative to the resource root
    int w = 0, h = 0;
    std::string kind;      // drawing kind, or sound kind
    std::string variant;   // "", "pressed", "disabled", "selected"
    std::map<std::string, std::vector<std::string>> opts;
    std::string caption;
    int phase = 0, phaseCount = 0;  // animation frame index (1-based) and count
    int cityId = 0;
    double seconds = 0;
    int atlas = -1;        // index into Manifest::atlases for frames
    int line = 0;

    std::string opt(const std::string& key, const std::string& def = "") const;
    double optNum(const std::string& key, double def) const;
    const std::vector<std::string>& optAll(const std::string& key) const;
};

struct Atlas {
    std::string plist;     // e.g. "ImgMap/ImgMap.plist"
    std::string texture;   // e.g. "ImgMap/ImgMap.png"
    std::vector<int> frames;  // entry indexes, in manifest order
    int copyOf = -1;
    int line = 0;
};

struct Manifest {
    std::string file;
    std::vector<Entry> entries;
    std::vector<Atlas> atlases;
};

// Parses and checks a manifest; on the first error fills `error` with
// "file:line: message" and returns false.
bool parseManifest(const std::string& path, Manifest& out, std::string& error);
bool parseManifestText(const std::string& text, const std::string& fileName, Manifest& out,
                       std::string& error);

// Frames of an atlas including those borrowed with copy-of.
std::vector<int> atlasFrames(const Manifest& m, int atlas);

// Every output file the manifest makes (plists, textures, images, sounds).
std::vector<std::string> outputPaths(const Manifest& m);

const std::vector<std::string>& drawKinds();

}  // namespace resgen
