#include "base/SceneFlow.h"

#include <utility>

#include "book/MainBook.h"
#include "book/NoteBook.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "map/CityState.h"
#include "map/MapOfCity.h"
#include "map/SelGameScene.h"
#include "map/SelSex.h"
#include "questions/ReadBase.h"
#include "results/Achievement.h"
#include "results/GameEnd.h"
#include "results/ResultOfCity.h"
#include "results/ResultOfProvice.h"
#include "round/PlayGame.h"
#include "round/PlayGameGuide.h"
#include "round/RoundResult.h"
#include "shop/IntegralWall.h"
#include "shop/Shop.h"
#include "shop/SkillUpgrade.h"
#include "shop/ToolShop.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"
#include "ui/About.h"
#include "ui/Help.h"
#include "ui/Index.h"
#include "ui/IndexLogo.h"
#include "ui/Loading.h"
#include "ui/SetGame.h"

namespace SceneFlow {

namespace {
constexpr float kLogoFadeSeconds = 1.5f;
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
    eng::Director& d = eng::Director::instance();
    eng::Ref<eng::Scene> s = CIndexLogo::scene();
    if (d.runningScene())
        d.replaceScene(s);
    else
        d.runWithScene(s);
}

void GoLoading() {
    eng::Ref<eng::Scene> s = CLoading::scene();
    if (s) Show(eng::TransitionCrossFade::create(kLogoFadeSeconds, s));
}

bool GoTitle() {
    return Show(CIndex::scene());
}

bool GoSetGame() {
    return Show(CSetGame::scene());
}

bool GoAbout() {
    return Show(CAbout::scene());
}

bool GoHelp() {
    return Show(CHelp::scene());
}

bool GoAchievement(int from) {
    return Show(CAchievement::scene(from));
}

bool GoSelSex() {
    return Show(CSelSex::scene());
}

bool GoSelGameScene(int province) {
    return Show(CSelGameScene::scene(province));
}

bool GoMapOfCity(bool loadLevels, bool walkOn) {
    return Show(CMapOfCity::scene(loadLevels, walkOn));
}

bool GoCityState(int province, int cityId) {
    return Show(CCityState::scene(province, cityId));
}

bool GoPlayGame(int province, int cityId) {
    return Show(CPlayGame::scene(province, cityId));
}

bool GoBackToResultOfCity() {
    static const tagResultOfCity kIgnored{};  // not read with newResult false
    return GoResultOfCity(kIgnored, false);
}

bool GoResultOfCity(const tagResultOfCity& result, bool newResult) {
    return Show(CResultOfCity::scene(result, newResult));
}

bool GoGameEnd() {
    return Show(CGameEnd::scene());
}

bool GoShop() {
    return Show(CShop::scene());
}

bool GoToolShop(int callType) {
    CToolShop::m_nCallType = callType;
    return Show(CToolShop::scene());
}

bool GoSkillUpgrade() {
    return Show(CSkillUpgrade::scene());
}

bool GoIntegralWall(int callType) {
    CIntegralWall::m_nCallType = callType;
    return Show(CIntegralWall::scene());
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
    return CPlayGameGuide::scene();
}

bool GoMainBook(int callObj) {
    CMainBook::m_nCallObj = callObj;
    return Show(CMainBook::scene());
}

bool GoResultOfProvice(bool showGoShop) {
    eng::Ref<eng::Scene> s = CResultOfProvice::scene();
    if (!s) return false;
    // Set after building: the flag is read when the screen is entered.
    CResultOfProvice::SetShowGoShop(showGoShop);
    return Show(s);
}

bool GoNoteBook(const tagReadBase* questions) {
    eng::Ref<eng::Scene> s = CNoteBook::scene();
    if (!s) return false;
    CNoteBook::SetNoteInfo(questions);
    return Show(s);
}

}  // namespace SceneFlow
