package com.qunse;

import android.annotation.SuppressLint;
import android.content.Context;
import android.opengl.GLSurfaceView;
import android.view.MotionEvent;

/** The game's GL ES 2 surface. Touches go to the library on the GL thread, one call per finger and phase. */
@SuppressLint("ViewConstructor")
final class LaotieSurfaceView extends GLSurfaceView {
    LaotieSurfaceView(Context context) {
        super(context);
        setEGLContextClientVersion(2);
        setRenderer(new LaotieRenderer());
        setRenderMode(RENDERMODE_CONTINUOUSLY);
    }

    @SuppressLint("ClickableViewAccessibility")
    @Override
    public boolean onTouchEvent(MotionEvent e) {
        final int action = e.getActionMasked();
        switch (action) {
            case MotionEvent.ACTION_DOWN:
            case MotionEvent.ACTION_POINTER_DOWN:
                send(LaotieNative.TOUCH_DOWN, e, e.getActionIndex());
                break;
            case MotionEvent.ACTION_UP:
            case MotionEvent.ACTION_POINTER_UP:
                send(LaotieNative.TOUCH_UP, e, e.getActionIndex());
                break;
            case MotionEvent.ACTION_MOVE:
                for (int i = 0; i < e.getPointerCount(); ++i) send(LaotieNative.TOUCH_MOVE, e, i);
                break;
            case MotionEvent.ACTION_CANCEL:
                for (int i = 0; i < e.getPointerCount(); ++i) send(LaotieNative.TOUCH_CANCEL, e, i);
                break;
            default:
                return false;
        }
        return true;
    }

    private void send(final int phase, MotionEvent e, int index) {
        final int id = e.getPointerId(index);
        final float x = e.getX(index), y = e.getY(index);
        queueEvent(() -> LaotieNative.touch(phase, id, x, y));
    }
}
