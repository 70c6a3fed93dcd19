#pragma once
// An off-screen GL ES 2 context for the headless host, tests and benchmarks:
// EGL on Mesa's surfaceless platform, no window surface, drawing goes into a
// framebuffer object of the requested size.
#include <string>

class EglOffscreen {
public:
    EglOffscreen() = default;
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;
    ~EglOffscreen();

    // False with a readable reason in *error when EGL or GL ES 2 is unavailable.
    bool create(int width, int height, std::string* error = nullptr);
    void destroy();

    bool valid() const { return context_ != nullptr; }
    // Makes the context current and binds the target framebuffer.
    bool makeCurrent();
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned framebuffer() const { return fbo_; }

private:
    void* display_ = nullptr;  // EGLDisplay
    void* context_ = nullptr;  // EGLContext
    unsigned fbo_ = 0, colour_ = 0;
    int width_ = 0, height_ = 0;
};
