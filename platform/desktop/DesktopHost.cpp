/*
 * Plays the game in a desktop window: it opens an SDL window with an OpenGL ES 2 context, launches
 * the app delegate and loops until the director ends, the window is closed or a frame limit is
 * reached. Each pass handles events, keeps to the director's interval, steps the game and draws it
 * letterboxed. The left mouse button becomes touch 0, mapped through the same letterbox. The
 * minimised and focus flags together decide when the delegate hears of background and foreground.
 * Set-up runs from window to context, renderer, host bridge and delegate, and the engine is reset
 * before the context goes.
 */
#include "platform/desktop/DesktopHost.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "game/app/Host.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/headless/PlayHost.h"

namespace host {
namespace {

constexpr const char* kTitle = "老铁 · 东北话大挑战";
constexpr const char* kIconFile = "ImgCommon/AppIcon.png";
// The design size every screen is laid out for; the window shows it letterboxed.
constexpr int kDesignWidth = 480;
constexpr int kDesignHeight = 800;

void noDisplay(const std::string& why) {
    fprintf(stderr,
            "laotie: no display found (%s); run `./play --headless --script FILE` to play without a window\n",
            why.c_str());
}

// The largest 3:5 rectangle centred in w x h (window points or drawable pixels).
SDL_Rect letterbox(int w, int h) {
    SDL_Rect r{0, 0, w, h};
    // An empty size comes back unchanged, which also avoids dividing by zero; toEngine tests for
    // it.
    if (w <= 0 || h <= 0) return r;
    // Compares w/h with 480/800 by cross-multiplying, in 64 bits so the products cannot overflow.
    // For 1000 x 800 it is 800000 > 384000, too wide: the picture is 480 wide at x = 260. For 480
    // x 1000 it is 384000 against 480000, too tall: the picture is 800 high at y = 100.
    if (int64_t(w) * kDesignHeight > int64_t(h) * kDesignWidth) {
        r.w = int(int64_t(h) * kDesignWidth / kDesignHeight);
        r.x = (w - r.w) / 2;
    } else {
        r.h = int(int64_t(w) * kDesignHeight / kDesignWidth);
        r.y = (h - r.h) / 2;
    }
    return r;
}

void setIcon(SDL_Window* window) {
    eng::Image img;
    if (!eng::loadPng(eng::FileUtils::instance().fullPathForFilename(kIconFile), img) || img.empty()) {
        eng::log("desktop: no window icon (%s)", kIconFile);
        return;
    }
    // The surface borrows img's pixels without copying them, so img must outlive it.
    // SDL_SetWindowIcon takes its own copy, which is why both can go afterwards.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(img.rgba.data(), img.width, img.height, 32, img.width * 4,
                                                        SDL_PIXELFORMAT_ABGR8888);
    if (!s) return;
    SDL_SetWindowIcon(window, s);
    SDL_FreeSurface(s);
}

class DesktopLoop {
public:
    DesktopLoop(SDL_Window* window, int quitAfterFrames) : window_(window), quitAfterFrames_(quitAfterFrames) {}

    // Sound opens after the first frame is on screen: the logo plays none.
    void run(AppDelegate& app, const std::function<void()>& afterFirstFrame) {
        auto& d = eng::Director::instance();
        Uint64 freq = SDL_GetPerformanceFrequency();
        // The fallback keeps the loop paced when the director has no positive interval.
        double interval = d.animationInterval() > 0 ? d.animationInterval() : AppDelegate::kAnimationInterval;
        // The first frame is drawn at once.
        Uint64 last = SDL_GetPerformanceCounter() - Uint64(interval * double(freq));
        uint64_t drawn = 0;
        while (!d.isEnded() && !quit_) {
            SDL_Event e;
            // In the background nothing moves: sleep until something happens.
            if (background() && SDL_WaitEventTimeout(&e, 250)) handle(e, app);
            while (SDL_PollEvent(&e)) handle(e, app);
            // The events just handled may have closed the window or ended the game; no further
            // step is run then.
            if (quit_ || d.isEnded()) break;

            // No faster than the director's interval; a stall (debugger,
            // dragged window) is not made up all at once.
            interval = d.animationInterval() > 0 ? d.animationInterval() : AppDelegate::kAnimationInterval;
            double elapsed = double(SDL_GetPerformanceCounter() - last) / double(freq);
            // With an interval of 0.020 and 0.0135 elapsed the delay is 6 ms, as the cast drops
            // the fraction; the loop then comes round, handling events again, until the interval
            // is over. In the background this wait is skipped because the event wait above already
            // slows the loop.
            if (elapsed < interval && !background()) {
                SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000.0));
                continue;
            }
            last = SDL_GetPerformanceCounter();
            float dt = static_cast<float>(elapsed > kMaxStep ? kMaxStep : elapsed);
            d.mainLoop(dt);
            if (minimised_) continue;  // nothing to show
            draw();
            // Counts frames shown, not steps: a minimised window leaves the loop body before this,
            // so it does not use up quitAfterFrames_.
            ++drawn;
            // Tested before the callback, so a limit of one frame ends the run without opening the
            // sound.
            if (quitAfterFrames_ > 0 && drawn >= uint64_t(quitAfterFrames_)) break;
            if (drawn == 1 && afterFirstFrame) afterFirstFrame();
        }
    }

private:
    static constexpr double kMaxStep = 0.1;

    // A visible window without focus counts as background too, but unlike a minimised one it is
    // still drawn.
    bool background() const { return minimised_ || !focused_; }

    void draw() {
        int w = 0, h = 0;
        // Drawable pixels, which can outnumber window points on a high-DPI display. toEngine uses
        // points instead, because mouse events come in them.
        SDL_GL_GetDrawableSize(window_, &w, &h);
        SDL_Rect r = letterbox(w, h);
        // SDL rectangles count from the top, GL viewports from the bottom. In 480 x 1001 the
        // picture has y = 100 and height 800, so its GL y is 101.
        eng::Renderer::instance().setViewport(r.x, h - r.y - r.h, r.w, r.h);
        eng::Director::instance().drawScene();
        SDL_GL_SwapWindow(window_);
    }

    // Window points to design pixels through the letterbox; the engine's
    // origin is the bottom-left corner. Outside the picture: no point.
    bool toEngine(int x, int y, eng::Vec2& p, bool clamp) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        SDL_Rect r = letterbox(w, h);
        if (r.w <= 0 || r.h <= 0) return false;
        // A press must hit the picture itself; moves and releases pass clamp, so a drag that
        // strays into the bars sticks to the nearest edge.
        if (!clamp && (x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h)) return false;
        x = std::clamp(x, r.x, r.x + r.w);
        y = std::clamp(y, r.y, r.y + r.h);
        // In a 960 x 1600 window the point (480, 400) becomes x = 480 * 480 / 960 = 240 and y =
        // 1200 * 800 / 1600 = 600.
        p = {float(x - r.x) * kDesignWidth / float(r.w), float(r.y + r.h - y) * kDesignHeight / float(r.h)};
        return true;
    }

    // Minimised or another window in front: the game pauses as in the background.
    void update(AppDelegate& app) {
        bool back = background();
        // Many window events lead here, and losing focus and being minimised often come together;
        // only a real change goes on, so the delegate gets its two calls in turn.
        if (back == inBackground_) return;
        inBackground_ = back;
        if (back) {
            // A held touch is cancelled before the pause. Clearing down_ also makes the later
            // button release a no-op, so the touch does not end twice.
            if (down_) {
                down_ = false;
                eng::Director::instance().touchCancelled(0, lastTouch_);
            }
            eng::log("desktop: to the background (%s)", minimised_ ? "minimised" : "focus lost");
            app.applicationDidEnterBackground();
        } else {
            eng::log("desktop: back to the foreground");
            app.applicationWillEnterForeground();
        }
    }

    void toggleFullScreen() {
        // The desktop kind of full screen keeps the display mode; the next draw reads the new size
        // and fits the letterbox to it.
        bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            eng::log("desktop: full screen: %s", SDL_GetError());
    }

    void handle(const SDL_Event& e, AppDelegate& app) {
        auto& d = eng::Director::instance();
        eng::Vec2 p;
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: minimised_ = true, update(app); break;
            case SDL_APP_DIDENTERFOREGROUND: minimised_ = false, update(app); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: minimised_ = true; break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
                    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        if (background() && !minimised_) draw();  // keep the paused picture
                        break;
                    default: break;
                }
                // Runs after the flags are set, whatever the window event was; update itself drops
                // those that change nothing.
                update(app);
                break;
            case SDL_MOUSEBUTTONDOWN:
                // down_ allows a single touch at a time, and a click while in the background
                // starts none.
                if (e.button.button == SDL_BUTTON_LEFT && !down_ && !background() &&
                    toEngine(e.button.x, e.button.y, p, false)) {
                    down_ = true;
                    lastTouch_ = p;
                    d.touchBegan(0, p);
                }
                break;
            case SDL_MOUSEMOTION:
                if (down_ && toEngine(e.motion.x, e.motion.y, p, true)) {
                    lastTouch_ = p;
                    d.touchMoved(0, p);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && down_) {
                    down_ = false;
                    // If the window has no usable size the last known point stands in, so a touch
                    // that began still gets its end.
                    if (toEngine(e.button.x, e.button.y, p, true)) lastTouch_ = p;
                    d.touchEnded(0, lastTouch_);
                }
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; dropping them makes one press one back step or one
                // full-screen switch.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) toggleFullScreen();
                else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                         e.key.keysym.sym == SDLK_AC_BACK)
                    d.backKey();
                break;
            default: break;
        }
    }

    SDL_Window* window_;
    int quitAfterFrames_;
    bool quit_ = false;
    bool down_ = false;
    eng::Vec2 lastTouch_;
    bool minimised_ = false;
    // A window manager tells us when the focus goes; without one (a bare X
    // server) no news means the game keeps running.
    bool focused_ = true;
    // The state the delegate was last told, which update compares with background().
    bool inBackground_ = false;
};

}  // namespace

}  // namespace host

// Returns 1 with a message on stderr if the display, window, context or renderer cannot be had,
// and 0 once the game has been played. options must not be null. Each failure exit undoes just
// what was set up before it.
extern "C" int laotie_run_window(const host::HostOptions* options) {
    using namespace host;
    const HostOptions& opts = *options;
    std::string why = missingDisplayReason();
    if (!why.empty()) {
        noDisplay(why);
        return 1;
    }
    // ES contexts through EGL: the renderer calls libGLESv2 directly.
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        noDisplay(std::string("SDL could not open the video: ") + SDL_GetError());
        return 1;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window =
        SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width, opts.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        fprintf(stderr, "laotie: cannot open a %dx%d window: %s\n", opts.width, opts.height, SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // 120 x 200, which keeps the design's 3:5 shape.
    SDL_SetWindowMinimumSize(window, kDesignWidth / 4, kDesignHeight / 4);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        fprintf(stderr, "laotie: no GL ES 2 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // Asks for swaps in step with the display's refresh. The result is not needed, as the loop
    // limits its own rate.
    SDL_GL_SetSwapInterval(1);
    if (!eng::Renderer::instance().init()) {
        fprintf(stderr, "laotie: the renderer could not start on this GL ES 2 context\n");
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    eng::log("desktop: %s, %s", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
             reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    setIcon(window);

    // The bridge receives this object's address, so it has to outlive the loop; the bridge is
    // cleared again before the function returns.
    PlayHost playHost;
    for (const auto& [op, value] : opts.hostAnswers)
        if (!playHost.SetAnswer(op, value))
            fprintf(stderr, "laotie: cannot set the host answer %s=%s\n", op.c_str(), value.c_str());
    if (!opts.noOpen)
        playHost.openUrl = [](const std::string& url) {
            eng::log("host: opening %s in the browser", url.c_str());
            return SDL_OpenURL(url.c_str()) == 0;
        };
    playHost.copyText = [](const std::string& text) {
        eng::log("host: share text copied: %s", text.c_str());
        return SDL_SetClipboardText(text.c_str()) == 0;
    };
    SetHostBridge(&playHost);

    eng::Director::instance().setWindowSize({float(kDesignWidth), float(kDesignHeight)});
    AppDelegate app;
    app.applicationDidFinishLaunching();
    DesktopLoop(window, opts.quitAfterFrames).run(app, [] {
        auto audio = std::make_unique<SdlAudio>();
        // If the device does not open, the current backend stays and the game plays on.
        if (audio->open()) eng::AudioEngine::instance().setBackend(std::move(audio));
    });

    SetHostBridge(nullptr);
    // The director and the sound backend are let go before the context and SDL, since GL objects
    // can only be deleted while their context exists.
    eng::Director::instance().reset();
    eng::AudioEngine::instance().setBackend(nullptr);
    eng::Renderer::instance().setViewport(0, 0, 0, 0);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
