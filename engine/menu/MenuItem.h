#pragma once
// Menu items: a rectangle that reacts to presses through its Menu. The
// callback gets the item as sender (its tag tells the buttons apart).
#include <functional>
#include <string>
#include <vector>

#include "engine/node/Node.h"

namespace eng {

class Label;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    static Ref<MenuItem> create(Callback cb = {});
    const char* typeName() const override { return "MenuItem"; }

    // Fires the callback when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    // "normal", "selected" or "disabled".
    const char* stateName() const;
    Rect rect() const { return boundingBox(); }  // in the menu's space

protected:
    MenuItem();
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Normal, pressed and disabled pictures (each optional except normal).
// The pictures are drawn by the item and are not its children.
class MenuItemImage : public MenuItem {
public:
    // Image files (resource-relative or absolute); empty name: no picture.
    static Ref<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                     Callback cb = {});
    static Ref<MenuItemImage> create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback cb = {});
    // Sprite-frame names of a loaded atlas; empty name: no picture.
    static Ref<MenuItemImage> createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                               const std::string& disabledFrame, Callback cb = {});
    // Ready-made pictures (usually Sprites); null: none.
    static Ref<MenuItemImage> createWithSprites(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                                Callback cb = {});
    const char* typeName() const override { return "MenuItemImage"; }

    void setNormalImage(Ref<Node> image);  // also sets the item's content size
    void setSelectedImage(Ref<Node> image);
    void setDisabledImage(Ref<Node> image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selected_img_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }
    Node* currentImage() const;  // what is drawn now

    void setOpacity(uint8_t o) override;
    void setColor(Color3B c) override;
    void visit(Renderer& r, const VisitState& parent) override;

protected:
    MenuItemImage();

private:
    Ref<Node> normal_, selected_img_, disabled_;
};

using MenuItemSprite = MenuItemImage;

// A text button.
class MenuItemLabel : public MenuItem {
public:
    static Ref<MenuItemLabel> create(Ref<Label> label, Callback cb = {});
    const char* typeName() const override { return "MenuItemLabel"; }
    Label* label() const { return label_.get(); }
    void setLabel(Ref<Label> label);
    void setEnabled(bool on) override;
    void visit(Renderer& r, const VisitState& parent) override;

protected:
    MenuItemLabel();

private:
    Ref<Label> label_;
    Color3B enabledColor_;
};

// Cycles through its sub-items on each activation, then fires its callback.
class MenuItemToggle : public MenuItem {
public:
    static Ref<MenuItemToggle> create(Callback cb, std::vector<Ref<MenuItem>> items);
    const char* typeName() const override { return "MenuItemToggle"; }
    void addSubItem(Ref<MenuItem> item);
    const std::vector<Ref<MenuItem>>& subItems() const { return items_; }
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;
    void visit(Renderer& r, const VisitState& parent) override;

protected:
    MenuItemToggle();

private:
    std::vector<Ref<MenuItem>> items_;
    unsigned index_ = 0;
};

}  // namespace eng
