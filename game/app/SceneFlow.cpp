/*
 * Moves the game from screen to screen. Each step typically builds a scene, gives it to Show,
 * which replaces the running one, and then passes Ahead the pictures of the screens likely to
 * follow, so they are decoded early. Some screens take their parameters through static members,
 * set before or after the scene is built as that screen needs. Which pictures and screens come
 * next depends on the saved record and on the current city in g_GameStatus. The bool results say
 * whether a scene was shown.
 */
#include "base/SceneFlow.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "book/MainBook.h"
#include "book/NoteBook.h"
#include "engine/base/Log.h"
#include "engine/file/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "map/CityState.h"
#include "map/CityStateCell.h"
#include "map/MapOfCity.h"
#include "map/ScrollMap.h"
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
#include "state/GlobalGameUnits.h"
#include "ui/About.h"
#include "ui/Help.h"
#include "ui/Index.h"
#include "ui/IndexLogo.h"
#include "ui/Loading.h"
#include "ui/SetGame.h"

namespace SceneFlow {

namespace {
constexpr float kLogoFadeSeconds = 1.5f;

// The pictures of the screens a screen most often leads to. Decoded on the
// host's worker threads while the player looks at the screen, so the next one
// only uploads them (without threads they decode when first drawn, as before).
using Pictures = std::vector<std::string>;
const Pictures kTitlePictures = {"ImgIndex/ImgIndex.png", "ImgIndex/ImgBianPao.png", "ImgIndex/ImgShengTai.png",
                                 "ImgIndex/Label.png", "ImgIndex/startback.png"};
const Pictures kTitleButtonPictures = {"ImgSetGame/ImgSetGame.png",        "ImgSetGame/SetGameBack.png",
                                       "ImgCommon/DefaultBack.png",         "ImgMainBook/ImgMainBook.png",
                                       "ImgAchievement/ImgAchievement.png", "ImgAchievement/ImgAchievementCell.png",
                                       "ImgHelp/ImgHelp.png"};
const Pictures kSelSexPictures = {"ImgCommon/DefaultBack.png", "ImgSelSex/ImgSelSex.png"};
const Pictures kSelGamePictures = {"ImgSelGameScene/ImgSelGameScene.png"};
const Pictures kRoundPictures = {"ImgPlayGame/ImgPlayGame.png", "ImgPlayGame/PlayGame_back.png",
                                 "ImgPlayGame/PlayGame_back2.png", "ImgPlayGame/PlayGame_Lian.png",
                                 "ImgCity/ImgCity.png"};
const Pictures kCityResultPictures = {"ImgResultOfCity/ImgResultOfCity.png"};
const Pictures kProvinceResultPictures = {"ImgResultOfProvice/Background.png",
                                          "ImgResultOfProvice/ImgResultOfProvice.png"};
const Pictures kGameEndPictures = {"ImgGameEnd/ImgGameEnd.png", "ImgGameEnd/ImgGameEndBK1.png",
                                   "ImgGameEnd/ImgGameEndBK2.png", "ImgGameEnd/ImgGameEndBK3.png"};
const Pictures kAboutPictures = {"ImgAbout/AboutCenter.png", "ImgAbout/AboutCity.png", "ImgAbout/ImgAbout.png"};
const Pictures kShopPictures = {"ImgShop/ImgShop.png", "ImgShop/downMusic1.png"};
const Pictures kToolShopPictures = {"ImgToolShop/ImgToolShop.png", "ImgToolShop/ImgTool_BK.png"};
const Pictures kSkillPictures = {"ImgSkill/ImgSkill.png", "ImgSkill/ImgSkill_BK.png"};
const Pictures kWallPictures = {"ImgIntegralWall/ImgIntegralWall.png", "ImgIntegralWall/WallBack.png"};
const Pictures kSetGamePictures = {"ImgSetGame/ImgSetGame.png", "ImgSetGame/SetGameBack.png",
                                   "ImgCommon/MasklayerBack.png"};
const Pictures kMainBookPictures = {"ImgCommon/DefaultBack.png", "ImgMainBook/ImgMainBook.png"};
const Pictures kAchievementPictures = {"ImgCommon/DefaultBack.png", "ImgAchievement/ImgAchievement.png",
                                       "ImgAchievement/ImgAchievementCell.png"};
// The same picture as kSelGamePictures, listed apart because GoPlayGame puts this way out last,
// behind the result and the map.
const Pictures kRoundExitPictures = {"ImgSelGameScene/ImgSelGameScene.png"};

// The lists joined, most likely first (the prefetch budget cuts the tail).
Pictures Join(std::initializer_list<const Pictures*> lists) {
    // A picture named twice keeps its first, more likely place. In GoMapOfCity both the round list
    // and the city list name ImgCity/ImgCity.png, and it stays where the round list put it.
    Pictures all;
    for (const Pictures* l : lists)
        for (const std::string& p : *l)
            if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(p);
    return all;
}

Pictures NoteBookPictures() {
    Pictures p = {"ImgNoteBook/ImgNoteBook.png"};
    // The help picture is only worth decoding while the flag asks for it.
    if (g_GlobalGameUnits.bNoteHelp) p.push_back("ImgNoteBook/ImgNoteBookHelp.png");  // shown over it at once
    return p;
}

// The city page shows the city the player is at.
Pictures CityStatePictures() {
    // Start values: province 1 and its first city. City ids are 100 times the province plus the
    // city's number, so 203 is the third city of province 2.
    int type = 1, id = 101;
    g_GameStatus.GetCityInfo(type, id);
    Pictures p = {"ImgCity/ImgCity.png"};
    char path[CCityStateCell::kPathSize];
    // Without a file name for the city, only the shared atlas is listed.
    if (CCityStateCell::GetFileName(id, path, sizeof path)) p.push_back(path);
    return p;
}

Pictures MapPictures(int province) {
    std::string cells = CScrollMap::CellAtlas(province);
    // Cuts the six characters of ".plist": "x.plist" becomes "x.png". The atlas name must be at
    // least six characters long, or the subtraction wraps and replace throws.
    cells.replace(cells.size() - 6, 6, ".png");  // the atlas's picture beside its .plist
    return {"ImgMap/ImgMap.png", cells, CScrollMap::MapFile(province)};
}

int CurrentProvince() {
    // The type GetCityInfo gives is the province number.
    int type = 1, id = 101;
    g_GameStatus.GetCityInfo(type, id);
    return type;
}

// After a screen was shown: what it leads to, replacing the last screen's list.
bool Ahead(bool shown, const Pictures& pictures) {
    // A scene that was not shown leaves the earlier prefetch list in force, and the failure goes
    // on to the caller.
    if (!shown) return false;
    std::vector<std::string> full;
    // Resolved here, so the lists above can keep short names relative to the resource root.
    for (const std::string& p : pictures) full.push_back(eng::FileUtils::instance().fullPathForFilename(p));
    eng::TextureCache::instance().prefetch(full);
    return true;
}
}  // namespace

bool Show(eng::Ref<eng::Scene> scene) {
    // Without a scene the running one stays on the screen.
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
    // At launch there is no scene to replace, so the first one has to be started with
    // runWithScene.
    if (d.runningScene())
        d.replaceScene(s);
    else
        d.runWithScene(s);
}

void GoLoading() {
    eng::Ref<eng::Scene> s = CLoading::scene();
    // Checked before the cross-fade is made around it; Show would only see the transition, not a
    // missing scene inside.
    if (s) Ahead(Show(eng::TransitionCrossFade::create(kLogoFadeSeconds, s)), kTitlePictures);
}

bool GoTitle() {
    // The start first, then the title's other buttons.
    Pictures next = GlobalGameRecord.m_GameRecord.nSex != 0 ? kSelGamePictures : kSelSexPictures;
    next.insert(next.end(), kTitleButtonPictures.begin(), kTitleButtonPictures.end());
    return Ahead(Show(CIndex::scene()), next);
}

bool GoSetGame() {
    return Ahead(Show(CSetGame::scene()), Join({&kAboutPictures, &kTitlePictures}));
}

bool GoAbout() {
    return Ahead(Show(CAbout::scene()), kSetGamePictures);
}

bool GoHelp() {
    return Ahead(Show(CHelp::scene()), kTitlePictures);
}

bool GoAchievement(int from) {
    // The screen returns to where it was opened from, so the caller's code also picks the
    // pictures.
    return Ahead(Show(CAchievement::scene(from)),
                 from == CAchievement::kFromResultOfCity ? kCityResultPictures : kTitlePictures);
}

bool GoSelSex() {
    return Ahead(Show(CSelSex::scene()), Join({&kSelGamePictures, &kTitlePictures}));
}

bool GoSelGameScene(int province) {
    // The map of the chosen province comes first, the shop behind it.
    Pictures next = MapPictures(province);
    next.insert(next.end(), kShopPictures.begin(), kShopPictures.end());
    return Ahead(Show(CSelGameScene::scene(province)), next);
}

bool GoMapOfCity(bool loadLevels, bool walkOn) {
    // A copy, since the guide's picture may be added for this visit only.
    Pictures next = kRoundPictures;
    if (g_GlobalGameUnits.bGuide == 1) next.push_back("ImgPlayGameGuide/ImgGuide.png");  // the first round's guide
    eng::Ref<eng::Scene> s = CMapOfCity::scene(loadLevels, walkOn);  // it may move to the next city
    // Must follow the building of the scene: read earlier, it could name the page of the city just
    // left.
    const Pictures city = CityStatePictures();
    return Ahead(Show(std::move(s)), Join({&next, &city, &kSelGamePictures}));
}

bool GoCityState(int province, int cityId) {
    // The city page leads back to the map of its province.
    return Ahead(Show(CCityState::scene(province, cityId)), MapPictures(province));
}

bool GoPlayGame(int province, int cityId) {
    // The result, or the way out through the pause menu.
    const Pictures map = MapPictures(province);
    return Ahead(Show(CPlayGame::scene(province, cityId)), Join({&kCityResultPictures, &map, &kRoundExitPictures}));
}

bool GoBackToResultOfCity() {
    // Exists only because GoResultOfCity takes a reference; static, so it outlives the call.
    static const tagResultOfCity kIgnored{};  // not read with newResult false
    return GoResultOfCity(kIgnored, false);
}

bool GoResultOfCity(const tagResultOfCity& result, bool newResult) {
    int type = 1, id = 101;
    g_GameStatus.GetCityInfo(type, id);
    // The tenth city is the last of its province: 110 leads to the province result, 109 back to
    // the map of province 1.
    const Pictures onward = id % 100 == 10 ? kProvinceResultPictures : MapPictures(type);
    const Pictures book = NoteBookPictures();
    return Ahead(Show(CResultOfCity::scene(result, newResult)),
                 Join({&onward, &book, &kToolShopPictures, &kWallPictures, &kAchievementPictures}));
}

bool GoGameEnd() {
    return Ahead(Show(CGameEnd::scene()), kSelGamePictures);
}

bool GoShop() {
    return Ahead(Show(CShop::scene()), Join({&kToolShopPictures, &kSkillPictures, &kWallPictures, &kSelGamePictures}));
}

// Where a shop's return button goes, and its offer wall.
const Pictures& ToolShopBack(int callType) {
    // References to the lists above are returned, not copies; they live as long as the program. A
    // call type not named here counts as coming from the shop.
    if (callType == CToolShop::kCallResultOfCity) return kCityResultPictures;
    if (callType == CToolShop::kCallResultOfProvice) return kProvinceResultPictures;
    return kShopPictures;
}

bool GoToolShop(int callType) {
    // Set before scene() is called, so the value is in place while the screen is built.
    CToolShop::m_nCallType = callType;
    return Ahead(Show(CToolShop::scene()), Join({&ToolShopBack(callType), &kWallPictures}));
}

bool GoSkillUpgrade() {
    return Ahead(Show(CSkillUpgrade::scene()), Join({&kShopPictures, &kWallPictures}));
}

bool GoIntegralWall(int callType) {
    CIntegralWall::m_nCallType = callType;
    // The shop is the answer for call types not matched below. A pointer is enough, as the lists
    // outlive the call.
    const Pictures* back = &kShopPictures;
    if (callType == CIntegralWall::kCallResultOfCity) back = &kCityResultPictures;
    if (callType == CIntegralWall::kCallToolShop) back = &kToolShopPictures;
    if (callType == CIntegralWall::kCallSkillUpgrade) back = &kSkillPictures;
    return Ahead(Show(CIntegralWall::scene()), *back);
}

int ProvinceToPropose() {
    const tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    // The first province that is open and not yet passed. With 1 passed and 2 open, the answer is
    // 2; when no province fits, for instance with all three passed, it is 1.
    for (int p = 1; p <= 3; ++p) {
        const tagProvinceRecord& block = r.Provinces[p - 1];
        if (block.bUnlocked && !block.bPassed) return p;
    }
    return 1;
}

bool GoCharacterOrProvince() {
    // Loaded first, because both the character test and ProvinceToPropose read the record in
    // memory.
    GlobalGameRecord.LoadRecord();
    if (GlobalGameRecord.m_GameRecord.nSex == 0) return GoSelSex();
    return GoSelGameScene(ProvinceToPropose());
}

bool BeginProvince(int province) {
    g_GameStatus.ResetGameData();
    // After the reset, so the new position is the one that stays. Province 2 starts at city 201.
    g_GameStatus.SetCityInfo(province, 100 * province + 1);
    // Asks the map to load the levels, and not to walk on.
    return GoMapOfCity(true, false);
}

eng::Ref<eng::Scene> BuildPlayGameGuide() {
    // Only built, not shown: the caller decides what to do with the scene, and nothing is
    // prefetched.
    return CPlayGameGuide::scene();
}

bool GoMainBook(int callObj) {
    // Tells the book who opened it, and below it also picks the pictures for the way back: the
    // notebook's or the title's.
    CMainBook::m_nCallObj = callObj;
    return Ahead(Show(CMainBook::scene()),
                 callObj == CMainBook::kCallFromNoteBook ? NoteBookPictures() : kTitlePictures);
}

bool GoResultOfProvice(bool showGoShop) {
    eng::Ref<eng::Scene> s = CResultOfProvice::scene();
    // Leaves before the flag is touched, so a failed build changes nothing.
    if (!s) return false;
    // Set after building: the flag is read when the screen is entered.
    CResultOfProvice::SetShowGoShop(showGoShop);
    // Province 3 is the last one, so the game's end follows it; after the others comes the
    // province choice.
    const Pictures& onward = CurrentProvince() == 3 ? kGameEndPictures : kSelGamePictures;
    return Ahead(Show(s), Join({&onward, &kToolShopPictures}));
}

bool GoNoteBook(const tagReadBase* questions) {
    eng::Ref<eng::Scene> s = CNoteBook::scene();
    if (!s) return false;
    // The questions are handed over once the scene exists and before it is shown; if building
    // failed, they are not passed on.
    CNoteBook::SetNoteInfo(questions);
    return Ahead(Show(s), Join({&kMainBookPictures, &kCityResultPictures}));
}

}  // namespace SceneFlow
