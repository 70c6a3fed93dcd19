/*
 * Draws a string as one textured quad and rebuilds the texture only when needed. Setters ignore
 * equal values; the others go through restyle, which updates the content size at once, so layout
 * can use it before the first draw. The alignment setters only mark the texture stale. draw then
 * rasterises the text if it is stale or the graphics generation has changed, and emits the quad in
 * world coordinates.
 */
#include "engine/label/Label.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"

namespace eng {

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }
Label::~Label() = default;

Ref<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size{}, HAlign::Center, VAlign::Top);
}

Ref<Label> Label::create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                         HAlign hAlign, VAlign vAlign) {
    Ref<Label> l(new Label());
    l->text_ = text;
    l->style_.font = fontName;
    l->style_.size = fontSize;
    l->style_.box = dimensions;
    l->style_.hAlign = hAlign;
    l->style_.vAlign = vAlign;
    l->restyle();
    return l;
}

// A box with one side unset, such as 200 by 0, still goes to measureText through style_, but the
// content size is then the measured one.
void Label::restyle() {
    dirty_ = true;
    Size box = style_.box;
    if (box.width > 0 && box.height > 0)
        setContentSize(box);
    else
        setContentSize(measureText(text_, style_));
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    restyle();
}

void Label::setFontName(const std::string& name) {
    if (name == style_.font) return;
    style_.font = name;
    restyle();
}

void Label::setFontSize(float size) {
    if (size == style_.size) return;
    style_.size = size;
    restyle();
}

void Label::setDimensions(Size box) {
    if (box == style_.box) return;
    style_.box = box;
    restyle();
}

void Label::setHorizontalAlignment(HAlign a) {
    if (a == style_.hAlign) return;
    style_.hAlign = a;
    // Alignment moves the text within the picture and leaves the content size alone, so no new
    // measurement is made.
    dirty_ = true;
}

void Label::setVerticalAlignment(VAlign a) {
    if (a == style_.vAlign) return;
    style_.vAlign = a;
    dirty_ = true;
}

void Label::draw(Renderer& r, const AffineTransform& world, float alpha) {
    // Returning here leaves dirty_ set, so a hidden or empty label costs no rasterising until it
    // is really drawn.
    if (alpha <= 0 || text_.empty()) return;
    if (dirty_ || generation_ != Director::graphicsGeneration()) {
        // Cleared before rendering, so text that yields an empty image is not rendered again on
        // every frame.
        dirty_ = false;
        generation_ = Director::graphicsGeneration();
        texture_ = nullptr;
        Image img = renderText(text_, style_);
        if (!img.empty()) {
            textureSize_ = {float(img.width), float(img.height)};
            texture_ = Texture::create(img);
        }
    }
    if (!texture_) return;
    // The picture fills the content box from its top-left corner.
    Size s = getContentSize();
    // The quad has the picture's own size and is not stretched. With a content height of 50 and a
    // picture 30 high, it spans y from 20 to 50.
    float x0 = 0, y1 = s.height;
    float x1 = textureSize_.width, y0 = s.height - textureSize_.height;
    Color3B c = getColor();
    // Adding 0.5 rounds to nearest: alpha 0.5 gives 128.
    Color4B col{c.r, c.g, c.b, static_cast<uint8_t>(alpha * 255 + 0.5f)};
    Vec2 p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Image rows run downwards while y runs upwards, so the bottom corners get v = 1.
    float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    QuadVertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 w = world.apply(p[i]);
        v[i] = {w.x, w.y, uv[i][0], uv[i][1], col};
    }
    r.drawQuad(texture_.get(), v);
}

}  // namespace eng
