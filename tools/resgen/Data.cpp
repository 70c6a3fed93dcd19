/*
 * Reads the city descriptions and the road table. City files are read leniently: each .txt goes
 * through the block parser into one shared map, unknown lines are skipped and a missing folder is
 * only a warning. The road table is strict and stops at the first bad line with its path and
 * number.
 */
#include "Data.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace resgen {

namespace {

// Dropping '\r' makes an empty line in a file with Windows line ends count as blank, which ends a
// block.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

}  // namespace

void parseCityTexts(const std::string& text, std::map<int, CityText>& out) {
    std::istringstream in(text);
    std::string line;
    CityText cur;
    std::string* lastField = nullptr;
    // Stores the block only if its id is above zero; a later block with the same id replaces the
    // earlier one.
    auto flush = [&]() {
        if (cur.id > 0) out[cur.id] = cur;
        cur = CityText{};
        lastField = nullptr;
    };
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty()) {
            flush();
            continue;
        }
        if (t[0] == '#') continue;
        // Splits at the first colon only, so "text: a: b" keeps "a: b". A wrapped line with a
        // colon of its own has an unknown key and is added whole.
        size_t colon = t.find(':');
        std::string key = colon == std::string::npos ? "" : trim(t.substr(0, colon));
        std::string value = colon == std::string::npos ? "" : trim(t.substr(colon + 1));
        if (key == "id") {
            if (cur.id > 0) flush();
            try {
                cur.id = std::stoi(value);
            } catch (...) {
                cur.id = 0;
            }
        } else if (key == "title") {
            cur.title = value;
            lastField = &cur.title;
        } else if (key == "text") {
            cur.text = value;
            lastField = &cur.text;
        } else if (lastField == &cur.text) {
            // a wrapped description goes on until the blank line
            cur.text += t;
        }
    }
    // The last block may have no blank line after it.
    flush();
}

std::map<int, CityText> loadCityTexts(const std::string& dir, std::vector<std::string>& warnings) {
    std::map<int, CityText> out;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        warnings.push_back("no city texts in " + dir);
        return out;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& f : std::filesystem::directory_iterator(dir, ec))
        if (f.path().extension() == ".txt") files.push_back(f.path());
    // Folder order is unspecified; sorting fixes which file wins when two give the same id.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        parseCityTexts(ss.str(), out);
    }
    return out;
}

// Rows are stored as they are read, so after a failure `out` still holds the earlier ones.
bool loadTracks(const std::string& path, Tracks& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ":0: cannot open the road table";
        return false;
    }
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string t = trim(line);
        if (t.empty() || t[0] == '#') continue;
        // A row like "2 0 10,20 30,40" gives province 2, segment 0, two points.
        std::istringstream ls(t);
        int p = 0, s = -1;
        ls >> p >> s;
        if (!ls || p < 1 || p > 3 || s < 0 || s > 9) {
            error = path + ":" + std::to_string(lineNo) + ": bad province or segment";
            return false;
        }
        Track pts;
        std::string pt;
        while (ls >> pt) {
            int x = 0, y = 0;
            if (std::sscanf(pt.c_str(), "%d,%d", &x, &y) != 2) {
                error = path + ":" + std::to_string(lineNo) + ": bad point '" + pt + "'";
                return false;
            }
            pts.emplace_back(x, y);
        }
        auto& segs = out[p];
        // Segments that are never listed stay as empty tracks.
        if (segs.size() < 10) segs.resize(10);
        segs[s] = pts;
    }
    return true;
}

}  // namespace resgen
