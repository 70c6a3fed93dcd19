// Texts and tables the pictures are drawn from: city descriptions and map roads.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace resgen {

struct CityText {
    int id = 0;
    std::string title;
    std::string text;
};

// Reads every *.txt of `dir` (blocks of "id:", "title:", "text:" lines separated
// by blank lines, '#' comments). A missing folder gives an empty map.
std::map<int, CityText> loadCityTexts(const std::string& dir, std::vector<std::string>& warnings);
void parseCityTexts(const std::string& text, std::map<int, CityText>& out);

// Road points per province (1..3), segment (0..9), in map design units.
using Track = std::vector<std::pair<int, int>>;
using Tracks = std::map<int, std::vector<Track>>;
bool loadTracks(const std::string& path, Tracks& out, std::string& error);

}  // namespace resgen
