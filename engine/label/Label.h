#pragma once
// A text label (UTF-8). The text is rasterised into a texture on the first
// draw after the text or style changed. Content size: the box when both its
// sides are set, else the measured text. Anchor (0.5, 0.5); white by default.
#include <string>

#include "engine/node/Node.h"
#include "engine/render/TextRenderer.h"

namespace eng {

class Texture;

class Label : public Node {
public:
    static Ref<Label> create(const std::string& text, const std::string& fontName, float fontSize);
    static Ref<Label> create(const std::string& text, const std::string& fontName, float fontSize, Size dimensions,
                             HAlign hAlign = HAlign::Center, VAlign vAlign = VAlign::Top);
    ~Label() override;
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& text() const { return text_; }
    void setFontName(const std::string& name);
    const std::string& fontName() const { return style_.font; }
    void setFontSize(float size);
    float fontSize() const { return style_.size; }
    void setDimensions(Size box);
    Size dimensions() const { return style_.box; }
    void setHorizontalAlignment(HAlign a);
    HAlign horizontalAlignment() const { return style_.hAlign; }
    void setVerticalAlignment(VAlign a);
    VAlign verticalAlignment() const { return style_.vAlign; }
    const TextStyle& style() const { return style_; }

    void draw(Renderer& r, const AffineTransform& world, float alpha) override;

protected:
    Label();

private:
    void restyle();  // recompute size, mark the texture stale

    std::string text_;
    TextStyle style_;
    Ref<Texture> texture_;
    Size textureSize_;
    bool dirty_ = true;
    unsigned generation_ = 0;
};

}  // namespace eng
