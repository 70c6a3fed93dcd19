/*
 * Gives the script runner a WebGL 1 context on the page's canvas. create() sizes the canvas, makes
 * the context and makes it current; the destructor releases it.
 */
#include "platform/web/CanvasFrameTarget.h"

#include <emscripten/html5.h>

namespace host {

static const char* const kCanvas = "#canvas";

CanvasFrameTarget::~CanvasFrameTarget() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool CanvasFrameTarget::create(int width, int height, std::string* error) {
    emscripten_set_canvas_element_size(kCanvas, width, height);
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_FALSE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_TRUE;
    // Without this flag the browser may clear the drawing buffer once the frame has been shown.
    attrs.preserveDrawingBuffer = keepFrame_ ? EM_TRUE : EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        if (error) *error = "this browser gives no WebGL context";
        // Failure codes are reset to 0, the value makeCurrent() and the destructor take as no
        // context.
        context_ = 0;
        return false;
    }
    return makeCurrent();
}

bool CanvasFrameTarget::makeCurrent() {
    return context_ > 0 && emscripten_webgl_make_context_current(context_) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace host
