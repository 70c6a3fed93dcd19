#pragma once
// A round on the shared screen set-up: the question bank copied into the
// data directory, a fixed clock, a saved record (girl, two of every tool,
// music and sound on) and city 101 chosen.
#include <filesystem>
#include <string>
#include <vector>

#include "questions/DataBaseRead.h"
#include "results/ResultOfCity.h"
#include "round/PlayGame.h"
#include "round/PlayGameGuide.h"
#include "round/PlayGameStop.h"
#include "tests/support/ScreenFixture.h"

class RoundTest : public ScreenTest {
protected:
    // Opening: 1.0 s, curtain 1.5 s inside 2.5 s, then 3.0 s; the answers then ease in for 0.5 s.
    static constexpr int kOpeningFrames = 195;
    static constexpr int kEaseFrames = 16;

    void SetUp() override {
        ScreenTest::SetUp();
        std::filesystem::copy_file(std::string(LAOTIE_RES_DIR) + "/database.db", dataDir + "/database.db");
        SetHostTimeSource([] { return static_cast<time_t>(1000000); });
        for (int p = 1; p <= 3; ++p) ClearProvincePool(p);

        GlobalGameRecord.CreatePassData();
        GlobalGameRecord.CreateToolData();
        GlobalGameRecord.CreateSuccessData();
        tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
        r.bMusic = r.bSound = 1;
        r.nSex = 1;
        for (int i = 0; i < 4; ++i) r.Tools[i].nToolCount = 2;
        GlobalGameRecord.SaveRecord();
        g_GlobalGameUnits.bMusic = 1;
        g_GameStatus.SetCityInfo(1, 101);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        SetHostTimeSource(nullptr);
    }

    // The round at a city, run to the moment the answers can be pressed.
    CPlayGame* startRound(int province = 1, int city = 101) {
        g_GameStatus.SetCityInfo(province, city);
        eng::Director::instance().runWithScene(CPlayGame::scene(province, city));
        run(kOpeningFrames + kEaseFrames);
        return layer<CPlayGame>();
    }
    // Answer buttons A … D by position 1 … 4.
    static bool tapAnswer(int position) {
        static const char* const kPictures[4] = {"PlayGame_A.png", "PlayGame_B.png", "PlayGame_C.png",
                                                 "PlayGame_D.png"};
        return position >= 1 && position <= 4 && tapPicture(kPictures[position - 1]);
    }
    // Tools by index 1 … 4 (buttons 11 … 14).
    static bool tapTool(int k) {
        static const char* const kPictures[4] = {"PlayGame_Tool4.png", "PlayGame_Tool3.png", "PlayGame_Tool2.png",
                                                 "PlayGame_Tool1.png"};
        return k >= 1 && k <= 4 && tapPicture(kPictures[k - 1]);
    }
    // Runs frame by frame until the question clock shows t (false after 40 s).
    static bool runUntilLeft(const CPlayGame* g, float t) {
        for (int i = 0; i < 1200; ++i) {
            if (g->m_fTimeLeft == t) return true;
            run(1);
        }
        return false;
    }
    static int wrongOf(const CPlayGame* g) { return g->m_nRightAnswer == 1 ? 2 : 1; }
    // From a judgement to the next question's answers: 1.5 s + 3.5 s.
    static void toNextQuestion() { run(45 + 105 + 1); }

    // The time-bar segments in drawing order (fronts, backs).
    std::vector<eng::Node*> segments(const char* frame) const {
        std::vector<eng::Node*> out;
        CPlayGame* g = layer<CPlayGame>();
        if (!g) return out;
        for (auto& c : g->getChildren()) {
            auto* s = dynamic_cast<eng::Sprite*>(c.get());
            if (s && s->frameName() == frame) out.push_back(s);
        }
        return out;
    }
    // "11" … for the bar: pair n as front and back visibility, "F"/"B"/"-".
    std::string bar() const {
        std::vector<eng::Node*> f = segments("PlayGameSnow1.png"), b = segments("PlayGameSnow2.png");
        std::string s;
        for (size_t i = 0; i < f.size() && i < b.size(); ++i)
            s += f[i]->isVisible() ? (b[i]->isVisible() ? 'F' : '?') : (b[i]->isVisible() ? 'B' : '-');
        return s;
    }
    static int savedTools(int k) {
        GlobalGameRecord.LoadRecord();
        return GlobalGameRecord.m_GameRecord.Tools[k - 1].nToolCount;
    }
};
