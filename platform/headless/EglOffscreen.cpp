/*
 * Creates a GL ES 2 context with no window surface and gives it a framebuffer object to draw into.
 * create() first clears old state, then obtains a display, a context and a renderbuffer in that
 * order, storing each handle as soon as it exists. Failures go through one lambda that writes the
 * reason and calls destroy(), so a half-built object never stays behind. makeCurrent() rebinds the
 * context, framebuffer and viewport for a caller that has switched to another context in between.
 */
#include "platform/headless/EglOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// eglGetError() reports on the latest EGL call of this thread and resets it, so call this straight
// after the failing call, before destroy() makes further EGL calls.
std::string eglErrorText(const char* what) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return buf;
}

// Matches whole names in a space-separated list. Looking for EGL_KHR_image in "EGL_KHR_image_base
// EGL_KHR_image", the first hit is followed by an underscore and is skipped, and the second
// counts. A null list, as a failed query returns, holds nothing.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)); p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

}  // namespace

EglOffscreen::~EglOffscreen() { destroy(); }

bool EglOffscreen::create(int width, int height, std::string* error) {
    destroy();
    auto fail = [&](const std::string& why) {
        if (error) *error = "EGL off-screen context: " + why;
        destroy();
        return false;
    };
    if (width <= 0 || height <= 0) return fail("bad size");

    // Mesa picks the platform from the environment when the extension is missing.
    setenv("EGL_PLATFORM", "surfaceless", 0);

    const char* clientExt = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExt, "EGL_MESA_platform_surfaceless"))
        return fail("EGL_MESA_platform_surfaceless is not supported (is Mesa's libegl-mesa0 installed?)");
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");

    EGLDisplay dpy = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) return fail(eglErrorText("eglGetPlatformDisplayEXT"));
    // Stored before eglInitialize so that destroy() sees the display on the failure paths below.
    display_ = dpy;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) return fail(eglErrorText("eglInitialize"));
    if (!hasExtension(eglQueryString(dpy, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return fail("EGL_KHR_surfaceless_context is not supported");
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglErrorText("eglBindAPI(EGL_OPENGL_ES_API)"));

    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Surfaceless contexts do not need a config, but some drivers want one.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) config = nullptr;

    const EGLint ctxAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttribs);
    if (ctx == EGL_NO_CONTEXT) return fail(eglErrorText("eglCreateContext(GL ES 2)"));
    context_ = ctx;
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx))
        return fail(eglErrorText("eglMakeCurrent(EGL_NO_SURFACE)"));

    width_ = width;
    height_ = height;
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &rb);
    // Kept in the members before the completeness check, so a failed check still deletes both
    // objects through destroy().
    fbo_ = fbo;
    colour_ = rb;
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    // Core ES 2 only guarantees RGBA4 renderbuffers; RGBA8 (OES_rgb8_rgba8,
    // which Mesa has) keeps read-backs exact.
    const char* glExt = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    GLenum format = hasExtension(glExt, "GL_OES_rgb8_rgba8") ? 0x8058 /* GL_RGBA8_OES */ : GL_RGBA4;
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "framebuffer incomplete (0x%04x)", unsigned(status));
        return fail(buf);
    }
    glViewport(0, 0, width, height);
    return true;
}

bool EglOffscreen::makeCurrent() {
    if (!context_) return false;
    if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
    return true;
}

void EglOffscreen::destroy() {
    // GL names can only be deleted while their context is current. If it cannot be made current,
    // they go with the context below.
    if (context_ && eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) {
        GLuint fbo = fbo_, rb = colour_;
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (rb) glDeleteRenderbuffers(1, &rb);
    }
    fbo_ = colour_ = 0;
    if (display_) {
        // Release the context first: EGL puts off destroying one that is still current. Afterwards
        // this thread has no current context, so a user of another one must make it current again.
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (context_) eglDestroyContext(display_, context_);
        // Terminating would pull the display away from any other context of
        // this process (EGL displays are shared per platform), so keep it.
    }
    context_ = nullptr;
    display_ = nullptr;
    width_ = height_ = 0;
}
