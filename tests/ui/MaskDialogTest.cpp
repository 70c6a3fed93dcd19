// The modal dialog: what it builds, which touches it takes, what it reports.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "ui/MaskDialog.h"

namespace {

// Registers a picture by size alone, without a texture. The size matters because it becomes the
// area a button answers to.
void AddFrame(const std::string& name, float w, float h) {
    eng::SpriteFrameCache::instance().addSpriteFrame(
        eng::SpriteFrame::create(name, "", eng::Rect(0, 0, w, h), false, {}, eng::Size(w, h)), name);
}

// A screen with one button of its own at (240, 100) and a dialog on top.
class COwner : public eng::Layer, public CMaskDlgOwner {
public:
    int OnMaskDlgCallBack(int tag) override {
        reported.push_back(tag);
        return 1;
    }
    // Counts the question before answering it, so a test can tell a refusal from never being
    // asked. With letThroughBelow at 0 no touch is let through.
    bool OnMaskDlgTouchFilter(eng::Vec2 p) override {
        ++filterAsked;
        return letThroughBelow > 0 && p.y < letThroughBelow;
    }
    std::vector<int> reported;
    int filterAsked = 0;
    float letThroughBelow = 0;
    int ownPresses = 0;
    COwner() = default;
};

class MaskDialogTest : public UiTest {
protected:
    enum { kTagYes = 8, kTagNo = 9 };
    // The buttons are 100 × 50 and these points lie at least 200 apart, so a tap on one cannot hit
    // another, and kEmpty hits none.
    static constexpr eng::Vec2 kYes{140, 400}, kNo{340, 400}, kOwnButton{240, 100}, kEmpty{240, 700};

    void SetUp() override {
        UiTest::SetUp();
        AddFrame("mdBack.png", 480, 800);
        AddFrame("md/pic.png", 50, 50);
        AddFrame("mdYes.png", 100, 50);
        AddFrame("mdYes2.png", 100, 50);
        AddFrame("mdNo.png", 100, 50);
        AddFrame("mdOff.png", 100, 50);
        AddFrame("ownBtn.png", 100, 50);
        eng::Director::instance().runWithScene(eng::Scene::create());
        owner = eng::makeRef<COwner>();
        auto item = eng::MenuItemImage::createWithFrames("ownBtn.png", "", "",
                                                         [this](eng::Node*) { ++owner->ownPresses; });
        item->setPosition(kOwnButton);
        owner->addChild(eng::Menu::create(item), 1);
        root()->addChild(owner);
        // Created but not yet added: the dialog turns its control records into nodes when it
        // enters, so a test adds its controls first and calls Enter() last.
        dlg = CMaskDialog::create();
    }

    void Picture(const std::string& name, int tag, eng::Vec2 pos, int z = 0) {
        tagMaskDlgCtlInfo info;
        info.nType = tagMaskDlgCtlInfo::kTypePicture;
        info.strNormal = name;
        info.nTag = tag;
        info.nZOrder = z;
        info.ptPos = pos;
        EXPECT_TRUE(dlg->AddCtlInfo(info));
    }
    void Button(const std::string& normal, int tag, eng::Vec2 pos, const std::string& disabled = "") {
        tagMaskDlgCtlInfo info;
        info.nType = tagMaskDlgCtlInfo::kTypeButton;
        info.strNormal = normal;
        // Only the Yes button gets a selected picture; the others pass an empty name, which lets a
        // test check that no node is made for it.
        info.strSelected = normal == "mdYes.png" ? "mdYes2.png" : "";
        info.strDisabled = disabled;
        info.nTag = tag;
        info.ptPos = pos;
        EXPECT_TRUE(dlg->AddCtlInfo(info));
    }
    // Sets the owner, then the controls, then enters. The background is a picture with tag 0, so
    // it is found on the dialog itself, while the two buttons are found in its menu.
    void YesNoDialog(int kind = CMaskDialog::kOwnerSetGame) {
        dlg->SetCallBackObject(owner.get(), kind);
        Picture("mdBack.png", 0, {240, 400});
        Button("mdYes.png", kTagYes, kYes, "mdOff.png");
        Button("mdNo.png", kTagNo, kNo);
        Enter();
    }
    // The owner is already in the running scene, so adding the dialog makes it enter at once and
    // build its nodes before the next line of the test. At z 3 it lies above the owner's menu at
    // 1.
    void Enter() { owner->addChild(dlg, 3); }

    eng::Ref<COwner> owner;
    eng::Ref<CMaskDialog> dlg;
};

}  // namespace

TEST(MaskDlgCtlInfo, DefaultsCopyAndClear) {
    tagMaskDlgCtlInfo a;
    EXPECT_TRUE(a.bVisible);
    EXPECT_TRUE(a.bEnable);
    EXPECT_FALSE(a.bFromFile);
    EXPECT_EQ(a.nType, 0);
    EXPECT_EQ(a.pNode, nullptr);

    eng::Ref<eng::Node> n = eng::Node::create();
    a.nType = 2;
    a.nTag = 7;
    a.strNormal = "x.png";
    a.ptPos = {1, 2};
    a.pNode = n.get();
    tagMaskDlgCtlInfo b(a);
    // The copy holds the same raw node pointer and does not clone the node, so the node has to be
    // kept alive by someone else, here n.
    EXPECT_EQ(b.pNode, n.get());
    EXPECT_EQ(b.strNormal, "x.png");
    EXPECT_EQ(b.ptPos, eng::Vec2(1, 2));

    const int refs = n->refCount();
    b.Clear();
    EXPECT_EQ(n->refCount(), refs);  // the record never owned it
    EXPECT_EQ(b.pNode, nullptr);
    EXPECT_EQ(b.nType, 0);
    EXPECT_EQ(b.nTag, 0);
    EXPECT_TRUE(b.strNormal.empty());
    EXPECT_EQ(b.ptPos, eng::Vec2());
}

TEST_F(MaskDialogTest, BuildsPicturesAndOneMenuOfButtonsOnEntry) {
    // The window size is set before the dialog enters because the controls are scaled while they
    // are built.
    eng::Director::instance().setWindowSize({720, 1280});
    YesNoDialog();
    ASSERT_NE(dlg->GetMenu(), nullptr);
    EXPECT_EQ(dlg->GetMenu()->getZOrder(), CMaskDialog::kZMenu);
    // Three records were added, but the menu holds the two buttons; the picture is a child of the
    // dialog.
    EXPECT_EQ(dlg->GetMenu()->getChildrenCount(), 2u);
    auto* yes = dynamic_cast<eng::MenuItemImage*>(dlg->GetMenu()->getChildByTag(kTagYes));
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(eng::pictureName(yes), "mdYes.png");
    EXPECT_NE(yes->getSelectedImage(), nullptr);
    EXPECT_NE(yes->getDisabledImage(), nullptr);
    auto* no = dynamic_cast<eng::MenuItemImage*>(dlg->GetMenu()->getChildByTag(kTagNo));
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(no->getSelectedImage(), nullptr);  // empty name: no picture
    EXPECT_FLOAT_EQ(yes->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(yes->getScaleY(), 1.6f);
    eng::Node* back = dlg->getChildByTag(0);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->getScaleY(), 1.6f);
}

TEST_F(MaskDialogTest, WithoutButtonsAnyTouchHidesItAndIsSwallowed) {
    dlg->SetCallBackObject(owner.get(), CMaskDialog::kOwnerSetGame);
    Picture("mdBack.png", 0, {240, 400});
    Enter();
    // With no button record there is no menu at all, so the dialog itself takes every touch while
    // it is visible.
    EXPECT_EQ(dlg->GetMenu(), nullptr);
    tap(kOwnButton);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(owner->ownPresses, 0);
    // Hiding through an outside touch is not reported; the owner hears of button presses only.
    EXPECT_TRUE(owner->reported.empty());
    // Hidden: the same touch now reaches the screen.
    tap(kOwnButton);
    EXPECT_EQ(owner->ownPresses, 1);
}

TEST_F(MaskDialogTest, ButtonsReportTheirTagAndTheDialogStays) {
    YesNoDialog();
    // A button press leaves the dialog open, so two taps in a row both report, in tap order.
    // Closing after an answer is up to the owner.
    tap(kNo);
    tap(kYes);
    EXPECT_EQ(owner->reported, (std::vector<int>{kTagNo, kTagYes}));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(owner->ownPresses, 0);
    tap(kEmpty);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(owner->reported.size(), 2u);
}

TEST_F(MaskDialogTest, DisabledOrHiddenButtonsCountAsOutside) {
    YesNoDialog();
    EXPECT_TRUE(dlg->GetCtlEnable(kTagYes));
    EXPECT_TRUE(dlg->SetCtlEnable(kTagYes, false));
    EXPECT_FALSE(dlg->GetCtlEnable(kTagYes));
    auto* yes = dynamic_cast<eng::MenuItemImage*>(dlg->GetMenu()->getChildByTag(kTagYes));
    EXPECT_EQ(yes->currentImage(), yes->getDisabledImage());
    // The menu does not take a touch on a disabled button, so it falls to the dialog, which hides
    // as for any touch outside.
    tap(kYes);
    EXPECT_FALSE(dlg->isVisible());

    dlg->setVisible(true);
    EXPECT_TRUE(dlg->SetCtlVisible(kTagNo, false));
    EXPECT_FALSE(dlg->GetCtlVisible(kTagNo));
    tap(kNo);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(owner->reported.empty());

    // Hidden dialog: touches over its buttons reach what lies below.
    dlg->SetCtlEnable(kTagYes, true);
    // The dialog is still hidden from the tap on No. Yes is enabled again first, so the silence
    // comes from the hidden dialog and not from a disabled button.
    tap(kYes);
    EXPECT_TRUE(owner->reported.empty());
}

TEST_F(MaskDialogTest, TheOwnersFilterLetsATouchThrough) {
    YesNoDialog();
    owner->letThroughBelow = 200;
    // The button's y of 100 is below the limit of 200, so the touch passes and the dialog stays.
    // The later tap at 700 is not let through and hides it.
    tap(kOwnButton);
    EXPECT_EQ(owner->ownPresses, 1);
    EXPECT_TRUE(dlg->isVisible());
    // At least once: how often the dialog asks during one touch is not part of the rule.
    EXPECT_GE(owner->filterAsked, 1);
    tap(kEmpty);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MaskDialogTest, OtherOwnerKindsAreNeverCalled) {
    for (int kind : {3, 6, -1}) {
        owner->reported.clear();
        owner->filterAsked = 0;
        // Every tap here has y below 800, so the filter would let it through if it were asked; the
        // zero count shows that it was not.
        owner->letThroughBelow = 800;
        // A new dialog for each kind, since controls cannot be built into one that has already
        // entered. It is removed at the end of the pass so that the next one is alone on the
        // owner.
        dlg = CMaskDialog::create();
        YesNoDialog(kind);
        tap(kYes);  // still pressed by its own menu, but nobody is told
        EXPECT_TRUE(owner->reported.empty()) << kind;
        EXPECT_EQ(owner->filterAsked, 0) << kind;
        EXPECT_TRUE(dlg->isVisible()) << kind;
        dlg->removeFromParent();
    }
}

TEST_F(MaskDialogTest, LookupsTakeTheFirstMatchAndCompareNamesExactly) {
    dlg->SetCallBackObject(owner.get(), CMaskDialog::kOwnerShop);
    // The picture shares tag 8 with the first button, and both buttons share a picture name, so
    // each lookup below has two candidates and the order of adding decides.
    Picture("md/pic.png", kTagYes, {50, 50});
    Button("mdYes.png", kTagYes, kYes);
    Button("mdYes.png", kTagNo, kNo);
    Enter();

    // By tag: the picture comes first, and pictures cannot be enabled.
    EXPECT_FALSE(dlg->SetCtlEnable(kTagYes, false));
    EXPECT_FALSE(dlg->GetCtlEnable(kTagYes));
    EXPECT_TRUE(dlg->SetCtlVisible(kTagYes, false));
    EXPECT_FALSE(dlg->getChildByTag(kTagYes)->isVisible());
    // Hiding by tag touched the first record alone: the button with the same tag sits in the menu
    // and is still visible.
    EXPECT_TRUE(dlg->GetMenu()->getChildByTag(kTagYes)->isVisible());

    // By name: the whole name, path included; the first record of that name.
    EXPECT_FALSE(dlg->SetCtlVisible(std::string("pic.png"), true));
    EXPECT_FALSE(dlg->GetCtlVisible(std::string("pic.png")));
    EXPECT_TRUE(dlg->SetCtlVisible(std::string("md/pic.png"), true));
    EXPECT_TRUE(dlg->GetCtlVisible(std::string("md/pic.png")));
    EXPECT_TRUE(dlg->SetCtlEnable(std::string("mdYes.png"), false));
    EXPECT_FALSE(dlg->GetCtlEnable(kTagYes + 0) );  // picture again: false
    // Tag 8 leads to the picture, so the button's state is read from its node. Only the first of
    // the two buttons named mdYes.png was disabled.
    EXPECT_FALSE(static_cast<eng::MenuItem*>(dlg->GetMenu()->getChildByTag(kTagYes))->isEnabled());
    EXPECT_TRUE(static_cast<eng::MenuItem*>(dlg->GetMenu()->getChildByTag(kTagNo))->isEnabled());

    // No match: false, nothing changes.
    EXPECT_FALSE(dlg->SetCtlVisible(42, false));
    EXPECT_FALSE(dlg->GetCtlVisible(42));
    // Upper and lower case count as different names.
    EXPECT_FALSE(dlg->SetCtlEnable(std::string("MDYES.PNG"), true));
}

TEST_F(MaskDialogTest, ControlsAddedAfterEntryAreNeverBuilt) {
    YesNoDialog();
    // AddCtlInfo still accepts the record after entry, as the helper checks, but no node is made
    // for it.
    Button("mdNo.png", 20, {240, 200});
    EXPECT_EQ(dlg->GetMenu()->getChildByTag(20), nullptr);
    // Reading the visibility needs a node and gives false without one, while setting it succeeds
    // as soon as the record is found.
    EXPECT_FALSE(dlg->GetCtlVisible(20));
    EXPECT_TRUE(dlg->SetCtlVisible(20, true));  // the record is there, its node is not
    // Nothing was built at this point, so the tap counts as outside and hides the dialog.
    tap({240, 200});
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(MaskDialogTest, ADialogButtonBeatsAScreenButtonBeneathIt) {
    // The screen's menu registered first, at the menus' priority.
    auto under = eng::MenuItemImage::createWithFrames("ownBtn.png", "", "", [this](eng::Node*) { ++owner->ownPresses; });
    // Exactly where the dialog's No button will be, so one tap falls on both and the counts show
    // which one took it.
    under->setPosition(kNo);
    owner->addChild(eng::Menu::create(under), 1);
    YesNoDialog();
    tap(kNo);
    EXPECT_EQ(owner->reported, std::vector<int>{kTagNo});
    EXPECT_EQ(owner->ownPresses, 0);
}
