#include "app/SceneFlow.h"

#include <concepts>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "questions/ReadBase.h"
#include "round/RoundResult.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

// A screen joins the flow as soon as its header and its source are both in
// the tree; until then the way to it stays closed (logged). File names follow
// the class names (CSelSex: map/SelSex.h and map/SelSex.cpp). A builder whose
// signature is not the one the flow calls is logged too, never a build break.
#if __has_include("ui/IndexLogo.h") && __has_include("ui/IndexLogo.cpp")
#include "ui/IndexLogo.h"
#define LAOTIE_HAS_INDEXLOGO 1
#endif
#if __has_include("ui/Loading.h") && __has_include("ui/Loading.cpp")
#include "ui/Loading.h"
#define LAOTIE_HAS_LOADING 1
#endif
#if __has_include("ui/Index.h") && __has_include("ui/Index.cpp")
#include "ui/Index.h"
#define LAOTIE_HAS_INDEX 1
#endif
#if __has_include("ui/SetGame.h") && __has_include("ui/SetGame.cpp")
#include "ui/SetGame.h"
#define LAOTIE_HAS_SETGAME 1
#endif
#if __has_include("ui/About.h") && __has_include("ui/About.cpp")
#include "ui/About.h"
#define LAOTIE_HAS_ABOUT 1
#endif
#if __has_include("ui/Help.h") && __has_include("ui/Help.cpp")
#include "ui/Help.h"
#define LAOTIE_HAS_HELP 1
#endif
#if __has_include("map/SelSex.h") && __has_include("map/SelSex.cpp")
#include "map/SelSex.h"
#define LAOTIE_HAS_SELSEX 1
#endif
#if __has_include("map/SelGameScene.h") && __has_include("map/SelGameScene.cpp")
#include "map/SelGameScene.h"
#define LAOTIE_HAS_SELGAMESCENE 1
#endif
#if __has_include("map/MapOfCity.h") && __has_include("map/MapOfCity.cpp")
#include "map/MapOfCity.h"
#define LAOTIE_HAS_MAPOFCITY 1
#endif
#if __has_include("map/CityState.h") && __has_include("map/CityState.cpp")
#include "map/CityState.h"
#define LAOTIE_HAS_CITYSTATE 1
#endif
#if __has_include("round/PlayGame.h") && __has_include("round/PlayGame.cpp")
#include "round/PlayGame.h"
#define LAOTIE_HAS_PLAYGAME 1
#endif
#if __has_include("round/PlayGameGuide.h") && __has_include("round/PlayGameGuide.cpp")
#include "round/PlayGameGuide.h"
#define LAOTIE_HAS_PLAYGAMEGUIDE 1
#endif
#if __has_include("results/ResultOfCity.h") && __has_include("results/ResultOfCity.cpp")
#include "results/ResultOfCity.h"
#define LAOTIE_HAS_RESULTOFCITY 1
#endif
#if __has_include("results/ResultOfProvice.h") && __has_include("results/ResultOfProvice.cpp")
#include "results/ResultOfProvice.h"
#define LAOTIE_HAS_RESULTOFPROVICE 1
#endif
#if __has_include("results/GameEnd.h") && __has_include("results/GameEnd.cpp")
#include "results/GameEnd.h"
#define LAOTIE_HAS_GAMEEND 1
#endif
#if __has_include("results/Achievement.h") && __has_include("results/Achievement.cpp")
#include "results/Achievement.h"
#define LAOTIE_HAS_ACHIEVEMENT 1
#endif
#if __has_include("shop/Shop.h") && __has_include("shop/Shop.cpp")
#include "shop/Shop.h"
#define LAOTIE_HAS_SHOP 1
#endif
#if __has_include("shop/ToolShop.h") && __has_include("shop/ToolShop.cpp")
#include "shop/ToolShop.h"
#define LAOTIE_HAS_TOOLSHOP 1
#endif
#if __has_include("shop/SkillUpgrade.h") && __has_include("shop/SkillUpgrade.cpp")
#include "shop/SkillUpgrade.h"
#define LAOTIE_HAS_SKILLUPGRADE 1
#endif
#if __has_include("shop/IntegralWall.h") && __has_include("shop/IntegralWall.cpp")
#include "shop/IntegralWall.h"
#define LAOTIE_HAS_INTEGRALWALL 1
#endif
#if __has_include("book/NoteBook.h") && __has_include("book/NoteBook.cpp")
#include "book/NoteBook.h"
#define LAOTIE_HAS_NOTEBOOK 1
#endif
#if __has_include("book/MainBook.h") && __has_include("book/MainBook.cpp")
#include "book/MainBook.h"
#define LAOTIE_HAS_MAINBOOK 1
#endif

namespace SceneFlow {

namespace {
constexpr float kLogoFadeSeconds = 1.5f;

[[maybe_unused]] bool NotBuilt(const char* screen) {
    eng::log("scene flow: %s is not in the game yet", screen);
    return false;
}

template <class T, class... A>
eng::Ref<eng::Scene> Build(const char* screen, A&&... args) {
    if constexpr (requires {
                      { T::scene(std::forward<A>(args)...) } -> std::convertible_to<eng::Ref<eng::Scene>>;
                  }) {
        return T::scene(std::forward<A>(args)...);
    } else {
        eng::log("scene flow: %s has no scene() builder with these arguments", screen);
        return nullptr;
    }
}

// The shops and the offer wall keep where to return in a static m_nCallType.
template <class T>
void SetCallType(int callType) {
    if constexpr (requires { T::m_nCallType = callType; }) T::m_nCallType = callType;
}
}  // namespace

bool Show(eng::Ref<eng::Scene> scene) {
    if (!scene) {
        eng::log("scene flow: no scene to show");
        return false;
    }
    eng::Director::instance().replaceScene(std::move(scene));
    return true;
}

void GoLogo() {
#ifdef LAOTIE_HAS_INDEXLOGO
    eng::Director& d = eng::Director::instance();
    eng::Ref<eng::Scene> s = CIndexLogo::scene();
    if (d.runningScene())
        d.replaceScene(s);
    else
        d.runWithScene(s);
#else
    NotBuilt("CIndexLogo");
#endif
}

void GoLoading() {
#ifdef LAOTIE_HAS_LOADING
    eng::Ref<eng::Scene> s = CLoading::scene();
    if (s) Show(eng::TransitionCrossFade::create(kLogoFadeSeconds, s));
#else
    NotBuilt("CLoading");
#endif
}

bool GoTitle() {
#ifdef LAOTIE_HAS_INDEX
    return Show(Build<CIndex>("CIndex"));
#else
    return NotBuilt("CIndex");
#endif
}

bool GoSetGame() {
#ifdef LAOTIE_HAS_SETGAME
    return Show(Build<CSetGame>("CSetGame"));
#else
    return NotBuilt("CSetGame");
#endif
}

bool GoAbout() {
#ifdef LAOTIE_HAS_ABOUT
    return Show(Build<CAbout>("CAbout"));
#else
    return NotBuilt("CAbout");
#endif
}

bool GoHelp() {
#ifdef LAOTIE_HAS_HELP
    return Show(Build<CHelp>("CHelp"));
#else
    return NotBuilt("CHelp");
#endif
}

bool GoAchievement(int from) {
#ifdef LAOTIE_HAS_ACHIEVEMENT
    return Show(Build<CAchievement>("CAchievement", from));
#else
    (void)from;
    return NotBuilt("CAchievement");
#endif
}

bool GoSelSex() {
#ifdef LAOTIE_HAS_SELSEX
    return Show(Build<CSelSex>("CSelSex"));
#else
    return NotBuilt("CSelSex");
#endif
}

bool GoSelGameScene(int province) {
#ifdef LAOTIE_HAS_SELGAMESCENE
    return Show(Build<CSelGameScene>("CSelGameScene", province));
#else
    (void)province;
    return NotBuilt("CSelGameScene");
#endif
}

bool GoMapOfCity(bool loadLevels, bool walkOn) {
#ifdef LAOTIE_HAS_MAPOFCITY
    return Show(Build<CMapOfCity>("CMapOfCity", loadLevels, walkOn));
#else
    (void)loadLevels;
    (void)walkOn;
    return NotBuilt("CMapOfCity");
#endif
}

bool GoCityState(int province, int cityId) {
#ifdef LAOTIE_HAS_CITYSTATE
    return Show(Build<CCityState>("CCityState", province, cityId));
#else
    (void)province;
    (void)cityId;
    return NotBuilt("CCityState");
#endif
}

bool GoPlayGame(int province, int cityId) {
#ifdef LAOTIE_HAS_PLAYGAME
    return Show(Build<CPlayGame>("CPlayGame", province, cityId));
#else
    (void)province;
    (void)cityId;
    return NotBuilt("CPlayGame");
#endif
}

bool GoBackToResultOfCity() {
    static const tagResultOfCity kIgnored{};  // not read with newResult false
    return GoResultOfCity(kIgnored, false);
}

bool GoResultOfCity(const tagResultOfCity& result, bool newResult) {
#ifdef LAOTIE_HAS_RESULTOFCITY
    return Show(Build<CResultOfCity>("CResultOfCity", result, newResult));
#else
    (void)result;
    (void)newResult;
    return NotBuilt("CResultOfCity");
#endif
}

bool GoGameEnd() {
#ifdef LAOTIE_HAS_GAMEEND
    return Show(Build<CGameEnd>("CGameEnd"));
#else
    return NotBuilt("CGameEnd");
#endif
}

bool GoShop() {
#ifdef LAOTIE_HAS_SHOP
    return Show(Build<CShop>("CShop"));
#else
    return NotBuilt("CShop");
#endif
}

bool GoToolShop(int callType) {
#ifdef LAOTIE_HAS_TOOLSHOP
    SetCallType<CToolShop>(callType);
    return Show(Build<CToolShop>("CToolShop"));
#else
    (void)callType;
    return NotBuilt("CToolShop");
#endif
}

bool GoSkillUpgrade() {
#ifdef LAOTIE_HAS_SKILLUPGRADE
    return Show(Build<CSkillUpgrade>("CSkillUpgrade"));
#else
    return NotBuilt("CSkillUpgrade");
#endif
}

bool GoIntegralWall(int callType) {
#ifdef LAOTIE_HAS_INTEGRALWALL
    SetCallType<CIntegralWall>(callType);
    return Show(Build<CIntegralWall>("CIntegralWall"));
#else
    (void)callType;
    return NotBuilt("CIntegralWall");
#endif
}

int ProvinceToPropose() {
    const tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    for (int p = 1; p <= 3; ++p) {
        const tagProvinceRecord& block = r.Provinces[p - 1];
        if (block.bUnlocked && !block.bPassed) return p;
    }
    return 1;
}

bool GoCharacterOrProvince() {
    GlobalGameRecord.LoadRecord();
    if (GlobalGameRecord.m_GameRecord.nSex == 0) return GoSelSex();
    return GoSelGameScene(ProvinceToPropose());
}

bool BeginProvince(int province) {
    g_GameStatus.ResetGameData();
    g_GameStatus.SetCityInfo(province, 100 * province + 1);
    return GoMapOfCity(true, false);
}

eng::Ref<eng::Scene> BuildPlayGameGuide() {
#ifdef LAOTIE_HAS_PLAYGAMEGUIDE
    return Build<CPlayGameGuide>("CPlayGameGuide");
#else
    NotBuilt("CPlayGameGuide");
    return nullptr;
#endif
}

bool GoMainBook(int callObj) {
#ifdef LAOTIE_HAS_MAINBOOK
    if constexpr (requires { CMainBook::m_nCallObj = callObj; }) CMainBook::m_nCallObj = callObj;
    return Show(Build<CMainBook>("CMainBook"));
#else
    (void)callObj;
    return NotBuilt("CMainBook");
#endif
}

bool GoResultOfProvice(bool showGoShop) {
#ifdef LAOTIE_HAS_RESULTOFPROVICE
    eng::Ref<eng::Scene> s = Build<CResultOfProvice>("CResultOfProvice");
    if (!s) return false;
    // Set after building: the flag is read when the screen is entered.
    if constexpr (requires { CResultOfProvice::SetShowGoShop(showGoShop); })
        CResultOfProvice::SetShowGoShop(showGoShop);
    else if constexpr (requires { CResultOfProvice::m_bShowGoShop = showGoShop; })
        CResultOfProvice::m_bShowGoShop = showGoShop;
    return Show(s);
#else
    (void)showGoShop;
    return NotBuilt("CResultOfProvice");
#endif
}

bool GoNoteBook(const tagReadBase* questions) {
#ifdef LAOTIE_HAS_NOTEBOOK
    eng::Ref<eng::Scene> s = Build<CNoteBook>("CNoteBook");
    if (!s) return false;
    if constexpr (requires { CNoteBook::SetNoteInfo(questions); })
        CNoteBook::SetNoteInfo(questions);
    else
        eng::log("scene flow: CNoteBook has no SetNoteInfo(const tagReadBase*)");
    return Show(s);
#else
    (void)questions;
    return NotBuilt("CNoteBook");
#endif
}

}  // namespace SceneFlow
