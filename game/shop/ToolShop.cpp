/*
 * Keeps one of four rows selected and buys a piece of it on request. onEnter builds the row
 * toggles, the numbers and a hidden dialog from the shared record and the row table, and row taps
 * only move m_nSelect. The buy button runs Buy, which reloads the record, applies
 * ShopEconomy::BuyTool and either opens the dialog with the reason or saves, starts the floating
 * sprite and redraws. Each such sprite borrows a tag from m_FreeTags, and AddMoveCallBack returns
 * it when the animation ends.
 */
#include "shop/ToolShop.h"

#include <vector>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "engine/action/Actions.h"
#include "engine/base/Log.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "shop/ShopEconomy.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

int CToolShop::m_nCallType = CToolShop::kCallShop;

namespace {

struct RowLayout {
    const char* normal;
    const char* selected;
    float buttonY;
    float countX, countY;
    float priceX, priceY;
    float addUpX, addUpY;
};
// The order must match kToolPrice and the record's Tools array, since one row index is used for
// all three: row 2 is drawn here, costs 100 and counts in Tools[2].
const RowLayout kRows[ShopEconomy::kToolRows] = {
    {"ImgTool_HS1.png", "ImgTool_HS2.png", 0.61f, 0.283f, 0.56f, 0.71f, 0.62f, 0.175f, 0.62f},
    {"ImgTool_SR1.png", "ImgTool_SR2.png", 0.487f, 0.283f, 0.435f, 0.71f, 0.496f, 0.175f, 0.50f},
    {"ImgTool_RS1.png", "ImgTool_RS2.png", 0.363f, 0.283f, 0.313f, 0.71f, 0.375f, 0.175f, 0.38f},
    {"ImgTool_LR1.png", "ImgTool_LR2.png", 0.24f, 0.283f, 0.188f, 0.71f, 0.25f, 0.175f, 0.25f},
};

}  // namespace

eng::Ref<CToolShop> CToolShop::create() { return eng::Ref<CToolShop>(new CToolShop()); }

eng::Ref<eng::Scene> CToolShop::scene() {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    s->addChild(create());
    return s;
}

CToolShop::CToolShop() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
    m_FreeTags.clear();
    // Tags 500 to 599, one per sprite in flight, so that each can be removed without touching
    // another.
    for (int i = 0; i < kAddUpTags; ++i) m_FreeTags.push_back(kTagAddUpFirst + i);
}

void CToolShop::onEnter() {
    eng::Layer::onEnter();
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const float w = win.width, h = win.height;

    addChild(CreateScaledImage("ImgToolShop/ImgTool_BK.png", {w * 0.50f, h * 0.50f}), kZBack);

    auto cb = [this](eng::Node* sender) { backCallback(sender); };
    std::vector<eng::Ref<eng::MenuItem>> items;
    for (int r = 0; r < ShopEconomy::kToolRows; ++r) {
        // Two states: the row's own first picture, the selected one second.
        eng::Ref<eng::MenuItemToggle> row = eng::MenuItemToggle::create(
            cb, {eng::MenuItemImage::createWithFrames(kRows[r].normal, "", ""),
                 eng::MenuItemImage::createWithFrames(kRows[r].selected, "", "")});
        row->setPosition(w * 0.50f, h * kRows[r].buttonY);
        row->setScale(sc.width, sc.height);
        row->setTag(kTagRow0 + r);
        items.push_back(row);
    }
    static const tagButtonDef kButtons[] = {
        {kTagBuy, "ImgTool_BtnBuy1.png", "ImgTool_BtnBuy2.png", 0.50f, 0.08f},
        {kTagReturn, "ImgTool_BtnReturn1.png", "ImgTool_BtnReturn2.png", 0.10f, 0.90f},
    };
    for (const tagButtonDef& b : kButtons) items.push_back(CreateButtonItem(b, cb));
    eng::Ref<eng::Menu> menu = eng::Menu::create(items);
    menu->setPosition(0, 0);
    m_pMenu = menu.get();
    addChild(menu, kZMenu, kTagMenu);

    GlobalGameRecord.LoadRecord();
    DrawGoldAndCounts();
    // Prices are constant, so they are drawn once here and not in DrawGoldAndCounts. Row 2 starts
    // at tag 150 + 2 * 10 = 170, and the step of 10 leaves room for ten digits before the next
    // row.
    for (int r = 0; r < ShopEconomy::kToolRows; ++r)
        DrawNumber(this, ShopEconomy::ToolPrice(r), {w * kRows[r].priceX, h * kRows[r].priceY}, "ImgTool_ToolGold",
                   kZNumber, kTagPrice0 + r * kTagRowStep, kDigits, 0, kAlignPrice);

    eng::Ref<CMaskDialog> dlg = CMaskDialog::create();
    dlg->SetCallBackObject(this, CMaskDialog::kOwnerToolShop);
    AddNoGoldControls(*dlg, win, kTagDlgFreeGold);
    dlg->AddPicture(kCountFullMessage, {w * 0.50f, h * 0.50f}, 1, false);
    dlg->setVisible(false);
    m_pMaskDlg = dlg.get();
    addChild(dlg, kZMaskDlg);

    m_nSelect = 0;
    // Needs m_pMenu and its toggles, so it cannot move above the menu.
    SetBtnSelect(0);
}

void CToolShop::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

// Reads the record in memory without loading it, so callers load first; Buy calls it again to show
// the new gold and count.
void CToolShop::DrawGoldAndCounts() {
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;
    const tagGameRecordData& rec = GlobalGameRecord.m_GameRecord;
    DrawNumber(this, rec.nGold, {w * 0.38f, h * 0.7725f}, "ImgTool_Gold", kZNumber, kTagGold, kDigits, 0, kAlignGold);
    for (int r = 0; r < ShopEconomy::kToolRows; ++r)
        DrawNumber(this, rec.Tools[r].nToolCount, {w * kRows[r].countX, h * kRows[r].countY}, "ImgTool_Num", kZNumber,
                   kTagCount0 + r * kTagRowStep, kDigits, 0, kAlignCount);
}

void CToolShop::SetBtnSelect(int row) {
    if (!m_pMenu) return;
    // Sets each row, not just the new one: the chosen toggle ends at 1 and the previous one drops
    // back to 0.
    for (int r = 0; r < ShopEconomy::kToolRows; ++r)
        if (auto* t = m_pMenu->getChildByTagAs<eng::MenuItemToggle>(kTagRow0 + r)) t->setSelectedIndex(r == row ? 1 : 0);
}

void CToolShop::keyBackClicked() { GoBack(); }

void CToolShop::GoBack() {
    CGameStatus::PlayBtnSound();
    switch (m_nCallType) {
        case kCallShop:
            SceneFlow::GoShop();
            break;
        case kCallResultOfCity:
            SceneFlow::GoBackToResultOfCity();
            break;
        case kCallResultOfProvice:
            SceneFlow::GoResultOfProvice(false);
            break;
        default:
            break;
    }
}

void CToolShop::backCallback(eng::Node* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    switch (tag) {
        case kTagReturn:
            GoBack();
            break;
        case kTagBuy:
            Buy();
            break;
        case kTagRow0:
        case kTagRow1:
        case kTagRow2:
        case kTagRow3:
            // The four row tags run from 3 to 6 without a gap, so tag 5 gives row 2.
            m_nSelect = tag - kTagRow0;
            SetBtnSelect(m_nSelect);
            break;
        default:
            break;
    }
}

// The two messages exclude each other, and the free-gold button appears only with the no-gold one,
// where more gold would help.
void CToolShop::ShowDialog(bool noGold) {
    if (!m_pMaskDlg) return;
    m_pMaskDlg->setVisible(true);
    m_pMaskDlg->SetCtlVisible(std::string(kNoGoldMessage), noGold);
    m_pMaskDlg->SetCtlVisible(std::string(kCountFullMessage), !noGold);
    m_pMaskDlg->SetCtlVisible(kTagDlgFreeGold, noGold);
}

void CToolShop::Buy() {
    GlobalGameRecord.LoadRecord();
    // Row 1 with 100 gold costs 80: 20 gold is left and the count goes up by one. With 79 gold the
    // record stays as it was and the dialog opens.
    switch (ShopEconomy::BuyTool(GlobalGameRecord.m_GameRecord, m_nSelect)) {
        case ShopEconomy::kToolCountIsFull:
            ShowDialog(false);
            return;
        case ShopEconomy::kToolNoGold:
            ShowDialog(true);
            return;
        case ShopEconomy::kToolBought:
            break;
        default:
            return;
    }
    GlobalGameRecord.SaveRecord();
    AddMove(m_nSelect);
    DrawGoldAndCounts();
}

void CToolShop::AddMove(int row) {
    if (row < 0 || row >= ShopEconomy::kToolRows) return;
    // The purchase is booked already; with every tag busy only the animation is skipped.
    if (m_FreeTags.empty()) {
        eng::log("tool shop: no free tag for the +1");
        return;
    }
    const eng::Size win = eng::Director::instance().getWinSize();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const eng::Vec2 start{win.width * kRows[row].addUpX, win.height * kRows[row].addUpY};
    // Taken from the front and returned at the back, so the tag freed longest ago is used next.
    const int tag = m_FreeTags.front();
    m_FreeTags.pop_front();

    eng::Ref<eng::Sprite> s = CreateScaledSprite("ImgToolAddUp.png", start);
    addChild(s, kZAddUp, tag);
    // The steps run one after another: half a second up, half a second fading, then the callback,
    // so a tag is busy for about a second. The rise is scaled from design pixels: at a height
    // scale of 1.5 it is 105.
    s->runAction(eng::Sequence::create(
        eng::MoveTo::create(kAddUpRiseSeconds, {start.x, start.y + kAddUpRise * sc.height}),
        eng::FadeOut::create(kAddUpFadeSeconds),
        eng::CallFuncN::create([this, tag](eng::Node* n) { AddMoveCallBack(n, tag); })));
}

void CToolShop::AddMoveCallBack(eng::Node*, int tag) {
    // The tag goes back to the pool only once its sprite is removed, so two of these sprites never
    // share one.
    removeChildByTag(tag, true);
    m_FreeTags.push_back(tag);
}

int CToolShop::OnMaskDlgCallBack(int tag) {
    if (tag == kTagDlgFreeGold) {
        if (m_pMaskDlg) m_pMaskDlg->setVisible(false);
        SceneFlow::GoIntegralWall(2);
    }
    return 1;
}

bool CToolShop::OnMaskDlgTouchFilter(eng::Vec2) { return false; }
