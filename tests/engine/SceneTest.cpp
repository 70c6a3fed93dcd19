/*
 * Checks scene switching, the JSON dump of a node tree, the searches that find a visible node by
 * text or picture, and the state the audio engine remembers. A scene handed to replaceScene()
 * waits until the end of the frame, so those tests call run() before looking at the new scene. The
 * dump and search tests build a tree and read it back without stepping frames. Dump and searches
 * both follow drawing order, so a child's z decides where it turns up.
 */
#include "EngineFixture.h"

using namespace eng;

using Scenes = EngineTest;

TEST_F(Scenes, CrossFadeEntersIncomingAtStartAndRunsItAtTheEnd) {
    auto next = Scene::create();
    auto layer = Layer::create();
    next->addChild(layer);
    // The transition is itself a scene that wraps the next one, and it becomes the running scene
    // at the end of the first frame.
    Director::instance().replaceScene(TransitionCrossFade::create(1.5f, next));
    run(1);
    auto* t = dynamic_cast<TransitionScene*>(Director::instance().runningScene());
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(scene->isRunning());  // still shown, fading out
    // Touches are off while both scenes are live and come back once the incoming scene has taken
    // over.
    EXPECT_FALSE(TouchDispatcher::instance().isDispatchEvents());
    // The first frame merely installed the transition, so its 1.5 s are counted from here: after
    // 44 frames it is still running and the 45th completes it.
    run(44);
    EXPECT_NE(Director::instance().runningScene(), next.get());
    run(1);  // 45 frames = 1.5 s
    EXPECT_EQ(Director::instance().runningScene(), next.get());
    EXPECT_FALSE(scene->isRunning());
    EXPECT_TRUE(layer->isRunning());
    EXPECT_TRUE(TouchDispatcher::instance().isDispatchEvents());
}

TEST_F(Scenes, ReplaceAppliesAtFrameEndAndEndSetsTheFlag) {
    auto a = Scene::create(), b = Scene::create();
    Director::instance().replaceScene(a);
    Director::instance().replaceScene(b);  // last wins
    EXPECT_EQ(Director::instance().runningScene(), scene.get());
    run(1);
    EXPECT_EQ(Director::instance().runningScene(), b.get());
    // The scene replaced while still waiting is dropped without ever being entered.
    EXPECT_FALSE(a->isRunning());
    Director::instance().end();
    EXPECT_TRUE(Director::instance().isEnded());
}

namespace {
// The dump writes this name as "class" beside "type", which stays "Layer" for the subclass.
struct Title : Layer {
    const char* gameClassName() const override { return "CIndex"; }
};
}  // namespace

TEST_F(Scenes, JsonDumpShape) {
    Ref<Title> t(new Title());
    scene->addChild(t);
    auto n = Node::create();
    n->setTag(4);
    n->setPosition(10, 20);
    n->setContentSize({30, 40});
    t->addChild(n, 2);
    std::string j = dumpNodeJson(n.get());
    // The whole string is compared, so key order and number format are fixed too: whole numbers
    // carry no decimal point. "world" equals "pos" because the layer above sits at the origin.
    EXPECT_EQ(j,
              "{\"type\":\"Node\",\"tag\":4,\"z\":2,\"visible\":true,\"pos\":[10,20],\"world\":[10,20],"
              "\"anchor\":[0,0],\"scale\":[1,1],\"rotation\":0,\"opacity\":255,\"size\":[30,40],"
              "\"bbox\":[10,20,30,40],\"children\":[]}");

    // An item without any picture must still be dumped with its state.
    auto item = MenuItemImage::createWithSprites(nullptr, nullptr, nullptr);
    item->setTag(3);
    item->setEnabled(false);
    auto menu = Menu::create(item);
    t->addChild(menu, 3);
    // The text mixes multi-byte characters, quotes, a newline and a control byte, so the dump has
    // to escape some and pass others through.
    auto label = Label::create("老铁 \"hi\"\n\x01", "Marker Felt", 25, {100, 30}, HAlign::Left, VAlign::Top);
    label->setPosition(50, 60);
    label->setVisible(false);
    t->addChild(label);

    std::string all = dumpNodeJson(scene.get());
    // rfind with position 0 tests that the dump begins with this text.
    EXPECT_EQ(all.rfind("{\"type\":\"Scene\"", 0), 0u);
    EXPECT_NE(all.find("\"type\":\"Layer\",\"class\":\"CIndex\""), std::string::npos);
    EXPECT_NE(all.find("\"type\":\"MenuItemImage\",\"tag\":3"), std::string::npos);
    EXPECT_NE(all.find("\"enabled\":false,\"state\":\"disabled\""), std::string::npos);
    EXPECT_NE(all.find("\"text\":\"老铁 \\\"hi\\\"\\n\\u0001\",\"font\":\"Marker Felt\",\"fontSize\":25"),
              std::string::npos);
    EXPECT_NE(all.find("\"bbox\":[0,45,100,30]"), std::string::npos);  // label box centred on (50,60)
    // Drawing order: label (z 0) before the node (z 2) and the menu (z 3).
    EXPECT_LT(all.find("\"type\":\"Label\""), all.find("\"type\":\"Node\""));
    EXPECT_LT(all.find("\"type\":\"Node\""), all.find("\"type\":\"Menu\""));

    EXPECT_EQ(findVisibleNodeWithText(scene.get(), "老铁"), nullptr);  // hidden
    label->setVisible(true);
    // The search text is just the start of the label's string, so a partial match is enough.
    EXPECT_EQ(findVisibleNodeWithText(scene.get(), "老铁"), label.get());
}

TEST_F(Scenes, BrokenUtf8NeverCrashesAndDumpsAsValidText) {
    auto l = Label::create("ok\xff\xc3(\xe8\x80", "Marker Felt", 20);
    scene->addChild(l);
    l->setString("\xed\xa0\x80x");
    // Each bad byte becomes one U+FFFD: 0xff gives one, 0xc3 without its continuation gives one
    // and leaves the "(" alone, and the cut-off 0xe8 0x80 gives two.
    EXPECT_EQ(jsonString("ok\xff\xc3(\xe8\x80"), "\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD\xEF\xBF\xBD\"");
    // This encodes a surrogate, which UTF-8 forbids, so its three bytes are replaced one by one.
    EXPECT_EQ(jsonString("\xed\xa0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
    EXPECT_EQ(jsonString("铁\xF0\x9F\x98\x80"), "\"铁\xF0\x9F\x98\x80\"");
    EXPECT_NE(dumpNodeJson(scene.get()).find("\"text\":\"\xEF\xBF\xBD"), std::string::npos);
}

TEST_F(Scenes, FindsTheKthVisiblePictureInDrawingOrder) {
    auto frame = SpriteFrame::create("btn.png", "/x.png", {0, 0, 10, 10}, false, {}, {10, 10});
    auto a = Sprite::createWithSpriteFrame(frame);
    auto b = Sprite::createWithSpriteFrame(frame);
    auto c = Sprite::createWithSpriteFrame(frame);
    scene->addChild(a, 5);
    scene->addChild(b, 1);
    scene->addChild(c, 3);
    c->setVisible(false);
    auto item = MenuItemImage::createWithSprites(Sprite::createWithSpriteFrame(frame), nullptr, nullptr);
    auto menu = Menu::create(item);
    scene->addChild(menu, 9);
    // Drawing order is b (z 1), c (z 3), a (z 5), menu (z 9). The index starts at 0 and the hidden
    // c takes no number, so a is 1 and the menu item is 2.
    EXPECT_EQ(findVisibleNodeWithPicture(scene.get(), "btn.png", 0), b.get());
    EXPECT_EQ(findVisibleNodeWithPicture(scene.get(), "btn.png", 1), a.get());
    EXPECT_EQ(findVisibleNodeWithPicture(scene.get(), "btn.png", 2), item.get());
    EXPECT_EQ(findVisibleNodeWithPicture(scene.get(), "btn.png", 3), nullptr);
    EXPECT_EQ(pictureName(item.get()), "btn.png");
}

TEST_F(Scenes, AudioKeepsWhatItWasTold) {
    auto& a = AudioEngine::instance();
    a.setBackend(nullptr);
    // The audio engine is one shared instance, so the test stops the music first and again at the
    // end.
    a.stopBackgroundMusic();
    a.playBackgroundMusic("/r/Sound/1.ogg");
    a.setBackgroundMusicVolume(0);
    a.pauseBackgroundMusic();
    // Paused music still counts as playing; the two flags are separate.
    EXPECT_TRUE(a.musicPlaying());
    EXPECT_TRUE(a.musicPaused());
    EXPECT_EQ(a.musicFile(), "/r/Sound/1.ogg");
    EXPECT_EQ(a.backgroundMusicVolume(), 0);
    a.resumeBackgroundMusic();
    EXPECT_FALSE(a.musicPaused());
    a.playEffect("/r/Sound/anniu1.ogg");
    EXPECT_EQ(a.lastEffect(), "/r/Sound/anniu1.ogg");
    a.stopBackgroundMusic();
}

TEST(SceneDumpText, EscapesControlsQuotesAndDelLikeAlways) {
    // The literal is split before "d" because d is a hex digit and would be read as part of \x7f.
    // The slash stays as it is, while 0x7f is escaped.
    EXPECT_EQ(jsonString("a\"b\\c/\b\f\n\r\t\x01\x1f\x7f" "d"),
              "\"a\\\"b\\\\c/\\b\\f\\n\\r\\t\\u0001\\u001f\\u007fd\"");
    EXPECT_EQ(jsonString(""), "\"\"");
}
