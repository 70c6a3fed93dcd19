#include "engine/render/Renderer.h"

namespace eng {

Renderer& Renderer::instance() { static Renderer r; return r; }
bool Renderer::init() { return false; }
void Renderer::beginFrame(int, int, Color4B) {}
void Renderer::drawQuad(const Texture*, const QuadVertex[4]) {}
void Renderer::drawRect(const Vec2[4], Color4B) {}
void Renderer::flush() {}
void Renderer::endFrame() {}
Image Renderer::readPixels(int, int) { return {}; }

}  // namespace eng
