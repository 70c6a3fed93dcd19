/*
 * Turns the manifest text into atlases and entries, or into one error message with file and line.
 * Each line is split into tokens, its first word picks a branch, and the small lambdas read the
 * drawing options and refuse names used twice. Atlases and entries point at each other by index,
 * so both vectors only ever grow while parsing. The open atlas is the one piece of state carried
 * from line to line. The last two functions read a finished manifest.
 */
#include "Manifest.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

namespace resgen {

namespace {

// The option keys a manifest line may use. "copy-of" is listed too but is refused on drawings,
// since it belongs to atlas lines.
const std::set<std::string> kKeys = {
    "color", "outline", "theme", "symbol", "text", "window", "label", "stars", "part", "pose",
    "dir", "province", "size", "on", "checked", "alpha", "badge", "eyes", "copy-of", "textbox",
    "texttop", "band", "plate", "figure", "subtitle", "cord", "knot", "area"};

const std::set<std::string> kSounds = {"right", "lose", "time", "pass", "unpass", "whoosh", "click"};

struct Token {
    std::string key;    // empty for a bare word or a bare quoted caption
    std::string value;
    // Set when any part of the word was in quotes, so an empty "" still counts as a caption.
    bool quoted = false;
};

// The size test comes first because the subtraction would wrap around for a string shorter than
// the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Splits a line into words. A word may be key=value; "..." keeps spaces and
// knows \n, \" and \\.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& err) {
    size_t i = 0, n = line.size();
    auto space = [&](size_t k) { return line[k] == ' ' || line[k] == '\t' || line[k] == '\r'; };
    while (i < n) {
        while (i < n && space(i)) ++i;
        if (i >= n) break;
        Token t;
        // Looks ahead over letters and dashes; they become a key only if '=' follows at once. So
        // color=#ff0000 has the key "color", while button-pressed stays a bare word.
        size_t k = i;
        while (k < n && (std::isalpha((unsigned char)line[k]) || line[k] == '-')) ++k;
        if (k > i && k < n && line[k] == '=') {
            t.key = line.substr(i, k - i);
            i = k + 1;
        }
        // A word ends at the first space outside quotes, and quoted and bare parts are joined:
        // text="a b"c gives the value "a bc".
        while (i < n && !space(i)) {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    char c = line[i++];
                    if (c == '"') { closed = true; break; }
                    if (c == '\\' && i < n) {
                        char e = line[i++];
                        // Only \n is translated; any other escaped character stands for itself,
                        // which covers \" and \\.
                        t.value += e == 'n' ? '\n' : e;
                    } else {
                        t.value += c;
                    }
                }
                // Quotes cannot span lines, since only one line is passed in.
                if (!closed) { err = "unterminated quote"; return false; }
                t.quoted = true;
            } else {
                t.value += line[i++];
            }
        }
        out.push_back(t);
    }
    return true;
}

// Takes sizes like "120x80", each side from 1 to 4096. w and h may already be changed when it
// returns false.
bool parseSize(const std::string& s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        w = std::stoi(s.substr(0, x), &a);
        h = std::stoi(s.substr(x + 1), &b);
        // stoi stops quietly at the first character it cannot use, so the count it read is
        // compared with the length. "120x80px" reads 2 of the 4 characters after the x and is
        // refused.
        if (a != x || b != s.size() - x - 1) return false;
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0 && w <= 4096 && h <= 4096;
}

}  // namespace

// When an option is repeated the last value wins; optAll gives all of them in the order written.
std::string Entry::opt(const std::string& key, const std::string& def) const {
    auto it = opts.find(key);
    return it == opts.end() || it->second.empty() ? def : it->second.back();
}

// Text that does not start with a number, or one out of range, falls back to `def` without an
// error.
double Entry::optNum(const std::string& key, double def) const {
    auto it = opts.find(key);
    if (it == opts.end() || it->second.empty()) return def;
    try {
        return std::stod(it->second.back());
    } catch (...) {
        return def;
    }
}

const std::vector<std::string>& Entry::optAll(const std::string& key) const {
    // A static empty list, so a reference can be returned even when the option is absent.
    static const std::vector<std::string> none;
    auto it = opts.find(key);
    return it == opts.end() ? none : it->second;
}

// The kinds allowed on frame, anim and image lines. None may contain a dash, because the text
// after the first dash is read as the variant. The kinds "digit" and "city" are set by their own
// line types and so are not listed here.
const std::vector<std::string>& drawKinds() {
    static const std::vector<std::string> kinds = {
        "background", "bar", "button", "icon", "panel", "text", "row", "star", "lock", "marker",
        "girl", "boy", "arrow", "rays", "glow", "curtain", "mask", "snowflake", "segment", "ring",
        "spinner", "eye", "firecracker", "burst", "badge", "hint", "wheel", "compass", "stamp",
        "map", "citydisc", "land", "decor", "switch", "check", "province", "logo", "appicon"};
    return kinds;
}

bool parseManifest(const std::string& path, Manifest& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ":0: cannot open the manifest";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseManifestText(ss.str(), path, out, error);
}

bool parseManifestText(const std::string& text, const std::string& fileName, Manifest& out,
                       std::string& error) {
    // Clears whatever `out` held. After a failure it keeps the part read so far, so use it only
    // when the result is true.
    out = Manifest{};
    out.file = fileName;
    const auto& kinds = drawKinds();
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Index of the atlas that takes the next frames, or -1 for none. An "end" line closes it, and
    // so does an image, city, sound or music line.
    int curAtlas = -1;
    // Both sets cover the whole manifest, so a frame name may not come back even in another atlas.
    std::set<std::string> frameNames, paths;

    // Returns false so a caller can report and leave in one statement. It reads lineNo at the time
    // of the call.
    auto fail = [&](const std::string& msg) {
        error = fileName + ":" + std::to_string(lineNo) + ": " + msg;
        return false;
    };
    auto claimPath = [&](const std::string& p) {
        // Output paths must be relative, and ".." is refused anywhere in them, even inside a name
        // like "a..png".
        if (p.empty() || p[0] == '/' || p.find("..") != std::string::npos) return fail("bad path '" + p + "'");
        if (!paths.insert(p).second) return fail("'" + p + "' is made twice");
        return true;
    };
    auto claimFrame = [&](const std::string& name) {
        if (!endsWith(name, ".png")) return fail("frame name '" + name + "' must end in .png");
        if (!frameNames.insert(name).second) return fail("frame '" + name + "' is named twice");
        return true;
    };
    // kind[-variant] and the options and caption after it
    auto readDrawing = [&](Entry& e, const std::vector<Token>& toks, size_t from) {
        const std::string& k = toks[from].value;
        // "button-pressed" gives the kind "button" and the variant "pressed". Without a dash,
        // substr takes the whole word and the variant stays empty.
        size_t dash = k.find('-');
        e.kind = k.substr(0, dash);
        if (dash != std::string::npos) e.variant = k.substr(dash + 1);
        if (std::find(kinds.begin(), kinds.end(), e.kind) == kinds.end())
            return fail("unknown kind '" + e.kind + "'");
        if (!e.variant.empty() && e.variant != "pressed" && e.variant != "disabled" && e.variant != "selected")
            return fail("unknown variant '" + e.variant + "'");
        // A separate flag, because an empty caption is allowed and would look like none; a second
        // caption is then still refused.
        bool haveCaption = false;
        for (size_t i = from + 1; i < toks.size(); ++i) {
            const Token& t = toks[i];
            if (!t.key.empty()) {
                if (!kKeys.count(t.key) || t.key == "copy-of") return fail("unknown key '" + t.key + "'");
                double ax, ay, aw, ah;
                // Catches anything after the fourth number: "1,2,3,4" converts four items, but
                // "1,2,3,4x" converts five and is refused. x and y may be negative.
                char rest;
                if (t.key == "area" && (std::sscanf(t.value.c_str(), "%lf,%lf,%lf,%lf%c", &ax, &ay, &aw, &ah, &rest) != 4 ||
                                        aw <= 0 || ah <= 0))
                    return fail("area= wants x,y,w,h with a width and height, not '" + t.value + "'");
                // Values are collected, not replaced, so a key may be given several times.
                e.opts[t.key].push_back(t.value);
            } else if (t.quoted && !haveCaption) {
                e.caption = t.value;
                haveCaption = true;
            } else {
                return fail("unexpected '" + t.value + "'");
            }
        }
        return true;
    };

    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // '#' starts a comment only as the first character of a line, so colour values further
        // along are kept.
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<Token> toks;
        std::string terr;
        if (!tokenize(line, toks, terr)) return fail(terr);
        if (toks.empty()) continue;
        const std::string& dir = toks[0].value;
        auto need = [&](size_t n) { return toks.size() >= n; };

        if (dir == "atlas") {
            if (!need(2)) return fail("atlas needs a path");
            Atlas a;
            a.plist = toks[1].value;
            a.line = lineNo;
            if (!endsWith(a.plist, ".plist")) return fail("atlas path must end in .plist");
            // Six is the length of ".plist", so "ui/main.plist" gets the texture "ui/main.png".
            a.texture = a.plist.substr(0, a.plist.size() - 6) + ".png";
            for (size_t i = 2; i < toks.size(); ++i) {
                if (toks[i].key != "copy-of") return fail("unexpected '" + toks[i].value + "'");
                // Only atlases already stored are searched, so a copy points backwards and never
                // at itself. atlasFrames relies on this to finish.
                for (size_t j = 0; j < out.atlases.size(); ++j)
                    if (out.atlases[j].plist == toks[i].value) a.copyOf = (int)j;
                if (a.copyOf < 0) return fail("copy-of names no earlier atlas: " + toks[i].value);
            }
            // A copy shares frames but still writes its own two files, so both paths are claimed.
            if (!claimPath(a.plist) || !claimPath(a.texture)) return false;
            out.atlases.push_back(a);
            curAtlas = (int)out.atlases.size() - 1;
        } else if (dir == "end") {
            curAtlas = -1;
        } else if (dir == "frame" || dir == "anim") {
            if (curAtlas < 0) return fail(dir + " outside an atlas");
            if (out.atlases[curAtlas].copyOf >= 0) return fail("a copy-of atlas takes no frames of its own");
            bool anim = dir == "anim";
            // Position of the kind word: "frame name size kind" has it at 3, and "anim name range
            // size kind" at 4. The size is always the word before it.
            size_t k = anim ? 4 : 3;
            if (!need(k + 1)) return fail(dir + " needs a name, " + (anim ? "a range, " : "") + "a size and a kind");
            int first = 1, last = 1;
            if (anim) {
                const std::string& r = toks[2].value;
                size_t d = r.find('-');
                try {
                    // Sends a missing dash to the same handler as numbers that stoi refuses.
                    if (d == std::string::npos) throw 0;
                    first = std::stoi(r.substr(0, d));
                    last = std::stoi(r.substr(d + 1));
                } catch (...) {
                    return fail("bad range '" + r + "'");
                }
                // A range holds at most 100 frames, and both ends are included.
                if (first < 0 || last < first || last - first > 99) return fail("bad range '" + r + "'");
                if (toks[1].value.find("%d") == std::string::npos) return fail("anim pattern needs %d");
            }
            Entry base;
            base.type = EntryType::Frame;
            base.line = lineNo;
            base.atlas = curAtlas;
            if (!parseSize(toks[k - 1].value, base.w, base.h)) return fail("bad size '" + toks[k - 1].value + "'");
            if (!readDrawing(base, toks, k)) return false;
            // A plain frame runs once, from 1 to 1. An anim makes one entry per number, all with
            // the same size and options.
            for (int i = first; i <= last; ++i) {
                Entry e = base;
                e.name = toks[1].value;
                if (anim) {
                    e.name.replace(e.name.find("%d"), 2, std::to_string(i));
                    // Phases count from 1 whatever the range starts with: "spark%d.png" with 3-5
                    // gives spark3, spark4 and spark5 as phases 1, 2 and 3 of 3.
                    e.phase = i - first + 1;
                    e.phaseCount = last - first + 1;
                }
                if (!claimFrame(e.name)) return false;
                // The index is taken before the push, so it is that of the entry added on the next
                // line.
                out.atlases[curAtlas].frames.push_back((int)out.entries.size());
                out.entries.push_back(e);
            }
        } else if (dir == "digits") {
            if (curAtlas < 0) return fail("digits outside an atlas");
            if (!need(3)) return fail("digits needs a prefix and a size");
            Entry base;
            base.type = EntryType::Frame;
            base.kind = "digit";
            base.line = lineNo;
            base.atlas = curAtlas;
            if (!parseSize(toks[2].value, base.w, base.h)) return fail("bad size '" + toks[2].value + "'");
            for (size_t i = 3; i < toks.size(); ++i) {
                // Digit frames do not pass through readDrawing, so their options are checked here
                // and only these two are taken.
                if (toks[i].key != "color" && toks[i].key != "outline") return fail("unexpected '" + toks[i].value + "'");
                base.opts[toks[i].key].push_back(toks[i].value);
            }
            // The prefix "num_" gives num_0.png to num_9.png and num_-.png, each with its glyph as
            // the caption.
            const char* glyphs[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-"};
            for (const char* g : glyphs) {
                Entry e = base;
                e.name = toks[1].value + g + ".png";
                e.caption = g;
                if (!claimFrame(e.name)) return false;
                out.atlases[curAtlas].frames.push_back((int)out.entries.size());
                out.entries.push_back(e);
            }
        } else if (dir == "image") {
            curAtlas = -1;
            if (!need(4)) return fail("image needs a path, a size and a kind");
            Entry e;
            e.type = EntryType::Image;
            e.name = toks[1].value;
            e.line = lineNo;
            if (!endsWith(e.name, ".png")) return fail("image path must end in .png");
            if (!parseSize(toks[2].value, e.w, e.h)) return fail("bad size '" + toks[2].value + "'");
            if (!readDrawing(e, toks, 3) || !claimPath(e.name)) return false;
            out.entries.push_back(e);
        } else if (dir == "city") {
            curAtlas = -1;
            // The name must be quoted, which also lets it hold spaces.
            if (toks.size() != 5 || !toks[4].quoted) return fail("city needs an id, a path, a size and a \"name\"");
            Entry e;
            e.type = EntryType::City;
            e.kind = "city";
            e.line = lineNo;
            try {
                e.cityId = std::stoi(toks[1].value);
            } catch (...) {
                return fail("bad city id '" + toks[1].value + "'");
            }
            e.name = toks[2].value;
            if (!endsWith(e.name, ".png")) return fail("city picture must end in .png");
            if (!parseSize(toks[3].value, e.w, e.h)) return fail("bad size '" + toks[3].value + "'");
            e.caption = toks[4].value;
            // Compares the numbers, not the text, so "7" and "07" count as the same city.
            for (const Entry& o : out.entries)
                if (o.type == EntryType::City && o.cityId == e.cityId) return fail("city " + toks[1].value + " twice");
            if (!claimPath(e.name)) return false;
            out.entries.push_back(e);
        } else if (dir == "sound" || dir == "music") {
            curAtlas = -1;
            if (toks.size() != 3) return fail(dir + " needs a path and " + (dir == "sound" ? "a kind" : "seconds"));
            Entry e;
            e.type = dir == "sound" ? EntryType::Sound : EntryType::Music;
            e.name = toks[1].value;
            e.line = lineNo;
            if (!endsWith(e.name, ".ogg")) return fail("sound path must end in .ogg");
            if (e.type == EntryType::Sound) {
                e.kind = toks[2].value;
                if (!kSounds.count(e.kind)) return fail("unknown sound kind '" + e.kind + "'");
            } else {
                e.kind = "music";
                try {
                    e.seconds = std::stod(toks[2].value);
                } catch (...) {
                    return fail("bad length '" + toks[2].value + "'");
                }
                // Both limits are allowed.
                if (e.seconds < 4 || e.seconds > 120) return fail("music length must be 4 to 120 s");
            }
            if (!claimPath(e.name)) return false;
            out.entries.push_back(e);
        } else {
            return fail("unknown line '" + dir + "'");
        }
    }
    // Can only be checked at the end, since the frames follow their atlas line. The address
    // difference gives the atlas's index.
    for (const Atlas& a : out.atlases)
        if (atlasFrames(out, (int)(&a - &out.atlases[0])).empty()) {
            // Points the message back at the atlas line instead of the end of the text.
            lineNo = a.line;
            return fail("atlas " + a.plist + " has no frames");
        }
    return true;
}

// Follows copy-of links to the atlas that owns the frames, also through a copy of a copy. `atlas`
// must be a valid index.
std::vector<int> atlasFrames(const Manifest& m, int atlas) {
    const Atlas& a = m.atlases[atlas];
    return a.copyOf >= 0 ? atlasFrames(m, a.copyOf) : a.frames;
}

// Lists atlas files first, then the other outputs in manifest order. Frames are left out because
// they end up inside a texture. No path appears twice, as parsing has claimed each one.
std::vector<std::string> outputPaths(const Manifest& m) {
    std::vector<std::string> out;
    for (const Atlas& a : m.atlases) {
        out.push_back(a.plist);
        out.push_back(a.texture);
    }
    for (const Entry& e : m.entries)
        if (e.type != EntryType::Frame) out.push_back(e.name);
    return out;
}

}  // namespace resgen
