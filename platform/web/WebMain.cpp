// The game in a web page: WebGL on the page's canvas, touches and the mouse,
// the back key, tab visibility as background/foreground, Web Audio, and the
// data directory kept in IndexedDB. In test mode (the page opened with
// ?test) the headless script runner drives the game on its virtual clock and
// the page's Module.laotie.exec(line) runs one script command.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/render/FontLookup.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "game/app/AppDelegate.h"
#include "game/app/Host.h"
#include "platform/headless/EventRecorder.h"
#include "platform/headless/HostSetup.h"
#include "platform/headless/PlayHost.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/web/CanvasFrameTarget.h"
#include "platform/web/WebAudio.h"

// A new tab for the address. A popup blocker may still refuse it; with
// noopener the page cannot tell, so only a failing call counts.
EM_JS(int, openInNewTab, (const char* url), {
    var u = UTF8ToString(url);
    console.log("host: opening " + u + " in a new tab");
    try {
        window.open(u, "_blank", "noopener");
        return 1;
    } catch (e) {
        console.log("host: cannot open " + u + ": " + e);
        return 0;
    }
});

EM_JS(int, copyToClipboard, (const char* text), {
    var t = UTF8ToString(text);
    if (!navigator.clipboard) return 0;
    navigator.clipboard.writeText(t).catch(function (e) { console.log("host: cannot copy the share text: " + e); });
    return 1;
});

// Where the canvas's top-left corner is in the window, in CSS pixels.
EM_JS(void, canvasCorner, (double* left, double* top), {
    var r = Module.canvas.getBoundingClientRect();
    HEAPF64[left >> 3] = r.left;
    HEAPF64[top >> 3] = r.top;
});

namespace host {

std::unique_ptr<FrameTarget> makeFrameTarget() { return std::make_unique<CanvasFrameTarget>(true); }

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kResDir = "/res";
constexpr const char* kDataDir = "/data";  // IndexedDB behind it
constexpr double kMaxStep = 0.1;
constexpr int kMouseId = 1000;  // touch ids from the browser are small numbers

struct Page {
    bool test = false;
    int width = 480, height = 800;  // the game's window, in drawing-buffer pixels
    // play mode
    std::unique_ptr<CanvasFrameTarget> canvas;
    std::unique_ptr<PlayHost> bridge;
    AppDelegate app;
    double last = 0;
    bool background = false;
    bool mouseDown = false;
    bool titleSeen = false;
    bool firstFrame = false;
    // test mode
    std::ostringstream out;
    std::unique_ptr<ScriptRunner> runner;
    std::string answer;
};

Page& page() {
    static Page* p = new Page;
    return *p;
}

AppDelegate& app() { return page().runner ? page().runner->app() : page().app; }

// Page (CSS) pixels inside the canvas to the game's window, origin bottom-left.
eng::Vec2 toGame(double x, double y) {
    double cw = 0, ch = 0;
    emscripten_get_element_css_size(kCanvas, &cw, &ch);
    const Page& p = page();
    if (cw <= 0 || ch <= 0) return {float(x), float(p.height - y)};
    return {float(x * p.width / cw), float((ch - y) * p.height / ch)};
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* e, void*) {
    auto& d = eng::Director::instance();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        eng::Vec2 at = toGame(double(t.targetX), double(t.targetY));
        int id = int(t.identifier);
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: d.touchBegan(id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: d.touchMoved(id, at); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: d.touchEnded(id, at); break;
            default: d.touchCancelled(id, at); break;
        }
    }
    return EM_TRUE;  // no emulated mouse events after the touches
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    Page& p = page();
    auto& d = eng::Director::instance();
    // Moves and releases are heard on the document: measure from the canvas's
    // corner in the window, so the finger goes on when the mouse left it.
    double left = 0, top = 0;
    canvasCorner(&left, &top);
    eng::Vec2 at = toGame(double(e->clientX) - left, double(e->clientY) - top);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && !p.mouseDown) {
        p.mouseDown = true;
        d.touchBegan(kMouseId, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && p.mouseDown) {
        d.touchMoved(kMouseId, at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0 && p.mouseDown) {
        p.mouseDown = false;
        d.touchEnded(kMouseId, at);
    } else {
        return EM_FALSE;
    }
    return EM_TRUE;
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (e->repeat) return EM_FALSE;
    std::string key = e->key;
    if (key != "Escape" && key != "Backspace") return EM_FALSE;
    eng::Director::instance().backKey();
    return EM_TRUE;  // Backspace must not leave the page
}

void toBackground() {
    Page& p = page();
    if (p.background) return;
    p.background = true;
    app().applicationDidEnterBackground();
}

void toForeground() {
    Page& p = page();
    if (!p.background) return;
    p.background = false;
    p.last = emscripten_get_now() / 1000.0;  // the hidden time is not played
    app().applicationWillEnterForeground();
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    if (e->hidden) toBackground();
    else toForeground();
    return EM_FALSE;
}

EM_BOOL onContextLost(int, const void*, void*) {
    eng::log("web: the WebGL context was lost");
    return EM_TRUE;
}

EM_BOOL onContextRestored(int, const void*, void*) {
    if (page().canvas && page().canvas->makeCurrent() && eng::Renderer::instance().init())
        app().applicationSurfaceRecreated();
    return EM_TRUE;
}

void listen() {
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    // Moves and the release count outside the canvas too, as a finger held down would.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, onContextRestored);
}

void markFrame() {
    Page& p = page();
    if (!p.firstFrame) {
        p.firstFrame = true;
        EM_ASM(Module.laotieMark("firstFrame"));
    }
    if (!p.titleSeen && EventRecorder::screenClass(EventRecorder::screenScene()) == "CIndex") {
        p.titleSeen = true;
        EM_ASM(Module.laotieMark("title"));
    }
}

void frame() {
    Page& p = page();
    auto& d = eng::Director::instance();
    if (d.isEnded()) {
        emscripten_cancel_main_loop();
        EM_ASM(Module.laotieEnded());
        return;
    }
    // No faster than the director's interval; a long stall is not made up at once.
    const double now = emscripten_get_now() / 1000.0;
    const double interval = d.animationInterval() > 0 ? d.animationInterval() : AppDelegate::kAnimationInterval;
    const double elapsed = now - p.last;
    if (elapsed < interval * 0.9) return;
    p.last = now;
    d.mainLoop(float(std::min(elapsed, kMaxStep)));
    if (p.background) return;
    d.drawScene();
    markFrame();
}

// The drawing buffer: the CSS size the page gives the canvas times the
// device pixel ratio, at the game's 3:5.
void chooseWindowSize() {
    Page& p = page();
    if (p.test) return;  // the design size, as headless
    double cw = 0, ch = 0;
    emscripten_get_element_css_size(kCanvas, &cw, &ch);
    const double ratio = emscripten_get_device_pixel_ratio();
    int w = int(std::lround(cw * ratio));
    if (w < 120) w = 480;
    if (w > 2160) w = 2160;
    w -= w % 3;
    p.width = w;
    p.height = w / 3 * 5;
}

bool startPlay() {
    Page& p = page();
    p.canvas = std::make_unique<CanvasFrameTarget>(false);
    std::string error;
    if (!p.canvas->create(p.width, p.height, &error) || !eng::Renderer::instance().init()) {
        EM_ASM({ Module.laotieFailed(UTF8ToString($0)); }, error.empty() ? "the renderer could not start" : error.c_str());
        return false;
    }
    eng::AudioEngine::instance().setBackend(std::make_unique<WebAudio>());
    // The web operations open their address in a new tab; a share copies its text.
    p.bridge = std::make_unique<PlayHost>();
    p.bridge->openUrl = [](const std::string& url) { return openInNewTab(url.c_str()) != 0; };
    p.bridge->copyText = [](const std::string& text) { return copyToClipboard(text.c_str()) != 0; };
    SetHostBridge(p.bridge.get());
    eng::Director::instance().setWindowSize({float(p.width), float(p.height)});
    p.app.applicationDidFinishLaunching();
    p.last = emscripten_get_now() / 1000.0;
    emscripten_set_main_loop(frame, 0, 0);
    return true;
}

bool startTest(long long clock) {
    Page& p = page();
    ScriptRunner::Options o;
    o.width = p.width;
    o.height = p.height;
    if (clock >= 0) {
        o.fixedClock = true;
        o.clockStart = time_t(clock);
    }
    p.runner = std::make_unique<ScriptRunner>(o, p.out);
    // The web operations open a tab here too; the answers stay headless's.
    p.runner->substituteHost().openUrl = [](const std::string& url) { return openInNewTab(url.c_str()) != 0; };
    std::string error;
    if (!p.runner->start(&error)) eng::log("web: %s", error.c_str());
    if (!p.runner->hasGl()) eng::log("web: %s; shot will not work", p.runner->glError().c_str());
    return true;
}

}  // namespace
}  // namespace host

extern "C" {

// The data directory is read in from IndexedDB: start the game.
EMSCRIPTEN_KEEPALIVE void laotie_ready(int test, double clock) {
    using namespace host;
    Page& p = page();
    p.test = test != 0;
    std::string error;
    if (!prepareDataDir(kDataDir, kResDir, error)) eng::log("web: %s", error.c_str());
    SetPrivateDataDir(kDataDir);
    SetPrivateDataSavedHook([] { EM_ASM(Module.laotieStorage.save()); });
    EM_ASM(Module.laotieStorage.save());  // the bundled database copied in
    eng::FileUtils::instance().setResourceRoot(kResDir);
    // No threads in the page: the pictures of the next screens decode one in
    // each idle frame instead.
    eng::TextureCache::instance().setLoader(eng::makeInlineImageLoader(true));
    eng::setFontLookup(eng::makeFontFileLookup({std::string(kResDir) + "/fonts/laotie-zh.ttf",
                                                 std::string(kResDir) + "/fonts/laotie-latin.ttf"}));
    chooseWindowSize();
    listen();
    bool ok = p.test ? startTest(clock < 0 ? -1 : (long long)clock) : startPlay();
    if (ok) EM_ASM(Module.laotieStarted());
}

// One script command in test mode; the answer lines as headless prints them.
EMSCRIPTEN_KEEPALIVE const char* laotie_exec(const char* line) {
    using namespace host;
    Page& p = page();
    p.out.str("");
    if (!p.runner) {
        p.answer = "error: not in test mode\n";
        return p.answer.c_str();
    }
    p.runner->execute(line ? line : "");
    // Show the frame the script reached.
    if (p.runner->hasGl() && !eng::Director::instance().isEnded()) eng::Director::instance().drawScene();
    p.answer = p.out.str();
    return p.answer.c_str();
}

// For tools/web-measure.js: milliseconds for drawing the current frame n
// times, each waited for (reading a pixel back; WebGL's finish does not wait).
EMSCRIPTEN_KEEPALIVE double laotie_measure_draw(int n) {
    const double t0 = emscripten_get_now();
    unsigned char px[4];
    for (int i = 0; i < n; ++i) {
        eng::Director::instance().drawScene();
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
    }
    return emscripten_get_now() - t0;
}

// The screen the player sees (its class), for the page and its tests.
EMSCRIPTEN_KEEPALIVE const char* laotie_scene() {
    static std::string name;
    name = host::EventRecorder::screenClass(host::EventRecorder::screenScene());
    return name.c_str();
}

EMSCRIPTEN_KEEPALIVE void laotie_back() { eng::Director::instance().backKey(); }

int main() {
    // The page (page/laotie-pre.js) reads IndexedDB and then calls laotie_ready.
    EM_ASM(Module.laotieStorage.load());
    return 0;
}

}  // extern "C"
