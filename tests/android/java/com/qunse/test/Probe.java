package com.qunse.test;

/** Test-only entry points of the desktop build of the game library (tests/android/native/JvmProbe.cpp). */
public final class Probe {
    private Probe() {}

    static {
        try {
            Class.forName("com.qunse.LaotieNative");  // it loads the library
        } catch (ClassNotFoundException e) {
            throw new ExceptionInInitializerError(e);
        }
    }

    /** Frames of exactly this many seconds, without waiting; 0 goes back to the wall clock. */
    public static native void setFixedStep(double seconds);

    /** The running screen's class name, "CIndex" for the title; empty when none. */
    public static native String screen();

    /** Tells screen objects apart: the same number means the same running screen. */
    public static native long screenId();

    /** The running scene as JSON. */
    public static native String dump();

    /** Centre of the k-th visible node showing the picture, in surface pixels from the top-left; null when none. */
    public static native float[] locate(String picture, int k);

    /** The private directory the game uses, as the library has it. */
    public static native String dataDir();

    /** The framebuffer after the last frame: RGBA rows, top to bottom. */
    public static native byte[] readFrame();

    /** {GetWallMoney(), OpenWebUrl(url)}, called `times` times over from a thread the library starts and ends. */
    public static native int[] hostCallsFromThread(String url, int times);
}
