// Resident memory of the headless program over three whole games in a row
// (a fresh player wins all thirty cities, the record is cleaned in the
// settings, and again), beside the same program resting on the title. The
// figures are counters in MB: rss1-3 after each game, peak the high-water mark.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "E2eDriver.h"

namespace {

// VmHWM (peak) or VmRSS (now) of a process, in MB.
double statusMb(int pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(std::string(key).size() + 1)) / 1024.0;
    return 0;
}

const char* const kProvinces[3] = {"SelGame_liaoning.png", "SelGame_jilin.png", "SelGame_heilongjiang.png"};

bool playGame(e2e::CPlayer& p, const e2e::CAnswerBank& bank, std::string& why) {
    auto fail = [&](const std::string& what) {
        why = what + ": " + p.LastError() + " (" + p.Scene() + ")";
        return false;
    };
    if (!p.WaitScene("CIndex", 12) || !p.TapPicture("btnStart.png")) return fail("title");
    if (!p.WaitScene("CSelSex") || !p.TapPicture("noGirl.png") || !p.TapPicture("SelSexSub.png")) return fail("character");
    if (!p.WaitScene("CSelGameScene")) return fail("selection");
    for (int prov = 0; prov < 3; ++prov) {
        if (prov > 0 && !p.Ok("wait 6")) return fail("unlock");
        if (!p.TapPicture(kProvinces[prov]) || !p.WaitScene("CMapOfCity")) return fail("province");
        for (int c = 1; c <= 10; ++c) {
            if (!p.Ok("wait 4")) return fail("walk");
            if (!p.PlayCityFromMap(bank)) return fail("city");
            if (!p.TapPicture("BtnContinue.png") || !p.WaitScene(c < 10 ? "CMapOfCity" : "CResultOfProvice"))
                return fail("city result");
            p.Log();
        }
        if (!p.TapPicture("continue1.png") || !p.WaitScene(prov < 2 ? "CSelGameScene" : "CGameEnd"))
            return fail("province result");
    }
    if (!p.TapPicture("ImgGameEndBtnCon1.png") || !p.WaitScene("CSelGameScene")) return fail("game end");
    // Back to the title, clean the record in the settings, back to the title.
    if (!p.Ok("back") || !p.WaitScene("CIndex")) return fail("back to the title");
    if (!p.TapPicture("btnSetGame.png") || !p.WaitScene("CSetGame")) return fail("settings");
    if (!p.TapPicture("SetGameCleanAll.png") || !p.TapPicture("SetGameTrue.png")) return fail("clean all");
    if (!p.TapPicture("SetGameReturn1.png") || !p.WaitScene("CIndex")) return fail("title again");
    return true;
}

void BM_ThreePlaythroughsRss(benchmark::State& state) {
    e2e::CAnswerBank bank;
    if (!bank.Load(LAOTIE_RES_DIR "/database.db")) {
        state.SkipWithError("no question bank");
        return;
    }
    for (auto _ : state) {
        e2e::CPlayer p;
        std::string why;
        for (int i = 1; i <= 3; ++i) {
            if (!playGame(p, bank, why)) {
                state.SkipWithError(("game " + std::to_string(i) + ": " + why).c_str());
                break;
            }
            state.counters["rss" + std::to_string(i)] = statusMb(p.Pid(), "VmRSS:");
        }
        state.counters["peak"] = statusMb(p.Pid(), "VmHWM:");
        p.Finish();
    }
}
BENCHMARK(BM_ThreePlaythroughsRss)->Iterations(1)->Unit(benchmark::kSecond);

void BM_TitleAtRestRss(benchmark::State& state) {
    for (auto _ : state) {
        e2e::CPlayer p;
        if (!p.WaitScene("CIndex", 12) || !p.Ok("wait 5")) {
            state.SkipWithError("no title");
            break;
        }
        state.counters["rss"] = statusMb(p.Pid(), "VmRSS:");
        state.counters["peak"] = statusMb(p.Pid(), "VmHWM:");
        p.Finish();
    }
}
BENCHMARK(BM_TitleAtRestRss)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
