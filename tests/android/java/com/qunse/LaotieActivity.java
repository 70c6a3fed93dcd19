package com.qunse;

import com.qunse.test.HostRecord;

/**
 * The app's host activity as the library sees it, on a desktop Java VM: the
 * static methods of the host operations and of the sound side, each on one
 * line so the build can make copies of this class that lack one of them.
 * Every call is recorded; answers come from the test's settings.
 */
public final class LaotieActivity {
    private LaotieActivity() {}

    public static void ShowPunchBoxAD() { HostRecord.call("ShowPunchBoxAD"); }
    public static void ShowImgAD() { HostRecord.call("ShowImgAD"); }
    public static void ShowEcosphereOpen() { HostRecord.call("ShowEcosphereOpen"); }
    public static String SinaShare(int index) { return HostRecord.text("SinaShare", index); }
    public static int DownLoadMusic(String url) { return HostRecord.answer("DownLoadMusic", url); }
    public static int OpenWebUrl(String url) { return HostRecord.answer("OpenWebUrl", url); }
    public static int GetWallMoney() { return HostRecord.answer("GetWallMoney"); }
    public static void CostWallMoney(float points) { HostRecord.call("CostWallMoney", points); }
    public static void OpenWall() { HostRecord.call("OpenWall"); }

    public static void PreloadBackgroundMusic(String path) { HostRecord.call("PreloadBackgroundMusic", path); }
    public static void PlayBackgroundMusic(String path, boolean loop) { HostRecord.call("PlayBackgroundMusic", path, loop); }
    public static void StopBackgroundMusic() { HostRecord.call("StopBackgroundMusic"); }
    public static void PauseBackgroundMusic() { HostRecord.call("PauseBackgroundMusic"); }
    public static void ResumeBackgroundMusic() { HostRecord.call("ResumeBackgroundMusic"); }
    public static void SetBackgroundMusicVolume(float volume) { HostRecord.call("SetBackgroundMusicVolume", volume); }
    public static void PreloadEffect(String path) { HostRecord.call("PreloadEffect", path); }
    public static void PlayEffect(String path, boolean loop) { HostRecord.call("PlayEffect", path, loop); }
}
