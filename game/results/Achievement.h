#pragma once
// The twenty achievements as a list the player drags up and down, each row
// won or not yet won. Opened from the title and from the city result, and
// returns to the one it came from.
#include "engine/Engine.h"

// The list itself: twenty rows, built (and the flags read) when it enters.
class CAchievementCell : public eng::Layer {
public:
    static constexpr int kRows = 20;
    static constexpr float kRowGap = 110.0f;  // design pixels between rows
    static constexpr const char* kAtlas = "ImgAchievement/ImgAchievementCell.plist";

    static eng::Ref<CAchievementCell> create();
    const char* gameClassName() const override { return "CAchievementCell"; }

    // "Imgcj_k%d.png" when achievement n (1-20) is won, else "Imgcj_g%d.png".
    static std::string RowPicture(int n, bool won);

    void onEnter() override;
    void onExit() override;

protected:
    CAchievementCell();
};

class CAchievement : public eng::Layer {
public:
    enum { kTagClose = 1, kTagList = 1000 };
    enum { kZBack = 0, kZList = 1, kZFrame = 2, kZTitle = 3, kZHeading = 4, kZMenu = 5 };
    enum { kFromTitle = 1, kFromResultOfCity = 3 };
    static constexpr const char* kAtlas = "ImgAchievement/ImgAchievement.plist";

    static eng::Ref<CAchievement> create();
    static eng::Ref<eng::Scene> scene(int from);
    const char* gameClassName() const override { return "CAchievement"; }

    // The list's y at the start, also the lowest it goes (row 1 near the top).
    static float LowestListY();
    // Where a drag of dy moves the list from y: between LowestListY() and 0.
    static float ScrolledListY(float y, float dy);

    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void backCallback(eng::Node* sender);

    int m_nCallType = kFromTitle;

protected:
    CAchievement();

private:
    void Close();
};
