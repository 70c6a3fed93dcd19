package com.qunse;

import android.app.Activity;
import android.app.DownloadManager;
import android.content.ActivityNotFoundException;
import android.content.Context;
import android.content.Intent;
import android.content.SharedPreferences;
import android.content.pm.PackageInfo;
import android.content.res.AssetManager;
import android.net.Uri;
import android.os.Bundle;
import android.os.Environment;
import android.util.Log;
import android.view.KeyEvent;
import android.widget.Toast;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The host activity. It owns the window and the GL surface view, copies the
 * bundled resources and question database into the private directory on the
 * first start (and after an update), forwards the life cycle to the library,
 * and serves the library's host operations and sound as static methods: the
 * library finds them by name and signature, so neither may change.
 */
public class LaotieActivity extends Activity {
    private static final String TAG = "laotie";
    private static final String PREFS = "laotie";
    private static final String KEY_ASSETS_VERSION = "assetsVersion";
    private static final String KEY_WALL_POINTS = "wallPoints";
    /** The resources are unpacked under the private directory, beside the record and the database. */
    static final String RESOURCE_DIR = "res";

    private static final String[] SHARE_TEXTS = {
        "我在玩《老铁》东北话大挑战，你也来试试！",
        "东北话十级？来《老铁》考一考！",
        "嘎哈呢老铁？一起来答东北话题！",
        "辽宁、吉林、黑龙江，三省走一遍，你能拿几颗星？",
        "《老铁》：唠嗑、俗语、地方知识，一局五题。",
    };

    private static volatile LaotieActivity instance;
    private static LaotieSound sound;
    private LaotieSurfaceView view;

    @Override
    protected void onCreate(Bundle saved) {
        super.onCreate(saved);
        instance = this;
        if (sound == null) sound = new LaotieSound();
        String dataDir = getApplicationInfo().dataDir;
        try {
            unpackOnFirstStart(new File(dataDir));
        } catch (IOException e) {
            Log.e(TAG, "cannot unpack the game's files", e);
        }
        LaotieNative.setDirs(dataDir, new File(dataDir, RESOURCE_DIR).getPath());
        view = new LaotieSurfaceView(this);
        setContentView(view);
    }

    @Override
    protected void onPause() {
        super.onPause();
        view.queueEvent(LaotieNative::pause);
        view.onPause();
    }

    @Override
    protected void onResume() {
        super.onResume();
        view.onResume();
        view.queueEvent(LaotieNative::resume);
    }

    @Override
    protected void onDestroy() {
        if (instance == this) instance = null;
        super.onDestroy();
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (keyCode == KeyEvent.KEYCODE_BACK) {
            view.queueEvent(LaotieNative::backKey);
            return true;  // the game decides: a dialog, the previous screen, or its exit question
        }
        return super.onKeyDown(keyCode, event);
    }

    /**
     * The player confirmed the exit question: the game has ended for good, so
     * the process goes too; the next start is a fresh one from the logo.
     */
    void gameEnded() {
        runOnUiThread(() -> {
            finish();
            System.exit(0);
        });
    }

    // ---- first start: assets into the private directory ----------------

    private void unpackOnFirstStart(File dataDir) throws IOException {
        SharedPreferences prefs = getSharedPreferences(PREFS, Context.MODE_PRIVATE);
        long version = appVersion();
        File res = new File(dataDir, RESOURCE_DIR);
        if (prefs.getLong(KEY_ASSETS_VERSION, -1) == version && res.isDirectory()) return;
        AssetManager assets = getAssets();
        copyTree(assets, "", res);
        // The database is the player's from now on: only put in when missing.
        File db = new File(dataDir, "database.db");
        if (!db.exists()) copy(assets, "database.db", db);
        prefs.edit().putLong(KEY_ASSETS_VERSION, version).apply();
    }

    private long appVersion() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return info.lastUpdateTime;
        } catch (Exception e) {
            return 0;
        }
    }

    private static void copyTree(AssetManager assets, String path, File to) throws IOException {
        String[] children = assets.list(path);
        if (children == null || children.length == 0) {
            if (!path.isEmpty()) copy(assets, path, to);
            return;
        }
        if (!to.isDirectory() && !to.mkdirs()) throw new IOException("cannot make " + to);
        for (String child : children)
            copyTree(assets, path.isEmpty() ? child : path + "/" + child, new File(to, child));
    }

    private static void copy(AssetManager assets, String path, File to) throws IOException {
        File part = new File(to.getPath() + ".part");
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(part)) {
            byte[] buf = new byte[64 * 1024];
            for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
        }
        if (!part.renameTo(to)) throw new IOException("cannot write " + to);
    }

    // ---- host operations (called by the library on the GL thread) -------

    private interface UiAction {
        void run(LaotieActivity a);
    }

    private static void onUi(UiAction action) {
        final LaotieActivity a = instance;
        if (a != null) a.runOnUiThread(() -> action.run(a));
    }

    /** No advert network in this build. */
    public static void ShowPunchBoxAD() { Log.i(TAG, "ShowPunchBoxAD"); }

    public static void ShowImgAD() { Log.i(TAG, "ShowImgAD"); }

    public static void ShowEcosphereOpen() { Log.i(TAG, "ShowEcosphereOpen"); }

    /** Shares one of the texts through Android's chooser; the text is handed back. */
    public static String SinaShare(int index) {
        final String text = SHARE_TEXTS[Math.floorMod(index, SHARE_TEXTS.length)];
        onUi(a -> {
            Intent send = new Intent(Intent.ACTION_SEND).setType("text/plain").putExtra(Intent.EXTRA_TEXT, text);
            a.startActivity(Intent.createChooser(send, null));
        });
        return text;
    }

    /** The music download: Android's download manager takes it over (1), or it cannot (0). */
    public static int DownLoadMusic(String url) {
        LaotieActivity a = instance;
        if (a == null) return 0;
        try {
            DownloadManager dm = (DownloadManager) a.getSystemService(Context.DOWNLOAD_SERVICE);
            DownloadManager.Request request = new DownloadManager.Request(Uri.parse(url))
                .setNotificationVisibility(DownloadManager.Request.VISIBILITY_VISIBLE_NOTIFY_COMPLETED)
                .setDestinationInExternalPublicDir(Environment.DIRECTORY_MUSIC, "laotie-music.zip");
            dm.enqueue(request);
            return 1;
        } catch (RuntimeException e) {
            Log.w(TAG, "download refused: " + url, e);
            return 0;
        }
    }

    /** Opens the address in the browser: 1 when some app took it. */
    public static int OpenWebUrl(String url) {
        LaotieActivity a = instance;
        if (a == null) return 0;
        try {
            a.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)).addFlags(Intent.FLAG_ACTIVITY_NEW_TASK));
            return 1;
        } catch (ActivityNotFoundException | SecurityException e) {
            Log.w(TAG, "no app opens " + url, e);
            return 0;
        }
    }

    /** No offer-wall network in this build: the points are a stored number that only CostWallMoney changes. */
    public static int GetWallMoney() {
        LaotieActivity a = instance;
        return a == null ? 0 : a.getSharedPreferences(PREFS, Context.MODE_PRIVATE).getInt(KEY_WALL_POINTS, 0);
    }

    public static void CostWallMoney(float points) {
        LaotieActivity a = instance;
        if (a == null) return;
        SharedPreferences prefs = a.getSharedPreferences(PREFS, Context.MODE_PRIVATE);
        int left = Math.max(0, prefs.getInt(KEY_WALL_POINTS, 0) - Math.round(points));
        prefs.edit().putInt(KEY_WALL_POINTS, left).apply();
    }

    public static void OpenWall() {
        onUi(a -> Toast.makeText(a, "暂无积分墙", Toast.LENGTH_SHORT).show());
    }

    // ---- sound (the engine's audio calls) --------------------------------

    public static void PreloadBackgroundMusic(String path) { sound.preloadMusic(path); }
    public static void PlayBackgroundMusic(String path, boolean loop) { sound.playMusic(path, loop); }
    public static void StopBackgroundMusic() { sound.stopMusic(); }
    public static void PauseBackgroundMusic() { sound.pauseMusic(); }
    public static void ResumeBackgroundMusic() { sound.resumeMusic(); }
    public static void SetBackgroundMusicVolume(float volume) { sound.setMusicVolume(volume); }
    public static void PreloadEffect(String path) { sound.preloadEffect(path); }
    public static void PlayEffect(String path, boolean loop) { sound.playEffect(path, loop); }

    static LaotieActivity current() { return instance; }
}
