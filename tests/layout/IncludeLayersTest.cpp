// The source tree's own rules about who may include whom, read from the
// #include lines: inside game/ every include points down the layers, the
// engine knows nothing of the game, the hosts see only game/app, and no two
// parts of the game include each other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = LAOTIE_SOURCE_DIR;

struct tagInclude {
    fs::path from;     // relative to the root
    std::string text;  // as written between the quotes
};

std::vector<tagInclude> QuotedIncludes(const char* dir) {
    static const std::regex kLine(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<tagInclude> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot / dir)) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
        std::ifstream in(e.path());
        std::string line;
        std::smatch m;
        while (std::getline(in, line))
            if (std::regex_search(line, m, kLine)) out.push_back({fs::relative(e.path(), kRoot), m[1]});
    }
    return out;
}

// Layers of game/, lowest first; folders of one layer may include each other.
int GameLayer(const std::string& folder) {
    static const std::map<std::string, int> kLayers = {
        {"base", 0},  {"state", 1}, {"questions", 1}, {"round", 2}, {"map", 2},
        {"results", 2}, {"shop", 2}, {"book", 2},     {"ui", 2},    {"app", 3},
    };
    auto it = kLayers.find(folder);
    return it == kLayers.end() ? -1 : it->second;
}

std::string FirstPart(const fs::path& p) { return p.begin()->string(); }

// "game/round/PlayGame.cpp" -> "round"; includes inside game/ are written from game/.
std::string GameFolderOf(const fs::path& file) { return std::next(file.begin())->string(); }
std::string IncludedGameFolder(const std::string& text) {
    fs::path p(text);
    if (FirstPart(p) == "game") p = p.lexically_relative("game");
    return FirstPart(p);
}

}  // namespace

TEST(IncludeLayers, EveryFolderOfTheGameHasALayer) {
    for (const auto& e : fs::directory_iterator(kRoot / "game"))
        if (e.is_directory())
            EXPECT_NE(GameLayer(e.path().filename().string()), -1)
                << "game/" << e.path().filename().string() << " is in no layer";
}

TEST(IncludeLayers, GameIncludesPointDown) {
    for (const tagInclude& inc : QuotedIncludes("game")) {
        const std::string to = IncludedGameFolder(inc.text);
        EXPECT_NE(to, "platform") << inc.from << " includes the host " << inc.text;
        const int target = GameLayer(to);
        if (target < 0) continue;  // engine/ and the like
        EXPECT_LE(target, GameLayer(GameFolderOf(inc.from))) << inc.from << " includes " << inc.text << " above it";
    }
}

TEST(IncludeLayers, EngineKnowsNothingOfTheGameOrTheHosts) {
    for (const tagInclude& inc : QuotedIncludes("engine")) {
        const std::string to = FirstPart(fs::path(inc.text));
        EXPECT_TRUE(to != "game" && to != "platform" && GameLayer(to) < 0) << inc.from << " includes " << inc.text;
    }
}

TEST(IncludeLayers, HostsMeetTheGameOnlyInApp) {
    for (const tagInclude& inc : QuotedIncludes("platform")) {
        fs::path p(inc.text);
        if (FirstPart(p) != "game" && GameLayer(FirstPart(p)) < 0) continue;
        EXPECT_EQ(IncludedGameFolder(inc.text), "app") << inc.from << " includes " << inc.text;
    }
}

// A header and its source are one part (game/round/PlayGame); two parts that
// include each other are one part in two file pairs.
TEST(IncludeLayers, NoTwoPartsOfTheGameIncludeEachOther) {
    std::map<std::string, std::set<std::string>> uses;
    for (const tagInclude& inc : QuotedIncludes("game")) {
        fs::path target(inc.text);
        if (GameLayer(IncludedGameFolder(inc.text)) < 0) continue;
        if (FirstPart(target) != "game") target = fs::path("game") / target;
        const std::string from = fs::path(inc.from).replace_extension().generic_string();
        const std::string to = target.replace_extension().generic_string();
        if (from != to) uses[from].insert(to);
    }
    for (const auto& [from, tos] : uses)
        for (const std::string& to : tos)
            if (from < to && uses.count(to) && uses[to].count(from)) ADD_FAILURE() << from << " and " << to << " include each other";
}
