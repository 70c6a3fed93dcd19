package com.qunse;

import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.Set;

/**
 * The game's sound: one background music through MediaPlayer, short effects
 * through SoundPool. Paths are files in the private directory. Everything
 * is called on the GL thread; SoundPool reports loads on another.
 */
final class LaotieSound {
    private static final String TAG = "laotie";
    private static final int MAX_STREAMS = 4;

    private MediaPlayer music;
    private String musicPath;
    private boolean musicPaused;
    private float volume = 1f;

    private final SoundPool pool;
    private final Map<String, Integer> effects = new HashMap<>();
    private final Set<Integer> loaded = new HashSet<>();
    private final Map<Integer, Boolean> playWhenLoaded = new HashMap<>();

    LaotieSound() {
        AudioAttributes game = new AudioAttributes.Builder()
            .setUsage(AudioAttributes.USAGE_GAME)
            .setContentType(AudioAttributes.CONTENT_TYPE_SONIFICATION)
            .build();
        pool = new SoundPool.Builder().setMaxStreams(MAX_STREAMS).setAudioAttributes(game).build();
        pool.setOnLoadCompleteListener((p, id, status) -> {
            Boolean loop;
            synchronized (this) {
                if (status != 0) return;
                loaded.add(id);
                loop = playWhenLoaded.remove(id);
            }
            if (loop != null) p.play(id, 1f, 1f, 1, loop ? -1 : 0, 1f);
        });
    }

    // ---- music ----------------------------------------------------------

    synchronized void preloadMusic(String path) {
        if (path.equals(musicPath) && music != null) return;
        open(path);
    }

    synchronized void playMusic(String path, boolean loop) {
        if (!path.equals(musicPath) || music == null) open(path);
        if (music == null) return;
        music.setLooping(loop);
        music.seekTo(0);
        music.start();
        musicPaused = false;
    }

    synchronized void stopMusic() {
        if (music == null) return;
        music.stop();
        music.release();
        music = null;
        musicPath = null;
        musicPaused = false;
    }

    synchronized void pauseMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        }
    }

    synchronized void resumeMusic() {
        if (music != null && musicPaused) {
            music.start();
            musicPaused = false;
        }
    }

    synchronized void setMusicVolume(float v) {
        volume = Math.max(0f, Math.min(1f, v));
        if (music != null) music.setVolume(volume, volume);
    }

    private void open(String path) {
        if (music != null) music.release();
        music = null;
        musicPath = null;
        MediaPlayer p = new MediaPlayer();
        try {
            p.setDataSource(path);
            p.prepare();
        } catch (IOException | RuntimeException e) {
            Log.w(TAG, "cannot play " + path, e);
            p.release();
            return;
        }
        p.setVolume(volume, volume);
        music = p;
        musicPath = path;
    }

    // ---- effects --------------------------------------------------------

    synchronized void preloadEffect(String path) {
        if (!effects.containsKey(path)) effects.put(path, pool.load(path, 1));
    }

    synchronized void playEffect(String path, boolean loop) {
        Integer id = effects.get(path);
        if (id == null) {
            id = pool.load(path, 1);
            effects.put(path, id);
        }
        if (loaded.contains(id))
            pool.play(id, 1f, 1f, 1, loop ? -1 : 0, 1f);
        else
            playWhenLoaded.put(id, loop);  // the first click plays once its file is in
    }
}
