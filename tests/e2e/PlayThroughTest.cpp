// A fresh player (girl or boy) plays the whole game: three provinces, thirty
// cities, every answer right, through every city result, walk on the map,
// province result and unlock, to the game end and back to the selection.
// The shuffles are not fixed: the right answer is looked up in the bank.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ostream>
#include <string>

#include "E2eDriver.h"

using namespace e2e;

namespace {

const char* const kProvincePictures[3] = {"SelGame_liaoning.png", "SelGame_jilin.png", "SelGame_heilongjiang.png"};
const char* const kLockFrames[3] = {"SelGameLeftLock.png", "SelGameRightLock.png", "SelGameCenterLock.png"};

// One character's play. The gold after province p of a player at skill 0
// who won every round with three stars, before the time achievements: the
// rounds (10 each), the girl's bonus (half the total), the run, star and
// three-star achievements, the province cards and the gold marks 10, 100,
// 300 and 800.
struct tagCharacter {
    const char* szName;
    const char* szPicker;
    const char* szConfirm;
    int nSex;
    const char* szMapRole;
    bool bBonus;
    int nGoldAfterProvince[3];
};
const tagCharacter kCharacters[] = {
    {"Girl", "noGirl.png", "SelSexSub.png", 1, "MapGirl.png", true, {560, 1240, 1470}},
    {"Boy", "noBoy.png", "SelSexSub3.png", 2, "MapBoy.png", false, {510, 740, 1320}},
};
void PrintTo(const tagCharacter& c, std::ostream* os) { *os << c.szName; }

// Time achievements reached by `seconds` of rounds in all.
int TimeGold(int seconds) { return (seconds >= 300 ? 10 : 0) + (seconds >= 600 ? 30 : 0) + (seconds >= 1200 ? 50 : 0); }

int CountLocksDown(const Json& root, float winHeight) {
    int n = 0;
    for (const char* f : kLockFrames)
        WalkVisible(root, [&](const Json& node) {
            if (node.text("frame") == f && std::fabs(node["pos"][1].num + 0.5 * winHeight) < 1) ++n;
        });
    return n;
}

class PlayThrough : public ::testing::TestWithParam<tagCharacter> {
protected:
    void SetUp() override { ASSERT_TRUE(bank.Load(LAOTIE_RES_DIR "/database.db")); }

    // On the map of the current city, after the walk: the figure stands on the
    // one open marker; the cities before it carry three stars, the rest locks.
    void CheckMapAt(int city, bool walking) {
        const int index = city % 100;
        Json d = player.Dump();
        ASSERT_EQ(d.text("scene"), "CMapOfCity") << city;
        auto rolePos = [&](const Json& dump) {
            const Json* role = VisiblePicture(dump["root"], GetParam().szMapRole);
            return role ? std::make_pair((*role)["world"][0].num, (*role)["world"][1].num) : std::make_pair(-1e9, -1e9);
        };
        const Json* open = VisiblePicture(d["root"], "MapLevel0.png");
        ASSERT_NE(open, nullptr) << city;
        const double ox = (*open)["world"][0].num, oy = (*open)["world"][1].num;
        auto onMarker = [&](std::pair<double, double> p) { return std::hypot(p.first - ox, p.second - oy) < 1.5; };
        EXPECT_EQ(onMarker(rolePos(d)), !walking) << "city " << city << " at the map's entry";
        for (int i = 0; i < 100 && !onMarker(rolePos(d)); ++i) {
            ASSERT_TRUE(player.Ok("wait 0.2"));
            d = player.Dump();
        }
        EXPECT_TRUE(onMarker(rolePos(d))) << "the walk to city " << city << " never arrived";
        // The map is scrolled so that the player sees where the figure stands.
        EXPECT_GE(ox, 0) << city;
        EXPECT_LE(ox, d["window"][0].num) << city;
        EXPECT_EQ(CountVisiblePicture(d["root"], "MapLevel0.png"), 1) << city;
        EXPECT_EQ(CountVisiblePicture(d["root"], "MapLevel3.png"), index - 1) << city;
        EXPECT_EQ(CountVisiblePicture(d["root"], "MapLock.png"), 10 - index) << city;
    }

    void CheckCityResult(int city) {
        Json d = player.Dump();
        ASSERT_EQ(d.text("scene"), "CResultOfCity");
        const Json& root = d["root"];
        EXPECT_EQ(CountVisiblePicture(root, "ResultLevel.png"), 3) << city;
        EXPECT_NE(VisiblePicture(root, "City_" + std::to_string(city) + ".png"), nullptr) << city;
        // Ten gold: the digits 1 and 0.
        auto digit = [&](int tag) {
            const Json* n = VisibleNode(root, [&](const Json& x) { return x.number("tag", -9) == tag && x.text("type") == "Sprite"; });
            return n ? n->text("frame") : std::string();
        };
        EXPECT_EQ(digit(30), "Num0.png") << city;
        EXPECT_EQ(digit(31), "Num1.png") << city;
        // tools/screenshots.sh borrows this won round (and the won province,
        // the game end below) for the README.
        if (const char* dir = getenv("LAOTIE_SHOTS_DIR"); dir && city == 101) {
            EXPECT_TRUE(player.Ok(std::string("shot ") + dir + "/city-result-won.png"));
        }
    }

    CAnswerBank bank;
    CPlayer player;
};

TEST_P(PlayThrough, FreshPlayerWinsEveryProvinceAndReachesTheGameEnd) {
    const tagCharacter& who = GetParam();
    ASSERT_TRUE(player.running());
    ASSERT_TRUE(player.WaitScene("CIndex", 12)) << player.LastError();
    ASSERT_TRUE(player.TapPicture("btnStart.png")) << player.LastError();
    ASSERT_TRUE(player.WaitScene("CSelSex")) << player.LastError();
    ASSERT_TRUE(player.TapPicture(who.szPicker)) << player.LastError();
    ASSERT_TRUE(player.TapPicture(who.szConfirm)) << player.LastError();
    ASSERT_TRUE(player.WaitScene("CSelGameScene")) << player.LastError();
    EXPECT_EQ(player.Record().nSex, who.nSex);

    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE("province " + std::to_string(p));
        if (p > 1) {
            // The new province's page drops its three locks once.
            Json d = player.Dump();
            const float h = static_cast<float>(d["window"][1].num);
            EXPECT_EQ(CountLocksDown(d["root"], h), 0);
            int down = 0;
            for (int i = 0; i < 50 && down < 3; ++i) {
                ASSERT_TRUE(player.Ok("wait 0.2"));
                down = CountLocksDown(player.Dump()["root"], h);
            }
            EXPECT_EQ(down, 3) << "the unlock animation did not run";
            const tagGameRecordData r = player.Record();
            EXPECT_EQ(r.Provinces[p - 1].bUnlocked, 1);
            EXPECT_EQ(r.Provinces[p - 1].bUnlockShown, 1);
        }
        ASSERT_TRUE(player.TapPicture(kProvincePictures[p - 1])) << player.LastError();
        ASSERT_TRUE(player.WaitScene("CMapOfCity")) << player.LastError();

        for (int c = 1; c <= 10; ++c) {
            const int city = 100 * p + c;
            SCOPED_TRACE("city " + std::to_string(city));
            ASSERT_NO_FATAL_FAILURE(CheckMapAt(city, c > 1));
            ASSERT_TRUE(player.PlayCityFromMap(bank)) << player.LastError();
            ASSERT_NO_FATAL_FAILURE(CheckCityResult(city));
            ASSERT_TRUE(player.TapPicture("BtnContinue.png")) << player.LastError();
            ASSERT_TRUE(player.WaitScene(c < 10 ? "CMapOfCity" : "CResultOfProvice")) << player.LastError();
            player.Log();
        }

        Json d = player.Dump();
        EXPECT_NE(VisiblePicture(d["root"], "ImgSuccess.png"), nullptr);
        EXPECT_EQ(VisiblePicture(d["root"], "BackPlus.png") != nullptr, who.bBonus) << "the girl's bonus";
        EXPECT_NE(VisiblePicture(d["root"], "Provice_" + std::to_string(p) + ".png"), nullptr);
        if (const char* dir = getenv("LAOTIE_SHOTS_DIR"); dir && p == 1) {
            EXPECT_TRUE(player.Ok(std::string("shot ") + dir + "/province-result-won.png"));
        }
        tagGameRecordData r = player.Record();
        for (int c = 0; c < 10; ++c) EXPECT_EQ(r.Provinces[p - 1].Cities[c].nLevel, 3) << "city " << 100 * p + c + 1;
        EXPECT_EQ(r.Success[5].bDone, 0);
        EXPECT_EQ(r.nGold, who.nGoldAfterProvince[p - 1] + TimeGold(r.Success[5].nCount))
            << "round seconds so far " << r.Success[5].nCount;

        ASSERT_TRUE(player.TapPicture("continue1.png")) << player.LastError();
        ASSERT_TRUE(player.WaitScene(p < 3 ? "CSelGameScene" : "CGameEnd")) << player.LastError();
        r = player.Record();
        EXPECT_EQ(r.Provinces[p - 1].bPassed, 1);
        if (p < 3) {
            EXPECT_EQ(r.Provinces[p].bUnlocked, 1);
        }
    }

    // The game end at rest: the card risen, the runners running.
    if (const char* dir = getenv("LAOTIE_SHOTS_DIR")) {
        EXPECT_TRUE(player.Ok("wait 21"));
        EXPECT_TRUE(player.Ok(std::string("shot ") + dir + "/game-end.png"));
    }
    ASSERT_TRUE(player.TapPicture("ImgGameEndBtnCon1.png")) << player.LastError();
    ASSERT_TRUE(player.WaitScene("CSelGameScene")) << player.LastError();

    const tagGameRecordData r = player.Record();
    const int seconds = r.Success[5].nCount;
    EXPECT_EQ(r.nGold, who.nGoldAfterProvince[2] + TimeGold(seconds));
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(r.Provinces[p].bPassed, 1) << p + 1;
        EXPECT_EQ(r.Provinces[p].bUnlocked, 1) << p + 1;
        for (int c = 0; c < 10; ++c) EXPECT_EQ(r.Provinces[p].Cities[c].nLevel, 3);
    }
    // Won: the runs 1, 3, 5, a three-star round, 5/10/15 three-star rounds,
    // the three provinces, the four gold marks and the three full results.
    for (int s : {0, 1, 2, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) EXPECT_EQ(r.Success[s].bDone, 1) << "slot " << s;
    for (int s : {6, 7}) EXPECT_EQ(r.Success[s].bDone, 0) << "slot " << s;
    EXPECT_EQ(r.Success[19].nCount, 100);
    EXPECT_EQ(r.Success[19].nCount2, 100);
    EXPECT_EQ(r.Success[19].nCount3, 100);
    EXPECT_EQ(r.Success[11].nCount, 15);

    player.Log();
    EXPECT_TRUE(player.Problems().empty()) << player.Problems().front();
    EXPECT_EQ(player.Finish(), 0);
}

INSTANTIATE_TEST_SUITE_P(Characters, PlayThrough, ::testing::ValuesIn(kCharacters),
                         [](const ::testing::TestParamInfo<tagCharacter>& info) { return std::string(info.param.szName); });

}  // namespace
