/*
 * Pairs a screen name with a function that opens that screen, so a caller can loop over the list
 * and report failures by name. Building the list opens nothing: a screen is built when its go() is
 * called, and the bool from the scene flow is passed straight back. The list is made on the first
 * call and shared by later ones.
 */
#pragma once
// Every screen of the game, each opened the way the scene flow opens it, for
// tests and benchmarks that go through them all.
#include <functional>
#include <vector>

#include "base/SceneFlow.h"
#include "questions/ReadBase.h"
#include "results/ResultOfCity.h"

struct tagEveryScreen {
    const char* name;
    std::function<bool()> go;
};

inline const std::vector<tagEveryScreen>& EveryScreen() {
    // Static, so the NoteBook entry can use it without a capture and it outlives this call. Its
    // five questions are value-initialized, which is enough to open the screen without a played
    // round.
    static const tagReadBase kFive[5] = {};
    static const std::vector<tagEveryScreen> list = {
        {"Title", [] { return SceneFlow::GoTitle(); }},
        {"SetGame", [] { return SceneFlow::GoSetGame(); }},
        {"About", [] { return SceneFlow::GoAbout(); }},
        {"Help", [] { return SceneFlow::GoHelp(); }},
        {"MainBook", [] { return SceneFlow::GoMainBook(0); }},
        {"Achievement", [] { return SceneFlow::GoAchievement(1); }},
        {"SelSex", [] { return SceneFlow::GoSelSex(); }},
        {"SelGameScene", [] { return SceneFlow::GoSelGameScene(1); }},
        {"MapOfCity", [] { return SceneFlow::BeginProvince(1); }},
        {"CityState", [] { return SceneFlow::GoCityState(1, 101); }},
        {"PlayGame", [] { return SceneFlow::GoPlayGame(1, 101); }},
        {"PlayGameGuide", [] { return SceneFlow::Show(SceneFlow::BuildPlayGameGuide()); }},
        {"ResultOfCity", [] { return SceneFlow::GoResultOfCity(tagResultOfCity{}, true); }},
        {"ResultOfProvice", [] { return SceneFlow::GoResultOfProvice(true); }},
        {"GameEnd", [] { return SceneFlow::GoGameEnd(); }},
        {"NoteBook", [] { return SceneFlow::GoNoteBook(kFive); }},
        {"Shop", [] { return SceneFlow::GoShop(); }},
        {"ToolShop", [] { return SceneFlow::GoToolShop(0); }},
        {"SkillUpgrade", [] { return SceneFlow::GoSkillUpgrade(); }},
        {"IntegralWall", [] { return SceneFlow::GoIntegralWall(0); }},
    };
    return list;
}
