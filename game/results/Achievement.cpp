/*
 * Shows the achievements as a tall list that the player drags vertically between two limits.
 * CAchievement places the list layer between its background and its frame pictures, and
 * CAchievementCell reads the game record on entering to choose a picture for each row. Each of the
 * two layers loads its own atlas when constructed and unloads it on exit. Leaving by button or
 * back key ends in Close, which picks the destination from m_nCallType.
 */
#include "results/Achievement.h"

#include <cstdio>
#include <string>

#include "base/GlobalUtil.h"
#include "base/SceneFlow.h"
#include "base/ScreenBuild.h"
#include "state/GameRecord.h"
#include "state/GameStatus.h"

// ---------------------------------------------------------------- the list

eng::Ref<CAchievementCell> CAchievementCell::create() {
    return eng::Ref<CAchievementCell>(new CAchievementCell());
}

// The atlas must be loaded before onEnter, which creates the row sprites from its frames.
CAchievementCell::CAchievementCell() { eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas); }

std::string CAchievementCell::RowPicture(int n, bool won) {
    char name[32];
    std::snprintf(name, sizeof name, won ? "Imgcj_k%d.png" : "Imgcj_g%d.png", n);
    return name;
}

void CAchievementCell::onEnter() {
    eng::Layer::onEnter();
    const eng::Size sc = GlobalUtil::getScaleValue();
    const float x = 0.50f * getContentSize().width;

    GlobalGameRecord.LoadRecord();
    const tagGameRecordData& rec = GlobalGameRecord.m_GameRecord;
    for (int n = 1; n <= kRows; ++n) {
        const std::string picture = RowPicture(n, rec.Success[n - 1].bDone != 0);
        // Rows are counted down from the top: at scale 1, row 1 sits at y 2200 and row 20 at y 110
        // within the list.
        addChild(CreateScaledSprite(picture.c_str(), {x, (kRows + 1 - n) * kRowGap * sc.height}), 0);
    }
}

void CAchievementCell::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

// ---------------------------------------------------------------- the screen

eng::Ref<CAchievement> CAchievement::create() { return eng::Ref<CAchievement>(new CAchievement()); }

eng::Ref<eng::Scene> CAchievement::scene(int from) {
    eng::Ref<eng::Scene> s = eng::Scene::create();
    eng::Ref<CAchievement> layer = create();
    layer->m_nCallType = from;
    s->addChild(layer);
    return s;
}

CAchievement::CAchievement() {
    eng::SpriteFrameCache::instance().addSpriteFramesWithFile(kAtlas);
    setKeypadEnabled(true);
}

// Row 1 lies kRows * kRowGap above the list's origin, so this y brings it to 10 below 0.575 of the
// window height. For height 800 and scale 1 that is 460 - 2200 - 10 = -1750, with row 1 at 450.
float CAchievement::LowestListY() {
    const float h = eng::Director::instance().getWinSize().height;
    const float sy = GlobalUtil::getScaleValue().height;
    return 0.575f * h + CAchievementCell::kRowGap * sy * -CAchievementCell::kRows - 10.0f;
}

// A step past a limit lands exactly on it. With a lowest y of -1750, moving 50 up from -30 gives
// 0, and moving 50 down from -1740 gives -1750.
float CAchievement::ScrolledListY(float y, float dy) {
    if (dy > 0) return y + dy <= 0 ? y + dy : 0.0f;
    if (dy < 0) {
        const float lowest = LowestListY();
        return y + dy >= lowest ? y + dy : lowest;
    }
    return y;
}

void CAchievement::onEnter() {
    eng::Layer::onEnter();
    setTouchEnabled(true);
    const eng::Size win = eng::Director::instance().getWinSize();
    const float w = win.width, h = win.height;

    eng::Ref<CAchievementCell> list = CAchievementCell::create();
    list->setAnchorPoint({0, 0});
    list->setPosition(0, LowestListY());
    // Being above the background but below frame, title and heading, the rows slide beneath those
    // pictures. onTouchMoved finds the list again by its tag.
    addChild(list, kZList, kTagList);

    addChild(CreateScaledImage("ImgCommon/DefaultBack.png", {0.50f * w, 0.50f * h}), kZBack);
    addChild(CreateScaledSprite("ImgBackSmall.png", {0.50f * w, 0.825f * h}), kZFrame);
    addChild(CreateScaledSprite("ImgTitle.png", {0.50f * w, 0.75f * h}), kZTitle);
    addChild(CreateScaledSprite("ImgW.png", {0.50f * w, 0.87f * h}), kZHeading);

    static const tagButtonDef kButtons[] = {{kTagClose, "ImgClose1.png", "ImgClose2.png", 0.10f, 0.90f}};
    addChild(BuildButtonMenu(kButtons, [this](eng::Node* sender) { backCallback(sender); }), kZMenu);
}

void CAchievement::onExit() {
    eng::SpriteFrameCache::instance().removeSpriteFramesFromFile(kAtlas);
    eng::Layer::onExit();
}

void CAchievement::keyBackClicked() { Close(); }

void CAchievement::backCallback(eng::Node* sender) {
    if (!sender) return;
    switch (sender->getTag()) {
        case kTagClose:
            Close();
            break;
        default:
            break;
    }
}

void CAchievement::Close() {
    CGameStatus::PlayBtnSound();
    // Only the city result needs a way back of its own.
    if (m_nCallType == kFromResultOfCity) {
        SceneFlow::GoBackToResultOfCity();
        return;
    }
    // The title, also for a call type nobody passes: never a screen without a way out.
    SceneFlow::GoTitle();
}

bool CAchievement::onTouchBegan(eng::Touch*) { return true; }

void CAchievement::onTouchMoved(eng::Touch* touch) {
    eng::Node* list = getChildByTag(kTagList);
    if (!touch || !list) return;
    // This is the distance since the previous touch position, not since the start of the drag, so
    // it can be added to the list's current y. The x stays 0, which makes the drag purely
    // vertical.
    const float dy = touch->getLocation().y - touch->getPreviousLocation().y;
    list->setPosition(0, ScrolledListY(list->getPositionY(), dy));
}
