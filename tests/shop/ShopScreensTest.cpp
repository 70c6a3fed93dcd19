// The shop hub, tool shop, skill upgrade and offer wall driven in-process.
#include <algorithm>
#include <string>

#include "ShopFixture.h"
#include "shop/IntegralWall.h"
#include "shop/Shop.h"
#include "shop/SkillUpgrade.h"
#include "shop/ToolShop.h"

namespace {

bool HasTag(eng::Node* layer, int tag) { return layer->getChildByTag(tag) != nullptr; }

}  // namespace

// ---------------------------------------------------------------- shop hub

TEST_F(ShopTest, MusicIsChargedOnceEvenWhenTheHostRefusesTheDownload) {
    // 4000 gold pays for exactly two downloads, so a wrong extra charge at the owed step would
    // show in the balance at once.
    saveRecord([](tagGameRecordData& r) { r.nGold = 4000; });
    host.SetAnswer("DownLoadMusic", "0");
    show(CShop::scene);
    CShop* shop = layer<CShop>();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Number(shop, CShop::kTagGold, "ImgShopBNum"), "4000");
    EXPECT_TRUE(hostCalls.empty());

    // Pressing the music button only opens the dialog; the charge and the host call come from its
    // OK button.
    ASSERT_TRUE(pressPicture("ImgShop/downMusic1.png"));
    ASSERT_TRUE(shop->GetMaskDlg()->isVisible());
    ASSERT_TRUE(pressPicture("ImgShop/ShopTrue.png"));
    EXPECT_FALSE(shop->GetMaskDlg()->isVisible());
    EXPECT_EQ(savedRecord().nGold, 2000);
    EXPECT_EQ(savedRecord().bMusicOwed, 1);
    EXPECT_EQ(Number(shop, CShop::kTagGold, "ImgShopBNum"), "2000");
    // This must be an ASSERT, because the next line calls back() on the list, which needs at least
    // one entry.
    ASSERT_EQ(HostCallsNamed("DownLoadMusic"), 1);
    EXPECT_NE(hostCalls.back().find("/d.aspx?id=7)"), std::string::npos) << hostCalls.back();

    // Owed: the next OK only opens the page, and charges nothing.
    pressPicture("ImgShop/downMusic1.png");
    pressPicture("ImgShop/ShopTrue.png");
    EXPECT_EQ(HostCallsNamed("OpenWebUrl"), 1);
    EXPECT_EQ(savedRecord().nGold, 2000);
    EXPECT_EQ(savedRecord().bMusicOwed, 0);

    // The debt was settled by the page, so this is a fresh purchase: 2000 is charged again, and
    // the second download call adds to the refused one.
    host.SetAnswer("DownLoadMusic", "1");
    pressPicture("ImgShop/downMusic1.png");
    pressPicture("ImgShop/ShopTrue.png");
    EXPECT_EQ(savedRecord().nGold, 0);  // exactly 2000 is enough
    EXPECT_EQ(savedRecord().bMusicOwed, 0);
    EXPECT_EQ(Number(shop, CShop::kTagGold, "ImgShopBNum"), "0");
    EXPECT_EQ(HostCallsNamed("DownLoadMusic"), 2);
}

TEST_F(ShopTest, MusicDialogBlocksTheHubAndTooLittleGoldCallsNoHost) {
    // One gold below the price, so even a confirmed purchase must stop before it reaches the host.
    saveRecord([](tagGameRecordData& r) { r.nGold = 1999; });
    show(CShop::scene);
    CShop* shop = layer<CShop>();
    ASSERT_TRUE(pressPicture("ImgShop/downMusic1.png"));
    // Over the hub's tools button: the dialog closes and the touch goes no further.
    ASSERT_TRUE(pressPicture("ImgShopByTool1.png"));
    EXPECT_FALSE(shop->GetMaskDlg()->isVisible());
    EXPECT_EQ(screen(), "CShop");

    // Cancel and a confirmed but unaffordable purchase have to end alike: no host call, the same
    // saved gold and the same drawn number.
    pressPicture("ImgShop/downMusic1.png");
    pressPicture("ImgShop/ShopFalse.png");
    EXPECT_FALSE(shop->GetMaskDlg()->isVisible());
    pressPicture("ImgShop/downMusic1.png");
    pressPicture("ImgShop/ShopTrue.png");
    EXPECT_TRUE(hostCalls.empty());
    EXPECT_EQ(savedRecord().nGold, 1999);
    EXPECT_EQ(Number(shop, CShop::kTagGold, "ImgShopBNum"), "1999");

    // The back key leaves even over the dialog, with the click.
    pressPicture("ImgShop/downMusic1.png");
    // Counted after the dialog is open, so that only the sound of the back key is measured.
    const int clicks = effects();
    pressBack();
    EXPECT_EQ(screen(), "CSelGameScene");
    EXPECT_EQ(effects(), clicks + 1);
}

// Starts each case from a new hub and follows one button. Besides the screen reached, it checks
// the call type the hub hands over, which the tool shop and the wall later use to find their way
// back.
TEST_F(ShopTest, HubButtonsLeadToTheirScreensAndTellThemTheWayBack) {
    struct Case {
        const char* button;
        const char* screen;
        int toolCall, wallCall;  // -1: not looked at
        bool click;
    } cases[] = {
        {"ImgShopReturn1.png", "CSelGameScene", -1, -1, true},
        {"ImgShopByTool1.png", "CToolShop", 0, -1, false},
        {"ImgShopUpLevel1.png", "CSkillUpgrade", -1, -1, false},
        {"ImgShopMianFeiLB1.png", "CIntegralWall", -1, 0, false},
    };
    for (const Case& c : cases) {
        // The call types are static and outlive a screen. Starting from 7, a value the hub does
        // not hand over, shows that the 0 expected below was written by this button press.
        CToolShop::m_nCallType = 7;
        CIntegralWall::m_nCallType = 7;
        show(CShop::scene);
        const int clicks = effects();
        ASSERT_TRUE(pressPicture(c.button)) << c.button;
        EXPECT_EQ(screen(), c.screen) << c.button;
        // Only Return has the click; the other three must lead on without adding any sound.
        EXPECT_EQ(effects(), clicks + (c.click ? 1 : 0)) << c.button;
        if (c.toolCall >= 0) {
            EXPECT_EQ(CToolShop::m_nCallType, c.toolCall);
        }
        if (c.wallCall >= 0) {
            EXPECT_EQ(CIntegralWall::m_nCallType, c.wallCall);
        }
    }
}

// ---------------------------------------------------------------- tool shop

class ToolShopTest : public ShopTest {
protected:
    // Saves a record with the given gold and a count in one row only, then opens the tool shop as
    // if from the city result screen. The record has to be saved first because the screen draws
    // its numbers from it on entry. The ASSERT leaves just this helper, not the calling test.
    void Enter(int gold, int count = 0, int row = 0) {
        saveRecord([&](tagGameRecordData& r) {
            r.nGold = gold;
            for (tagToolStock& t : r.Tools) t.nToolCount = 0;
            r.Tools[row].nToolCount = count;
        });
        CToolShop::m_nCallType = CToolShop::kCallResultOfCity;
        show(CToolShop::scene);
        shop = layer<CToolShop>();
        ASSERT_NE(shop, nullptr);
    }
    // Gives 1 for a selected row and 0 for an unselected one. A missing menu or row gives 99,
    // which matches neither, so a lost control cannot pass for an unselected one.
    unsigned RowState(int row) {
        eng::Node* menu = shop->getChildByTag(CToolShop::kTagMenu);
        auto* t = menu ? menu->getChildByTagAs<eng::MenuItemToggle>(CToolShop::kTagRow0 + row) : nullptr;
        return t ? t->getSelectedIndex() : 99;
    }
    // Belongs to the screen opened last, so it has to be fetched again after each further show of
    // the tool shop.
    CToolShop* shop = nullptr;
};

// Follows a purchase from row selection through the saved record to the redrawn numbers, then the
// floating pictures until they are gone.
TEST_F(ToolShopTest, BuyingRaisesTheSelectedRowAndFloatsAPlusOne) {
    Enter(200);
    EXPECT_EQ(Number(shop, CToolShop::kTagGold, "ImgTool_Gold"), "200");
    const char* prices[4] = {"10", "80", "100", "150"};
    // The numbers of neighbouring rows are 10 tags apart because Number reads ten tags for each of
    // them. Row 2, for example, has its count at kTagCount0 + 20.
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(Number(shop, CToolShop::kTagPrice0 + 10 * r, "ImgTool_ToolGold"), prices[r]);
        EXPECT_EQ(Number(shop, CToolShop::kTagCount0 + 10 * r, "ImgTool_Num"), "0");
    }
    EXPECT_EQ(RowState(0), 1u);  // row 0 starts selected
    EXPECT_EQ(RowState(2), 0u);

    // Selecting row 2 must also switch row 0 off, since Buy works on a single selected row.
    ASSERT_TRUE(pressPicture("ImgTool_RS1.png"));
    EXPECT_EQ(shop->GetSelect(), 2);
    EXPECT_EQ(RowState(0), 0u);
    EXPECT_EQ(RowState(2), 1u);

    // Taken after the row was pressed, so a sound from the selection does not count against Buy.
    const int clicks = effects();
    ASSERT_TRUE(pressPicture("ImgTool_BtnBuy1.png"));
    EXPECT_EQ(effects(), clicks);  // Buy has no click
    EXPECT_EQ(savedRecord().nGold, 100);
    EXPECT_EQ(savedRecord().Tools[2].nToolCount, 1);
    EXPECT_EQ(Number(shop, CToolShop::kTagGold, "ImgTool_Gold"), "100");
    EXPECT_EQ(Number(shop, CToolShop::kTagCount0 + 20, "ImgTool_Num"), "1");
    pressPicture("ImgTool_BtnBuy1.png");  // a second one while the first still floats
    EXPECT_EQ(savedRecord().nGold, 0);
    EXPECT_EQ(Number(shop, CToolShop::kTagCount0 + 20, "ImgTool_Num"), "2");
    // Each floating picture holds a tag of its own from a pool of 100. Two purchases in quick
    // succession take the first two tags and leave 98, so the second picture does not replace the
    // first.
    ASSERT_TRUE(HasTag(shop, CToolShop::kTagAddUpFirst));
    ASSERT_TRUE(HasTag(shop, CToolShop::kTagAddUpFirst + 1));
    EXPECT_EQ(eng::pictureName(shop->getChildByTag(CToolShop::kTagAddUpFirst)), "ImgToolAddUp.png");
    EXPECT_EQ(shop->GetFreeTagCount(), 98u);

    // Long enough for both pictures to finish. Their tags must then go back to the pool, or
    // repeated buying would use it up.
    runSeconds(1.1f);
    EXPECT_FALSE(HasTag(shop, CToolShop::kTagAddUpFirst));
    EXPECT_FALSE(HasTag(shop, CToolShop::kTagAddUpFirst + 1));
    EXPECT_EQ(shop->GetFreeTagCount(), 100u);

    // The next entry starts on row 0 again.
    show(CToolShop::scene);
    // The show above built a new layer, so the old pointer must not be used for the checks below.
    shop = layer<CToolShop>();
    EXPECT_EQ(RowState(0), 1u);
    EXPECT_EQ(RowState(2), 0u);
}

TEST_F(ToolShopTest, NoGoldOffersFreeGoldAndTheWallComesBackHere) {
    // One gold less than the price of row 0, which is the row selected on entry and so the one Buy
    // applies to.
    Enter(9);
    pressPicture("ImgTool_BtnBuy1.png");
    CMaskDialog* dlg = shop->GetMaskDlg();
    ASSERT_TRUE(dlg->isVisible());
    // One dialog holds both messages and the free gold button, so each refusal has to show its own
    // parts and hide the rest.
    EXPECT_TRUE(dlg->GetCtlVisible(std::string(CToolShop::kNoGoldMessage)));
    EXPECT_FALSE(dlg->GetCtlVisible(std::string(CToolShop::kCountFullMessage)));
    EXPECT_TRUE(dlg->GetCtlVisible(CToolShop::kTagDlgFreeGold));
    EXPECT_EQ(savedRecord().nGold, 9);
    EXPECT_EQ(savedRecord().Tools[0].nToolCount, 0);

    ASSERT_TRUE(pressPicture("ImgCommon/ImgMask_MianFei1.png"));
    EXPECT_EQ(screen(), "CIntegralWall");
    // The wall and the tool shop each keep their own call type. The detour sets only the wall's,
    // so the tool shop still knows that it was opened from the city result.
    EXPECT_EQ(CIntegralWall::m_nCallType, CIntegralWall::kCallToolShop);
    pressBack();
    EXPECT_EQ(screen(), "CToolShop");
    EXPECT_EQ(CToolShop::m_nCallType, CToolShop::kCallResultOfCity);  // its own way back kept
}

TEST_F(ToolShopTest, FullCountIsRefusedEvenWithGoldAndTheDialogHasNoButton) {
    // 1000 gold would pay for the tool, so only the full count can be the cause of the refusal.
    Enter(1000, 99);
    pressPicture("ImgTool_BtnBuy1.png");
    CMaskDialog* dlg = shop->GetMaskDlg();
    ASSERT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->GetCtlVisible(std::string(CToolShop::kNoGoldMessage)));
    EXPECT_TRUE(dlg->GetCtlVisible(std::string(CToolShop::kCountFullMessage)));
    // More gold would not help against a full count, so the free gold button stays hidden.
    EXPECT_FALSE(dlg->GetCtlVisible(CToolShop::kTagDlgFreeGold));
    EXPECT_EQ(savedRecord().nGold, 1000);
    EXPECT_EQ(savedRecord().Tools[0].nToolCount, 99);

    press({240, 400});  // any touch closes it, and presses nothing
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(screen(), "CToolShop");

    // 98 can still become 99.
    saveRecord([](tagGameRecordData& r) { r.Tools[0].nToolCount = 98; });
    // The record was changed behind the open screen, which still showed 99. The purchase succeeds
    // because it goes by the record and not by the drawn number.
    pressPicture("ImgTool_BtnBuy1.png");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(savedRecord().Tools[0].nToolCount, 99);
    EXPECT_EQ(Number(shop, CToolShop::kTagCount0, "ImgTool_Num"), "99");
}

// Tries each way back with the button and with the back key, which must agree. Call type 5 matches
// no screen: the click is played, but the tool shop stays open.
TEST_F(ToolShopTest, ReturnGoesWhereTheShopWasOpenedFrom) {
    struct Case {
        int callType;
        const char* screen;
    } cases[] = {
        {CToolShop::kCallShop, "CShop"},
        {CToolShop::kCallResultOfCity, "CResultOfCity"},
        {CToolShop::kCallResultOfProvice, "CResultOfProvice"},
        {5, "CToolShop"},
    };
    for (bool key : {false, true}) {
        for (const Case& c : cases) {
            CToolShop::m_nCallType = c.callType;
            show(CToolShop::scene);
            const int clicks = effects();
            if (key)
                pressBack();
            else
                ASSERT_TRUE(pressPicture("ImgTool_BtnReturn1.png"));
            EXPECT_EQ(screen(), c.screen) << c.callType << (key ? " key" : " button");
            // The click; a result screen may add a sound of its own.
            EXPECT_GE(effects(), clicks + 1);
            // With no new screen opened, nothing else can play a sound, so here the count has to
            // be exact.
            if (c.callType == 5) {
                EXPECT_EQ(effects(), clicks + 1);
            }
        }
    }
}

// ---------------------------------------------------------------- skill upgrade

class SkillTest : public ShopTest {
protected:
    // Saves the character, level and gold before opening the screen, which draws from the record
    // on entry. In these tests sex 1 gives the Girl pictures, 2 the Boy pictures and 0 neither.
    void Enter(int sex, int level, int gold) {
        saveRecord([&](tagGameRecordData& r) {
            r.nSex = sex;
            r.nSkillLevel = level;
            r.nGold = gold;
        });
        show(CSkillUpgrade::scene);
        skill = layer<CSkillUpgrade>();
        ASSERT_NE(skill, nullptr);
    }
    // Counts how many of the three marks exist; HasTag adds 1 for each one found. The tests expect
    // as many marks as the level.
    int Marks() {
        int n = 0;
        for (int t = CSkillUpgrade::kTagMark1; t < CSkillUpgrade::kTagMark1 + 3; ++t) n += HasTag(skill, t);
        return n;
    }
    // Which dialog message shows, "" when none.
    std::string Message() {
        // The names of all visible messages are joined. If two were shown at once, the result
        // would equal no single name and the comparison would fail.
        CMaskDialog* d = skill->GetMaskDlg();
        std::string shown;
        for (const char* m : {CSkillUpgrade::kNoGoldMessage, "ImgSkill_Level1.png", "ImgSkill_Level2.png",
                              "ImgSkill_Level3.png", CSkillUpgrade::kMaxLevelMessage})
            if (d->GetCtlVisible(std::string(m))) shown += m;
        return shown;
    }
    // An empty string means that no level picture was drawn, as happens without a character.
    std::string LevelPicture() {
        eng::Node* n = skill->getChildByTag(CSkillUpgrade::kTagLevelPicture);
        return n ? eng::pictureName(n) : "";
    }
    CSkillUpgrade* skill = nullptr;
};

TEST_F(SkillTest, HundredGoldBuysTheFirstLevel) {
    // One gold short of the first price, 100, so the first press of Up is refused and the second,
    // after one more gold, succeeds.
    Enter(1, 0, 99);
    EXPECT_EQ(LevelPicture(), "ImgSkill_GirlLevel0.png");
    EXPECT_TRUE(shows("ImgSkill_Girl.png"));
    EXPECT_EQ(Number(skill, CSkillUpgrade::kTagPrice, "ImgSkill_SkillGold_"), "100");
    EXPECT_EQ(Marks(), 0);

    const int clicks = effects();
    ASSERT_TRUE(pressPicture("ImgSkill_Up1.png"));
    EXPECT_EQ(effects(), clicks + 1);  // Up has the click
    ASSERT_TRUE(skill->GetMaskDlg()->isVisible());
    EXPECT_EQ(Message(), CSkillUpgrade::kNoGoldMessage);
    EXPECT_TRUE(skill->GetMaskDlg()->GetCtlVisible(CSkillUpgrade::kTagDlgFreeGold));
    EXPECT_EQ(savedRecord().nSkillLevel, 0);
    EXPECT_EQ(savedRecord().nGold, 99);
    // The dialog takes the next touch for itself, so it has to be closed before Up can be pressed
    // again.
    press({240, 700});
    EXPECT_FALSE(skill->GetMaskDlg()->isVisible());

    saveRecord([](tagGameRecordData& r) { r.nGold = 100; });
    pressPicture("ImgSkill_Up1.png");
    EXPECT_EQ(savedRecord().nSkillLevel, 1);
    EXPECT_EQ(savedRecord().nGold, 0);
    // The success message carries the new level's number, and the picture, the marks and the next
    // price must all have moved on with it.
    EXPECT_EQ(Message(), "ImgSkill_Level1.png");
    // The button was visible after the refusal, so a success has to hide it again in the same
    // dialog.
    EXPECT_FALSE(skill->GetMaskDlg()->GetCtlVisible(CSkillUpgrade::kTagDlgFreeGold));
    EXPECT_EQ(LevelPicture(), "ImgSkill_GirlLevel1.png");
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(Number(skill, CSkillUpgrade::kTagPrice, "ImgSkill_SkillGold_"), "300");
    EXPECT_EQ(Number(skill, CSkillUpgrade::kTagGold, "ImgSkill_SkillGold_"), "0");
}

TEST_F(SkillTest, TheThirdLevelIsTheLast) {
    // The third level costs 500, so 600 gold leaves 100.
    Enter(2, 2, 600);
    EXPECT_EQ(LevelPicture(), "ImgSkill_BoyLevel2.png");
    EXPECT_EQ(Marks(), 2);
    pressPicture("ImgSkill_Up1.png");
    EXPECT_EQ(savedRecord().nSkillLevel, 3);
    EXPECT_EQ(savedRecord().nGold, 100);
    EXPECT_EQ(Message(), "ImgSkill_Level3.png");
    EXPECT_EQ(Marks(), 3);
    // There is no price after level 3, so no digits are drawn and Number returns an empty string
    // rather than "0".
    EXPECT_EQ(Number(skill, CSkillUpgrade::kTagPrice, "ImgSkill_SkillGold_"), "");
    EXPECT_EQ(LevelPicture(), "ImgSkill_BoyLevel3.png");

    // Closes the level message first; otherwise the touch meant for Up would only close the
    // dialog.
    press({240, 700});
    pressPicture("ImgSkill_Up1.png");
    EXPECT_EQ(Message(), CSkillUpgrade::kMaxLevelMessage);
    EXPECT_EQ(savedRecord().nGold, 100);
    EXPECT_EQ(savedRecord().nSkillLevel, 3);
}

TEST_F(SkillTest, NoCharacterShowsNoCharacterPictures) {
    // Level 1 with no character: the marks and the price follow the level alone, so one mark and
    // the 300 for level 2 still appear.
    Enter(0, 1, 50);
    EXPECT_FALSE(shows("ImgSkill_Girl.png"));
    EXPECT_FALSE(shows("ImgSkill_Boy.png"));
    EXPECT_EQ(LevelPicture(), "");
    EXPECT_EQ(Marks(), 1);
    EXPECT_EQ(Number(skill, CSkillUpgrade::kTagPrice, "ImgSkill_SkillGold_"), "300");
}

TEST_F(SkillTest, FreeGoldGoesToTheWallWhichReturnsHereAndReturnGoesToTheHub) {
    // With no gold, the first press of Up is certain to open the dialog that holds the free gold
    // button.
    Enter(1, 0, 0);
    pressPicture("ImgSkill_Up1.png");
    ASSERT_TRUE(pressPicture("ImgCommon/ImgMask_MianFei1.png"));
    EXPECT_EQ(screen(), "CIntegralWall");
    EXPECT_EQ(CIntegralWall::m_nCallType, CIntegralWall::kCallSkillUpgrade);
    ASSERT_TRUE(pressPicture("WallBtnBack.png"));
    EXPECT_EQ(screen(), "CSkillUpgrade");
    ASSERT_TRUE(pressPicture("ImgSkill_Return1.png"));
    EXPECT_EQ(screen(), "CShop");
    // Opened again so that the back key is tried as well; it has to lead to the hub just as the
    // Return button does.
    show(CSkillUpgrade::scene);
    pressBack();
    EXPECT_EQ(screen(), "CShop");
}

// ---------------------------------------------------------------- offer wall

class WallTest : public ShopTest {
protected:
    // Leaves CIntegralWall::m_nCallType alone, so a test that cares about the way back sets it
    // before calling this.
    void Enter(int gold) {
        saveRecord([&](tagGameRecordData& r) { r.nGold = gold; });
        show(CIntegralWall::scene);
        wall = layer<CIntegralWall>();
        ASSERT_NE(wall, nullptr);
    }
    std::string Points() { return Number(wall, CIntegralWall::kTagPoints, "WallNum"); }
    std::string PointsGold() { return Number(wall, CIntegralWall::kTagPointsGold, "WallNum"); }
    std::string Gold() { return Number(wall, CIntegralWall::kTagGold, "WallNum"); }
    // False both for a hidden node and for a missing one.
    bool Visible(int tag) {
        eng::Node* n = wall->getChildByTag(tag);
        return n && n->isVisible();
    }
    CIntegralWall* wall = nullptr;
};

// While the host answers 0, the check keeps running; the first positive balance is drawn and ends
// it. Converting is a separate step that needs a button press.
TEST_F(WallTest, TheBalanceIsAskedForOnEntryUntilTheHostHasPoints) {
    host.SetAnswer("GetWallMoney", "0");
    Enter(5);
    EXPECT_EQ(Gold(), "5");
    // Checks fall at 0.5, 1.0, 1.5 and 2.0 s, which makes four calls. The extra 0.05 s keeps the
    // last one inside the run despite rounding.
    runSeconds(2.05f);
    EXPECT_EQ(HostCallsNamed("GetWallMoney"), 4);  // every 0.5 s while the host says 0
    EXPECT_TRUE(wall->IsChecking());
    EXPECT_EQ(Points(), "0");

    host.SetAnswer("GetWallMoney", "100");
    runSeconds(0.5f);
    EXPECT_FALSE(wall->IsChecking());
    EXPECT_EQ(Points(), "100");
    EXPECT_EQ(PointsGold(), "100");
    // Once points have been found, two more seconds must bring no further question to the host.
    const int asked = HostCallsNamed("GetWallMoney");
    runSeconds(2.0f);
    EXPECT_EQ(HostCallsNamed("GetWallMoney"), asked);
    EXPECT_EQ(savedRecord().nGold, 5);  // showing is not converting

    ASSERT_TRUE(pressPicture("WallBtnOpen.png"));
    EXPECT_EQ(HostCallsNamed("OpenWall"), 1);
}

// Starts with 7 gold and 35 points, so a single conversion gives 42, while a doubled one would
// give 77.
TEST_F(WallTest, ConvertingTurnsEveryPointIntoGoldOnce) {
    host.SetAnswer("GetWallMoney", "35");
    Enter(7);
    runSeconds(0.6f);  // the entry check shows 35
    ASSERT_TRUE(pressPicture("WallBtnCost.png"));
    ASSERT_TRUE(pressPicture("WallBtnCost.png"));  // twice before the host answers
    // Time for one check, at which the conversion is carried out. Both presses before it must lead
    // to a single CostWallMoney call.
    runSeconds(0.6f);
    EXPECT_EQ(savedRecord().nGold, 42);
    EXPECT_EQ(HostCallsNamed("CostWallMoney"), 1);
    // std::find compares whole entries, so the call must name the full balance, 35.
    EXPECT_NE(std::find(hostCalls.begin(), hostCalls.end(), "host CostWallMoney(35)"), hostCalls.end());
    EXPECT_NE(std::find(logs.begin(), logs.end(), "1*** 35"), logs.end());
    EXPECT_TRUE(Visible(CIntegralWall::kTagSuccess));
    EXPECT_EQ(Points(), "0");
    EXPECT_EQ(PointsGold(), "0");
    EXPECT_EQ(Gold(), "42");
    EXPECT_FALSE(wall->IsChecking());

    press({240, 600});  // the next touch hides the message
    EXPECT_FALSE(Visible(CIntegralWall::kTagSuccess));

    // The substitute host spent its points: converting again waits for more.
    pressPicture("WallBtnCost.png");
    // Covers two checks, at 0.5 and 1.0 s. Both find nothing, so the wall goes on asking and the
    // gold stays at 42.
    runSeconds(1.1f);
    EXPECT_TRUE(wall->IsChecking());
    EXPECT_EQ(savedRecord().nGold, 42);
}

// Negative answers are drawn as 0 and must never reduce the gold. Unlike an answer of 0, which
// leaves the wall waiting, they bring up the no-points message when converting.
TEST_F(WallTest, AHostWithNoPointsChangesNoGold) {
    for (const char* answer : {"-1", "-20"}) {
        host.SetAnswer("GetWallMoney", answer);
        Enter(10);
        runSeconds(0.6f);
        EXPECT_EQ(Points(), "0") << answer;
        EXPECT_EQ(PointsGold(), "0") << answer;
        pressPicture("WallBtnCost.png");
        runSeconds(0.6f);
        EXPECT_TRUE(Visible(CIntegralWall::kTagNoPoints)) << answer;
        EXPECT_FALSE(Visible(CIntegralWall::kTagSuccess));
        // Nothing may be spent at the host when there is nothing to convert.
        EXPECT_EQ(HostCallsNamed("CostWallMoney"), 0);
        EXPECT_EQ(savedRecord().nGold, 10);
        press({240, 600});
        EXPECT_FALSE(Visible(CIntegralWall::kTagNoPoints));
    }
}

// Call type 9 matches no screen, so Return plays its click and the wall stays open.
TEST_F(WallTest, ReturnGoesWhereTheWallWasOpenedFrom) {
    struct Case {
        int callType;
        const char* screen;
    } cases[] = {
        {CIntegralWall::kCallShop, "CShop"},
        {CIntegralWall::kCallResultOfCity, "CResultOfCity"},
        {CIntegralWall::kCallToolShop, "CToolShop"},
        {CIntegralWall::kCallSkillUpgrade, "CSkillUpgrade"},
        {9, "CIntegralWall"},
    };
    for (const Case& c : cases) {
        // Set before Enter, which opens the wall without touching the call type.
        CIntegralWall::m_nCallType = c.callType;
        Enter(0);
        const int clicks = effects();
        ASSERT_TRUE(pressPicture("WallBtnBack.png"));
        EXPECT_EQ(screen(), c.screen) << c.callType;
        // The screen returned to may play a sound too, so only the minimum is fixed; the exact
        // count is checked where no screen opens.
        EXPECT_GE(effects(), clicks + 1);
        if (c.callType == 9) {
            EXPECT_EQ(effects(), clicks + 1);
        }
    }
}
