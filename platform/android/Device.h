#pragma once
// What differs between a phone and the Java VM build of this library for a
// desktop machine: where the log goes and who provides the GL context.
#include <string>

namespace host::device {

// At library load.
void RouteLog();
// Before the first text is drawn: tells fontconfig where this system's fonts are.
void PrepareFonts(const std::string& dataDir);
// A surface of this size was created. On a phone GLSurfaceView has made its
// context current already; the desktop build makes an off-screen one (a new
// context each time, as a phone's lost context is). False when there is none.
bool SurfaceCreated(int width, int height, std::string* error);

}  // namespace host::device
