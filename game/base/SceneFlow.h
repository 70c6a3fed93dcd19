#pragma once
// Every screen change of the game goes through here, so a screen never
// includes the screen it opens (see game/README.md). Declared at the bottom
// so every screen can call it; defined in app/SceneFlow.cpp, the one file
// that knows every screen.
//
// Each Go… builds the screen's scene and replaces the running scene with
// it (at the end of the frame); it returns false when no scene was built.
#include "engine/base/Ref.h"

namespace eng {
class Scene;
}
struct tagResultOfCity;
struct tagReadBase;

namespace SceneFlow {

// Replaces the running scene; null (a screen that could not be built) is
// logged and changes nothing. Returns whether a scene change was asked.
bool Show(eng::Ref<eng::Scene> scene);

// Start-up.
void GoLogo();     // the first scene (run at once when nothing runs yet)
void GoLoading();  // through the 1.5 s cross-fade
bool GoTitle();

// From the title.
bool GoSetGame();
bool GoAbout();
bool GoHelp();
bool GoMainBook(int callObj);  // sets CMainBook::m_nCallObj: 0 title, 1 notebook
bool GoAchievement(int from);  // 1 title, 3 city result

// Province to propose (title start, dictionary play from the title): loads
// the saved record, then the character choice when no character is chosen,
// else the province selection on ProvinceToPropose().
bool GoCharacterOrProvince();
// The first province, in the order 1, 2, 3, that is unlocked and not yet
// passed in the record in memory; 1 when there is none.
int ProvinceToPropose();

bool GoSelSex();
bool GoSelGameScene(int province);
// Beginning a province play: status reset to the province and its first
// city, then the province map with the levels loaded from the record.
bool BeginProvince(int province);
bool GoMapOfCity(bool loadLevels, bool walkOn);
bool GoCityState(int province, int cityId);
bool GoPlayGame(int province, int cityId);
// The first-play guide, built but not shown yet (the map clears the guide
// flag in between); null when the guide is not in the game. Show it with Show().
eng::Ref<eng::Scene> BuildPlayGameGuide();

// Results. newResult false: the result argument is ignored, the last booked one shows.
bool GoResultOfCity(const tagResultOfCity& result, bool newResult);
// Back to the city result booked last (notebook, achievements, tool shop, offer wall).
bool GoBackToResultOfCity();
// Sets CResultOfProvice's go-shop flag after building (true only right after a tenth city).
bool GoResultOfProvice(bool showGoShop);
bool GoGameEnd();
// The notebook with the five questions of the last round.
bool GoNoteBook(const tagReadBase* questions);

// Shops; callType is where the screen returns (its static m_nCallType).
bool GoShop();
bool GoToolShop(int callType);     // 0 shop hub, 1 city result, 2 province result
bool GoSkillUpgrade();
bool GoIntegralWall(int callType); // 0 shop hub, 1 city result, 2 tool shop, 3 skill upgrade

}  // namespace SceneFlow
