/*
 * Builds the hub screen and turns its buttons into scene changes or a music purchase. onEnter
 * draws the background, menu and gold and prepares a hidden dialog; the music button only shows
 * that dialog, and its answer comes back through OnMaskDlgCallBack. A yes runs BuyMusic, which
 * reloads the shared GlobalGameRecord, lets ShopEconomy decide the outcome and saves the result.
 * The constructor loads the atlas that onExit drops again.
 */
#include "shop/Shop.h"

#include <string>

#include "base/GlobalUtil.h"
#include "base/HostBridge.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "shop/ShopEconomy.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

eng::Ref<CShop> CShop::create() { return eng::Ref<CShop>(new CShop()); }

eng::Ref<eng::Scene> CShop::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CShop::CShop() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

void CShop::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    addChild(CreateScaledSprite("ImgShopBK.png", {w * 0.50f, h * 0.50f}), kZBack);

    static const tagButtonDef kButtons[] = {
        {kTagReturn, "ImgShopReturn1.png", "ImgShopReturn2.png", 0.10f, 0.90f},
        {kTagTools, "ImgShopByTool1.png", "ImgShopByTool2.png", 0.50f, 0.47f},
        {kTagSkills, "ImgShopUpLevel1.png", "ImgShopUpLevel2.png", 0.50f, 0.37f},
        {kTagFreeGold, "ImgShopMianFeiLB1.png", "ImgShopMianFeiLB2.png", 0.50f, 0.17f},
        {kTagMusic, "ImgShop/downMusic1.png", "ImgShop/downMusic2.png", 0.50f, 0.07f, true},
    };
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);

    // The record must be loaded before its gold is drawn; m_GameRecord otherwise holds whatever
    // was last in memory.
    GlobalGameRecord.LoadRecord();
    DrawGold(GlobalGameRecord.m_GameRecord.nGold);

    eng::Ref<CMaskDialog> dlg = CMaskDialog::create();
    dlg->SetCallBackObject(this, CMaskDialog::kOwnerShop);
    dlg->AddPicture("ImgShop/buyMusicBack.png", {w * 0.50f, h * 0.50f}, kZDlgQuestion, true, kTagDlgQuestion);
    dlg->AddButton("ImgShop/ShopTrue.png", "ImgShop/ShopTrue2.png", {w * 0.34f, h * 0.455f}, kTagDlgOK, true);
    dlg->AddButton("ImgShop/ShopFalse.png", "ImgShop/ShopFalse2.png", {w * 0.66f, h * 0.455f}, kTagDlgCancel, true);
    dlg->setVisible(false);
    // Only a raw pointer is kept; the layer owns the dialog once addChild has run, and dlg itself
    // ends with this method.
    m_pMaskDlg = dlg.get();
    addChild(dlg, kZMaskDlg);
}

void CShop::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CShop::DrawGold(int gold) {
    const eng::Size win = eng::Director::instance().getWinSize();
    DrawNumber(this, gold, {win.width * 0.40f, win.height * 0.61f}, kGoldDigitPrefix, kZGold, kTagGold, kGoldDigits,
               0, kGoldAlign);
}

void CShop::keyBackClicked() {
    // Leaves even over the dialog.
    CGameStatus::PlayBtnSound();
    SceneFlow::GoSelGameScene(1);
}

void CShop::backCallback(eng::Node* sender) {
    if (!sender) return;
    // With the dialog up the menu ignores taps, so no other button can leave the screen from
    // behind the question.
    if (m_pMaskDlg && m_pMaskDlg->isVisible()) return;
    switch (sender->getTag()) {
        case kTagReturn:
            CGameStatus::PlayBtnSound();
            SceneFlow::GoSelGameScene(1);
            break;
        case kTagTools:
            SceneFlow::GoToolShop(0);
            break;
        case kTagSkills:
            SceneFlow::GoSkillUpgrade();
            break;
        case kTagFreeGold:
            SceneFlow::GoIntegralWall(0);
            break;
        case kTagMusic:
            if (m_pMaskDlg) m_pMaskDlg->setVisible(true);
            break;
        default:
            break;
    }
}

int CShop::OnMaskDlgCallBack(int tag) {
    switch (tag) {
        case kTagDlgOK:
            BuyMusic();
            break;
        case kTagDlgCancel:
            if (m_pMaskDlg) m_pMaskDlg->setVisible(false);
            break;
        default:
            break;
    }
    return 1;
}

bool CShop::OnMaskDlgTouchFilter(eng::Vec2) { return false; }

void CShop::BuyMusic() {
    // Hidden first, so the dialog is gone on each outcome, the early return for missing gold
    // included.
    if (m_pMaskDlg) m_pMaskDlg->setVisible(false);
    GlobalGameRecord.LoadRecord();
    tagGameRecordData& r = GlobalGameRecord.m_GameRecord;
    std::string url = MakeDownloadUrl(kMusicPathAndQuery);
    // The lambdas borrow url by reference, which holds because ShopEconomy::BuyMusic calls them
    // before it returns.
    const int outcome = ShopEconomy::BuyMusic(
        r, [&url] { return TCPSocketDownLoad(url.data()); }, [&url] { return TCPSocketGoUrl(url.data()); });
    if (outcome == ShopEconomy::kMusicNoGold) return;
    // Gold moves only in these two outcomes; with 2500 gold either one leaves 500. An owed
    // purchase settled later costs nothing, so the number on screen already fits.
    if (outcome == ShopEconomy::kMusicDelivered || outcome == ShopEconomy::kMusicOwedNow) DrawGold(r.nGold);
    GlobalGameRecord.SaveRecord();
}
