#pragma once
// The application object: what every host calls when the game starts, goes
// to the background, comes back, or gets a new GL surface.

class AppDelegate {
public:
    // Frame interval 1/30 s, then the logo as the first scene.
    bool applicationDidFinishLaunching();
    // Main loop and music stand still; scene and state stay as they are.
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // A re-created GL surface: GPU resources only, no scene change.
    void applicationSurfaceRecreated();

    static constexpr double kAnimationInterval = 1.0 / 30;
};
