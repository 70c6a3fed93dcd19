#pragma once
// The page's canvas as a WebGL 1 context (GL ES 2 for the renderer).
#include <string>

#include "platform/headless/ScriptRunner.h"

namespace host {

class CanvasFrameTarget : public FrameTarget {
public:
    // Sets the canvas's drawing buffer to width × height and makes the context.
    // keepFrame: the last frame stays readable after it was shown (test mode).
    explicit CanvasFrameTarget(bool keepFrame) : keepFrame_(keepFrame) {}
    ~CanvasFrameTarget() override;
    bool create(int width, int height, std::string* error) override;
    bool makeCurrent() override;

private:
    bool keepFrame_;
    int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
};

}  // namespace host
