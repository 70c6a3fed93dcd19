/*
 * Checks the running game's status object: how time and right answers become stars, how the best
 * level per city is kept, and when the button sound plays. Levels form three rows of ten, one row
 * per province, and the calls that name no province use the one last given to SetCityInfo. Most
 * tests work on a local CGameStatus, while the sound test goes through the global settings and the
 * audio engine singleton and has to put both back.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "state/GameStatus.h"
#include "state/GlobalGameUnits.h"

namespace {

// The cases fit the lower of two ratings: up to 20, 30 and 50 seconds give 3, 2 and 1 stars, and
// 5, 4 and 3 right answers give the same. So 20 s with 4 right is min(3, 2) = 2, and 51 s gives 0
// even with 5 right.
TEST(GameStatus, StarsAtTheTimeBorders) {
    struct {
        int time, right, stars;
    } cases[] = {
        {20, 5, 3}, {21, 5, 2}, {30, 4, 2}, {31, 5, 1}, {50, 3, 1}, {51, 5, 0}, {10, 2, 0},
        {0, 5, 3},  {20, 4, 2}, {20, 3, 1}, {30, 5, 2}, {30, 3, 1}, {50, 2, 0}, {30, 2, 0},
    };
    CGameStatus st;
    for (auto& c : cases) {
        st.SetCurGameInfo(c.time, c.right);
        EXPECT_EQ(st.GetCurGameLevel(), c.stars) << c.time << " s, " << c.right << " right";
    }
    st.SetCurGameInfo(12, 4);
    EXPECT_EQ(st.GetCurGameResult(), 8);
}

TEST(GameStatus, PassLevelOnlyRises) {
    struct {
        int held, set, after;
    } cases[] = {{3, 2, 3}, {-1, 2, 2}, {-1, 0, 0}, {1, 0, 1}, {0, 3, 3}};
    for (auto& c : cases) {
        // A new object per case, since a level kept from an earlier case could not be lowered
        // again.
        CGameStatus st;
        st.SetCityInfo(2, 205);
        // City 205 is the fifth of province 2, hence index 4. The array overload fills the current
        // province's row, so SetCityInfo has to come first.
        int levels[10] = {0, 0, 0, 0, c.held, 0, 0, 0, 0, 0};
        st.SetPassLevel(levels);
        st.SetPassLevel(c.set);
        EXPECT_EQ(st.GetPassLevel(205), c.after) << c.held << " <- " << c.set;
        EXPECT_EQ(st.GetPassLevel(2, 205), c.after);
    }
}

TEST(GameStatus, RowsAreProvinceMajorAndResetKeepsThem) {
    CGameStatus st;
    int row[10] = {3, 2, 1, 0, -1, -1, -1, -1, -1, -1};
    st.SetPassLevel(3, row);
    st.SetPassLevel(1, 110, 2);
    st.SetCityInfo(3, 304);
    st.AddGameTime(40);
    st.AddGameResult(8);
    st.AddRightCount();
    st.SetCurGameInfo(40, 4);
    st.SetSuccess(true);

    st.ResetGameData();
    int type = 0, id = 0;
    st.GetCityInfo(type, id);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(id, 101);
    EXPECT_EQ(st.GetGameTime() + st.GetGameResult() + st.GetRightCount(), 0);
    EXPECT_EQ(st.GetCurGameTime() + st.GetCurRightCount(), 0);

    int out[10];
    st.GetPassLevel(3, out);
    // The -1 entries come back too, so the array overload stores a row as given instead of keeping
    // the higher value.
    EXPECT_TRUE(std::equal(out, out + 10, row));
    EXPECT_EQ(st.GetPassLevel(110), 2);  // current province is 1 again
    EXPECT_EQ(st.GetPassLevel(2, 201), 0);
}

TEST(GameStatus, ProvinceOrCityOutsideItsRangeIsIgnored) {
    CGameStatus st;
    // Filled with 2 so that a stray write of 3, the fallback answer 1 and an untouched 0 can all
    // be told apart.
    int row[10] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    st.SetPassLevel(1, row);
    st.SetPassLevel(0, row);
    st.SetPassLevel(4, 401, 3);
    st.SetPassLevel(1, 201, 3);   // a Jilin id in Liaoning
    // One past either end: 111 would be index 10, where province 2 begins if the rows lie back to
    // back, and 100 would be index -1.
    st.SetPassLevel(1, 111, 3);
    st.SetPassLevel(1, 100, 3);
    // Ids from a damaged record at the ends of int (no overflow on the way).
    st.SetPassLevel(3, INT_MIN, 3);
    st.SetPassLevel(1, INT_MAX, 3);
    EXPECT_EQ(st.GetPassLevel(3, INT_MIN), 1);
    EXPECT_EQ(st.GetPassLevel(1, INT_MAX), 1);
    for (int id = 201; id <= 210; ++id) EXPECT_EQ(st.GetPassLevel(2, id), 0);
    for (int id = 101; id <= 110; ++id) EXPECT_EQ(st.GetPassLevel(1, id), 2);
    EXPECT_EQ(st.GetPassLevel(0, 1), 1);
    EXPECT_EQ(st.GetPassLevel(4, 401), 1);
    int out[10] = {};
    st.GetPassLevel(7, out);
    // The array getter overwrites all ten zeros with the fallback 1 when the province is out of
    // range.
    for (int v : out) EXPECT_EQ(v, 1);
}

struct Played {
    std::vector<std::string> effects;
};

// The engine owns the backend, so the calls are logged in a Played shared with the test, which can
// read it without holding a pointer to the backend.
class RecordingBackend : public eng::AudioBackend {
public:
    explicit RecordingBackend(std::shared_ptr<Played> p) : m_pPlayed(std::move(p)) {}
    void preloadMusic(const std::string&) override {}
    void playMusic(const std::string&, bool) override {}
    void stopMusic() override {}
    void pauseMusic() override {}
    void resumeMusic() override {}
    void setMusicVolume(float) override {}
    void preloadEffect(const std::string&) override {}
    void playEffect(const std::string& path, bool loop) override {
        m_pPlayed->effects.push_back(path + (loop ? " loop" : ""));
    }

private:
    std::shared_ptr<Played> m_pPlayed;
};

TEST(GameStatus, ButtonSoundFollowsTheInMemorySetting) {
    auto played = std::make_shared<Played>();
    eng::AudioEngine::instance().setBackend(std::make_unique<RecordingBackend>(played));
    g_GlobalGameUnits.bSound = 0;
    CGameStatus::PlayBtnSound();
    EXPECT_TRUE(played->effects.empty());
    g_GlobalGameUnits.bSound = 1;
    g_GameStatus.PlayBtnSound();
    ASSERT_EQ(played->effects.size(), 1u);
    const std::string& path = played->effects[0];
    const std::string tail = "Sound/anniu1.ogg";
    // Keeps the subtraction below from wrapping around. Comparing the tail leaves the resource
    // directory open and also rules out looping, which would have added " loop" at the end.
    ASSERT_GE(path.size(), tail.size());
    EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
    eng::AudioEngine::instance().setBackend(nullptr);
    g_GlobalGameUnits.bSound = 0;
}

}  // namespace
