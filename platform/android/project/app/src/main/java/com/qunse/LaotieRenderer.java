package com.qunse;

import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

/**
 * Runs on GLSurfaceView's GL thread, the game's main thread. A new context
 * (after the app was in the background) is a new surface for the library:
 * the first starts the game, later ones reload its pictures.
 */
final class LaotieRenderer implements GLSurfaceView.Renderer {
    private boolean newContext;
    private boolean ended;

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        newContext = true;  // the size comes with onSurfaceChanged
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        if (!newContext) return;  // the game keeps its portrait layout
        newContext = false;
        LaotieNative.surfaceCreated(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        if (ended) return;
        if (!LaotieNative.drawFrame()) {
            ended = true;
            LaotieActivity a = LaotieActivity.current();
            if (a != null) a.gameEnded();
        }
    }
}
