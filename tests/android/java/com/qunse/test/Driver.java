package com.qunse.test;

import com.qunse.LaotieNative;
import java.io.File;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Arrays;
import java.util.HashSet;
import java.util.List;
import java.util.Set;

/**
 * Plays the part of the Android activity on a desktop Java VM: calls the
 * library's entry points as the app would and checks what the host saw.
 *
 *   Driver SCENARIO RESOURCE_DIR WORK_DIR
 *
 * Scenarios: flow, surface, thread, missing:METHOD (run with a host class
 * built without METHOD). Exit status 0 when every check held.
 */
public final class Driver {
    static final double FRAME = 1.0 / 30;
    static final int WIDTH = 480, HEIGHT = 800;
    // Chinese and a character beyond U+FFFF in every path the library is handed.
    static final String ODD_NAME = "老铁\uD83D\uDE00";

    final String resSource;
    final Path work;
    String dataDir, resDir;
    boolean ended;
    int nextFinger = 1;

    Driver(String resSource, String work) {
        this.resSource = resSource;
        this.work = Paths.get(work);
    }

    public static void main(String[] args) throws Exception {
        if (args.length != 3) {
            System.err.println("usage: Driver flow|surface|thread|missing:METHOD RESOURCE_DIR WORK_DIR");
            System.exit(2);
        }
        Driver d = new Driver(args[1], args[2]);
        String scenario = args[0];
        try {
            if (scenario.equals("flow")) d.flow();
            else if (scenario.equals("surface")) d.surface();
            else if (scenario.equals("thread")) d.thread();
            else if (scenario.startsWith("missing:")) d.missing(scenario.substring("missing:".length()));
            else throw new IllegalArgumentException("unknown scenario " + scenario);
        } catch (AssertionError e) {
            System.err.println("FAILED " + scenario + ": " + e.getMessage());
            System.err.println("host calls: " + HostRecord.calls());
            System.err.println("screen: " + Probe.dump());
            System.exit(1);
        }
        System.out.println("passed " + scenario);
    }

    // ---- what the activity does ------------------------------------------

    /** First start: the private directory with the bundled database copied in, the resources beside it. */
    void start() throws IOException {
        Path base = work.resolve(ODD_NAME);
        Path data = base.resolve("data");
        Path res = base.resolve("res");
        Files.createDirectories(data);
        Files.createSymbolicLink(res, Paths.get(resSource).toAbsolutePath());
        Files.copy(res.resolve("database.db"), data.resolve("database.db"), StandardCopyOption.REPLACE_EXISTING);
        dataDir = data.toString();
        resDir = res.toString();
        Probe.setFixedStep(FRAME);
        LaotieNative.setDirs(dataDir, resDir);
        LaotieNative.surfaceCreated(WIDTH, HEIGHT);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i)
            if (!LaotieNative.drawFrame()) ended = true;
    }

    void seconds(double s) { frames((int) Math.round(s / FRAME)); }

    void waitFor(String screen, double maxSeconds) {
        for (int i = 0; i < maxSeconds / FRAME && !screen.equals(Probe.screen()); ++i) frames(1);
        check(screen.equals(Probe.screen()), "expected screen " + screen + ", is " + Probe.screen());
    }

    float[] where(String picture) {
        float[] xy = Probe.locate(picture, 0);
        check(xy != null, "no visible " + picture + " on " + Probe.screen());
        return xy;
    }

    /** A finger down and up on the picture, a frame each, with a new touch id. */
    void tap(String picture) { tapAt(where(picture)); }

    void tapAt(float[] xy) {
        int id = nextFinger++;
        LaotieNative.touch(LaotieNative.TOUCH_DOWN, id, xy[0], xy[1]);
        frames(1);
        LaotieNative.touch(LaotieNative.TOUCH_UP, id, xy[0], xy[1]);
        frames(1);
    }

    void back() {
        LaotieNative.backKey();
        frames(1);
    }

    // ---- checks ---------------------------------------------------------

    static void check(boolean ok, String what) {
        if (!ok) throw new AssertionError(what);
    }

    static HostRecord.Call last(String name) {
        List<HostRecord.Call> c = HostRecord.calls(name);
        check(!c.isEmpty(), "the host saw no " + name);
        return c.get(c.size() - 1);
    }

    static void expectCalls(String name, int n) {
        int seen = HostRecord.calls(name).size();
        check(seen == n, "the host saw " + name + " " + seen + " times, expected " + n);
    }

    /** A sound file the library named: under the resources it was given, and there. */
    void checkSound(Object path, String relative) {
        check((resDir + "/" + relative).equals(path), "sound path " + path + ", expected " + resDir + "/" + relative);
        check(new File((String) path).isFile(), "the host cannot open " + path);
    }

    static String site() { return System.getProperty("laotie.site", "www.qunse.example"); }

    // ---- scenarios -------------------------------------------------------

    /** The title's host calls and music, sharing, the settings' volume, the shop and the offer wall, pause and resume. */
    void flow() throws IOException {
        start();
        check(dataDir.equals(Probe.dataDir()), "the library has the private directory as " + Probe.dataDir());
        check("CIndexLogo".equals(Probe.screen()), "the first screen is " + Probe.screen());
        waitFor("CIndex", 8);

        // The title: its advert, the music looping at full volume, the effects preloaded.
        expectCalls("ShowImgAD", 1);
        checkSound(last("PreloadBackgroundMusic").arg(0), "Sound/1.ogg");
        HostRecord.Call music = last("PlayBackgroundMusic");
        checkSound(music.arg(0), "Sound/1.ogg");
        check(Boolean.TRUE.equals(music.arg(1)), "the title's music does not loop");
        check(Float.valueOf(1f).equals(last("SetBackgroundMusicVolume").arg(0)), "music volume " + last("SetBackgroundMusicVolume"));
        Set<Object> preloaded = new HashSet<>();
        for (HostRecord.Call c : HostRecord.calls("PreloadEffect")) preloaded.add(c.arg(0));
        for (String e : new String[] {"lose", "right", "time", "pass", "unPass", "AnswerBefore"})
            check(preloaded.contains(resDir + "/Sound/" + e + ".ogg"), "effect " + e + " not preloaded: " + preloaded);
        check(HostRecord.calls("PlayEffect").isEmpty(), "an effect played before any button");

        // Two fingers: one resting on the screen, the other presses share twice.
        float[] share = where("btnfenxiang.png");
        LaotieNative.touch(LaotieNative.TOUCH_DOWN, 7, 240, 400);
        frames(1);
        tapAt(share);
        tapAt(share);
        LaotieNative.touch(LaotieNative.TOUCH_UP, 7, 240, 400);
        frames(1);
        List<HostRecord.Call> shares = HostRecord.calls("SinaShare");
        check(shares.size() == 2 && shares.get(0).arg(0).equals(0) && shares.get(1).arg(0).equals(1),
              "share indexes " + shares);
        HostRecord.Call click = last("PlayEffect");
        checkSound(click.arg(0), "Sound/anniu1.ogg");
        check(Boolean.FALSE.equals(click.arg(1)), "the click loops");
        expectCalls("PlayEffect", 2);

        // The ecosystem badge at the top left is a raw touch of the title layer.
        tapAt(new float[] {0.20f * WIDTH, HEIGHT - 0.92f * HEIGHT});
        expectCalls("ShowEcosphereOpen", 1);

        // Settings: music off sets the volume to 0, on again to 1.
        tap("btnSetGame.png");
        waitFor("CSetGame", 1);
        tap("SetGameMusicClose.png");
        check(Float.valueOf(0f).equals(last("SetBackgroundMusicVolume").arg(0)), "music off: " + last("SetBackgroundMusicVolume"));
        tap("SetGameMusicOpen.png");
        check(Float.valueOf(1f).equals(last("SetBackgroundMusicVolume").arg(0)), "music on: " + last("SetBackgroundMusicVolume"));
        back();
        waitFor("CIndex", 1);

        // Start, pick the girl: the record is written into the directory the activity named.
        tap("btnStart.png");
        waitFor("CSelSex", 1);
        tap("noGirl.png");
        tap("SelSexSub.png");
        waitFor("CSelGameScene", 1);
        check(new File(dataDir, "wvk.cxs").isFile(), "no saved record in " + dataDir);

        // Offer wall: points asked for, the wall opened, the points turned into gold.
        tap("SelGame_Shangdian.png");
        waitFor("CShop", 1);
        tap("ImgShopMianFeiLB1.png");
        waitFor("CIntegralWall", 1);
        HostRecord.setAnswer("GetWallMoney", "2500");
        tap("WallBtnGetMoney.png");
        seconds(1);
        check(!HostRecord.calls("GetWallMoney").isEmpty(), "the offer wall did not ask for points");
        tap("WallBtnOpen.png");
        expectCalls("OpenWall", 1);
        tap("WallBtnCost.png");
        seconds(1);
        check(Float.valueOf(2500f).equals(last("CostWallMoney").arg(0)), "points taken " + last("CostWallMoney"));
        back();
        waitFor("CShop", 1);

        // The music download: the host refuses it once, then opens its page.
        String url = "http://" + site() + "/d.aspx?id=7";
        HostRecord.setAnswer("DownLoadMusic", "0");
        tap("ImgShop/downMusic1.png");
        tap("ImgShop/ShopTrue.png");
        check(url.equals(last("DownLoadMusic").arg(0)), "download address " + last("DownLoadMusic"));
        expectCalls("OpenWebUrl", 0);
        tap("ImgShop/downMusic1.png");
        tap("ImgShop/ShopTrue.png");
        check(url.equals(last("OpenWebUrl").arg(0)), "page address " + last("OpenWebUrl"));
        expectCalls("DownLoadMusic", 1);

        // Background and foreground: the music pauses and resumes, the screen stays.
        long screen = Probe.screenId();
        LaotieNative.pause();
        frames(10);
        expectCalls("PauseBackgroundMusic", 1);
        LaotieNative.resume();
        frames(1);
        expectCalls("ResumeBackgroundMusic", 1);
        check(screen == Probe.screenId(), "pause and resume changed the screen");

        // Back to the title and out through its exit question.
        back();
        waitFor("CSelGameScene", 1);
        back();
        waitFor("CIndex", 1);
        back();
        tap("ImgExit_OK1.png");
        frames(1);
        check(ended, "drawFrame still asks for frames after the exit was confirmed");
        expectCalls("StopBackgroundMusic", 0);
        for (HostRecord.Call c : HostRecord.calls())
            check(c.thread.equals(Thread.currentThread().getName()), "a host call off the GL thread: " + c);
    }

    /** A second surface: same screen object, the same picture drawn again from a new context. */
    void surface() throws IOException {
        start();
        waitFor("CIndex", 8);
        LaotieNative.pause();  // hold the animations so two frames can be compared
        frames(1);
        byte[] before = Probe.readFrame();
        long screen = Probe.screenId();
        Set<Integer> colours = new HashSet<>();
        for (int i = 0; i < before.length; i += 4 * 97)
            colours.add(((before[i] & 255) << 16) | ((before[i + 1] & 255) << 8) | (before[i + 2] & 255));
        check(colours.size() > 10, "the title frame is nearly blank: " + colours.size() + " colours");

        LaotieNative.surfaceCreated(WIDTH, HEIGHT);
        frames(1);
        byte[] after = Probe.readFrame();
        check(screen == Probe.screenId() && "CIndex".equals(Probe.screen()), "a new surface changed the screen");
        check(Arrays.equals(before, after), "the title drawn from the new context differs from before: "
              + differing(before, after) + " bytes");
        expectCalls("ShowImgAD", 1);
        expectCalls("PlayBackgroundMusic", 1);

        LaotieNative.resume();
        seconds(1);
        tap("btnSetGame.png");
        waitFor("CSetGame", 1);
    }

    static int differing(byte[] a, byte[] b) {
        if (a.length != b.length) return Math.max(a.length, b.length);
        int n = 0;
        for (int i = 0; i < a.length; ++i)
            if (a[i] != b[i]) ++n;
        return n;
    }

    /**
     * Host calls from a thread the library starts, before any other call into
     * it: the host class found at load time must serve that thread.
     */
    void thread() throws Exception {
        Class.forName("com.qunse.LaotieNative");  // loads the library, as the activity's first use does
        HostRecord.setAnswer("GetWallMoney", "321");
        String url = "http://" + site() + "/" + ODD_NAME + "?q=东北";
        // Two threads one after the other; each makes more calls than a
        // thread has local references, so none may be kept.
        final int times = 40;
        for (int round = 0; round < 2; ++round) {
            int[] answers = Probe.hostCallsFromThread(url, times);
            check(answers[0] == 321 && answers[1] == 1, "answers " + Arrays.toString(answers));
        }
        List<HostRecord.Call> calls = HostRecord.calls("GetWallMoney");
        calls.addAll(HostRecord.calls("OpenWebUrl"));
        check(calls.size() == 4 * times, "host calls " + calls.size());
        for (HostRecord.Call c : calls)
            check(c.thread.equals("laotie-native"), "not on the library's thread: " + c);
        check(url.equals(last("OpenWebUrl").arg(0)), "the address arrived as " + last("OpenWebUrl").arg(0));

        // A host method that throws answers 0 and leaves nothing pending.
        HostRecord.setAnswer("OpenWebUrl", "throw");
        int[] answers = Probe.hostCallsFromThread(url, 1);
        check(answers[0] == 321 && answers[1] == 0, "answers with a throwing OpenWebUrl " + Arrays.toString(answers));
        HostRecord.setAnswer("OpenWebUrl", "1");

        // The game still starts and reaches its title afterwards.
        start();
        waitFor("CIndex", 8);
    }

    /** The host class lacks one method: that operation answers 0, and the game goes on. */
    void missing(String method) throws IOException {
        start();
        waitFor("CIndex", 8);
        tap("btnStart.png");
        waitFor("CSelSex", 1);
        tap("noBoy.png");
        tap("SelSexSub3.png");
        waitFor("CSelGameScene", 1);
        tap("SelGame_Shangdian.png");
        waitFor("CShop", 1);
        tap("ImgShopMianFeiLB1.png");
        waitFor("CIntegralWall", 1);
        tap("WallBtnGetMoney.png");
        seconds(1);
        tap("WallBtnOpen.png");
        tap("WallBtnCost.png");
        seconds(1);
        back();
        waitFor("CShop", 1);
        int[] answers = Probe.hostCallsFromThread("http://" + site() + "/d.aspx?id=6", 1);
        expectCalls(method, 0);
        if (method.equals("GetWallMoney")) {
            check(answers[0] == 0, "a missing GetWallMoney answered " + answers[0]);
            expectCalls("CostWallMoney", 0);
        } else {
            check(answers[0] == 100, "GetWallMoney answered " + answers[0]);
            last("CostWallMoney");
        }
        check(answers[1] == (method.equals("OpenWebUrl") ? 0 : 1), "OpenWebUrl answered " + answers[1]);
        if (!method.equals("OpenWall")) expectCalls("OpenWall", 1);
        back();
        waitFor("CSelGameScene", 1);
    }
}
