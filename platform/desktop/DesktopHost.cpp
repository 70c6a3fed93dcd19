#include "platform/desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "game/app/AppDelegate.h"
#include "game/base/HostBridge.h"
#include "platform/desktop/SdlAudio.h"

namespace host {
namespace {

void noDisplay(const std::string& why) {
    fprintf(stderr,
            "laotie: no display found (%s); run `./play --headless --script FILE` to play without a window\n",
            why.c_str());
}

class DesktopLoop {
public:
    DesktopLoop(SDL_Window* window, int width, int height) : window_(window), width_(width), height_(height) {}

    void run(AppDelegate& app) {
        auto& d = eng::Director::instance();
        Uint64 freq = SDL_GetPerformanceFrequency();
        Uint64 last = SDL_GetPerformanceCounter();
        while (!d.isEnded() && !quit_) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) handle(e, app);
            if (quit_ || d.isEnded()) break;

            // No faster than the director's interval; a stall (debugger,
            // dragged window) is not made up all at once.
            double interval = d.animationInterval() > 0 ? d.animationInterval() : AppDelegate::kAnimationInterval;
            double elapsed = double(SDL_GetPerformanceCounter() - last) / double(freq);
            if (elapsed < interval) {
                SDL_Delay(static_cast<Uint32>((interval - elapsed) * 1000.0));
                continue;
            }
            last = SDL_GetPerformanceCounter();
            float dt = static_cast<float>(elapsed > kMaxStep ? kMaxStep : elapsed);
            d.mainLoop(dt);
            if (background_) continue;  // nothing to show while minimised
            d.drawScene();
            SDL_GL_SwapWindow(window_);
        }
    }

private:
    static constexpr double kMaxStep = 0.1;

    eng::Vec2 toEngine(int x, int y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return {float(x), float(height_ - y)};
        // The engine's origin is the bottom-left corner.
        return {float(x) * float(width_) / float(w), float(h - y) * float(height_) / float(h)};
    }

    void toBackground(AppDelegate& app) {
        if (background_) return;
        background_ = true;
        app.applicationDidEnterBackground();
    }

    void toForeground(AppDelegate& app) {
        if (!background_) return;
        background_ = false;
        app.applicationWillEnterForeground();
    }

    void handle(const SDL_Event& e, AppDelegate& app) {
        auto& d = eng::Director::instance();
        switch (e.type) {
            case SDL_QUIT: quit_ = true; break;
            case SDL_APP_WILLENTERBACKGROUND: toBackground(app); break;
            case SDL_APP_DIDENTERFOREGROUND: toForeground(app); break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) toBackground(app);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) toForeground(app);
                else if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !down_) {
                    down_ = true;
                    d.touchBegan(0, toEngine(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (down_) d.touchMoved(0, toEngine(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && down_) {
                    down_ = false;
                    d.touchEnded(0, toEngine(e.button.x, e.button.y));
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE ||
                    e.key.keysym.sym == SDLK_AC_BACK)
                    d.backKey();
                break;
            default: break;
        }
    }

    SDL_Window* window_;
    int width_, height_;
    bool quit_ = false;
    bool down_ = false;
    bool background_ = false;
};

}  // namespace

std::string missingDisplayReason() {
    const char* x = getenv("DISPLAY");
    const char* wl = getenv("WAYLAND_DISPLAY");
    if ((!x || !*x) && (!wl || !*wl)) return "DISPLAY is not set";
    return "";
}

int runDesktop(const HostOptions& opts) {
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
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("Laotie", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opts.width,
                                          opts.height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        fprintf(stderr, "laotie: cannot open a %dx%d window: %s\n", opts.width, opts.height, SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        fprintf(stderr, "laotie: no GL ES 2 context: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    if (!eng::Renderer::instance().init()) {
        fprintf(stderr, "laotie: the renderer could not start on this GL ES 2 context\n");
        SDL_GL_DeleteContext(gl);
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }

    auto audio = std::make_unique<SdlAudio>();
    if (audio->open()) eng::AudioEngine::instance().setBackend(std::move(audio));

    CSubstituteHost substitute;
    for (const auto& [op, value] : opts.hostAnswers)
        if (!substitute.SetAnswer(op, value)) fprintf(stderr, "laotie: cannot set the host answer %s=%s\n", op.c_str(), value.c_str());
    SetHostBridge(&substitute);

    eng::Director::instance().setWindowSize({float(opts.width), float(opts.height)});
    AppDelegate app;
    app.applicationDidFinishLaunching();
    DesktopLoop(window, opts.width, opts.height).run(app);

    SetHostBridge(nullptr);
    eng::Director::instance().reset();
    eng::AudioEngine::instance().setBackend(nullptr);
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace host
