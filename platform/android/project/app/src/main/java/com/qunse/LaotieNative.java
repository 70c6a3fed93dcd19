package com.qunse;

/**
 * The game library's entry points. Plain Java on purpose: the app calls them
 * from its GL thread, and the tests on a desktop Java VM call the very same
 * class. Loading the class loads the library, whose JNI_OnLoad finds
 * LaotieActivity (the host operations and sound) through this class's loader.
 */
public final class LaotieNative {
    static {
        System.loadLibrary("laotie");
    }

    private LaotieNative() {}

    /** Touch phases of {@link #touch}. */
    public static final int TOUCH_DOWN = 0, TOUCH_MOVE = 1, TOUCH_UP = 2, TOUCH_CANCEL = 3;

    /** Before the first surface: the private directory (record, word library, database) and the unpacked resources. */
    public static native void setDirs(String dataDir, String resourceDir);

    /** The first call starts the game; every later one (a new GL context) reloads its pictures. */
    public static native void surfaceCreated(int width, int height);

    /** One frame; false once the player has left the game, when the activity should finish. */
    public static native boolean drawFrame();

    /** x, y in surface pixels from the top-left corner; id tells fingers apart. */
    public static native void touch(int phase, int id, float x, float y);

    public static native void backKey();

    public static native void pause();

    public static native void resume();
}
