/*
 * Implements clickable items that show pictures, a label or one of several sub-items. These parts
 * are held by reference and are not added as children, so each visit() draws them itself, along
 * with the real children. Presses arrive as selected() and unselected(), which change what is
 * shown; activate() then runs the callback. Content size follows the shown part and serves as the
 * touch area.
 */
#include "engine/menu/MenuItem.h"

#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace eng {

MenuItem::MenuItem() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
}

Ref<MenuItem> MenuItem::create(Callback cb) {
    Ref<MenuItem> m(new MenuItem());
    m->callback_ = std::move(cb);
    return m;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    Ref<Node> keep(this);  // the callback may remove the item
    // A copy, so the function being run stays intact even if it replaces this item's callback.
    Callback cb = callback_;
    cb(this);
}

const char* MenuItem::stateName() const {
    // Disabled wins over selected, as it does in the choice of picture.
    if (!enabled_) return "disabled";
    return selected_ ? "selected" : "normal";
}

// --- MenuItemImage --------------------------------------------------------------------

namespace {
// Pictures are drawn at the item's origin, filling its box from bottom-left.
void placeImage(Node* n) {
    if (!n) return;
    n->setAnchorPoint({0, 0});
    n->setPosition(0, 0);
}

Ref<Node> spriteFromFile(const std::string& f) {
    // An empty name means that the state has no picture of its own, which currentImage covers by
    // falling back.
    return f.empty() ? Ref<Node>() : Ref<Node>(Sprite::create(f));
}
Ref<Node> spriteFromFrame(const std::string& f) {
    return f.empty() ? Ref<Node>() : Ref<Node>(Sprite::createWithSpriteFrameName(f));
}
}  // namespace

MenuItemImage::MenuItemImage() = default;

Ref<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                         Callback cb) {
    return create(normalFile, selectedFile, std::string(), std::move(cb));
}

Ref<MenuItemImage> MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                         const std::string& disabledFile, Callback cb) {
    return createWithSprites(spriteFromFile(normalFile), spriteFromFile(selectedFile), spriteFromFile(disabledFile),
                             std::move(cb));
}

Ref<MenuItemImage> MenuItemImage::createWithFrames(const std::string& normalFrame, const std::string& selectedFrame,
                                                   const std::string& disabledFrame, Callback cb) {
    return createWithSprites(spriteFromFrame(normalFrame), spriteFromFrame(selectedFrame),
                             spriteFromFrame(disabledFrame), std::move(cb));
}

// All the other create functions end here. Any picture may be null.
Ref<MenuItemImage> MenuItemImage::createWithSprites(Ref<Node> normal, Ref<Node> selected, Ref<Node> disabled,
                                                    Callback cb) {
    Ref<MenuItemImage> m(new MenuItemImage());
    m->callback_ = std::move(cb);
    m->setNormalImage(std::move(normal));
    m->setSelectedImage(std::move(selected));
    m->setDisabledImage(std::move(disabled));
    return m;
}

void MenuItemImage::setNormalImage(Ref<Node> image) {
    normal_ = std::move(image);
    placeImage(normal_.get());
    // Only the normal picture sets the size, so the touch area does not change when the item is
    // pressed or disabled. Without it the size is zero.
    setContentSize(normal_ ? normal_->getContentSize() : Size{});
}

void MenuItemImage::setSelectedImage(Ref<Node> image) {
    selected_img_ = std::move(image);
    placeImage(selected_img_.get());
}

void MenuItemImage::setDisabledImage(Ref<Node> image) {
    disabled_ = std::move(image);
    placeImage(disabled_.get());
}

Node* MenuItemImage::currentImage() const {
    // A disabled item without a disabled picture shows the normal one, even while it is marked as
    // selected. A pressed item without a selected picture does the same.
    if (!enabled_ && disabled_) return disabled_.get();
    if (enabled_ && selected_ && selected_img_) return selected_img_.get();
    return normal_.get();
}

void MenuItemImage::setOpacity(uint8_t o) { Node::setOpacity(o); }

void MenuItemImage::setColor(Color3B c) {
    Node::setColor(c);
    // The pictures are not children, so the colour is handed to them here. All three get it, so it
    // stays the same when the state changes.
    for (Node* n : {normal_.get(), selected_img_.get(), disabled_.get()})
        if (n) n->setColor(c);
}

void MenuItemImage::visit(Renderer& r, const VisitState& parent) {
    if (!isVisible()) return;
    float alpha = 1;
    VisitState s = childState(parent, &alpha);
    const auto& kids = getChildren();
    size_t i = 0;
    // Draws the children behind the picture. This relies on the list being sorted by z, since the
    // loop stops at the first child with z of 0 or more; i then carries on with the rest after the
    // picture.
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i) kids[i]->visit(r, s);
    // Items cascade opacity, so the picture fades with the item.
    if (Node* img = currentImage()) img->visit(r, s);
    for (; i < kids.size(); ++i) kids[i]->visit(r, s);
}

// --- MenuItemLabel --------------------------------------------------------------------

MenuItemLabel::MenuItemLabel() = default;

Ref<MenuItemLabel> MenuItemLabel::create(Ref<Label> label, Callback cb) {
    Ref<MenuItemLabel> m(new MenuItemLabel());
    m->callback_ = std::move(cb);
    m->setLabel(std::move(label));
    return m;
}

void MenuItemLabel::setLabel(Ref<Label> label) {
    label_ = std::move(label);
    if (label_) {
        placeImage(label_.get());
        // Remembers the label's colour at this moment, to be restored when the item is enabled
        // again after greying.
        enabledColor_ = label_->getColor();
        setContentSize(label_->getContentSize());
    } else {
        setContentSize({});
    }
}

void MenuItemLabel::setEnabled(bool on) {
    // Runs before the base call because it compares with the old enabled_. A call that changes
    // nothing leaves the label's colour alone, so a colour set directly on the label survives it.
    if (label_ && on != enabled_) label_->setColor(on ? enabledColor_ : Color3B{126, 126, 126});
    MenuItem::setEnabled(on);
}

void MenuItemLabel::visit(Renderer& r, const VisitState& parent) {
    if (!isVisible()) return;
    float alpha = 1;
    VisitState s = childState(parent, &alpha);
    // The label goes first, so all children lie on top of it, whatever their z.
    if (label_) label_->visit(r, s);
    for (auto& c : getChildren()) c->visit(r, s);
}

// --- MenuItemToggle -------------------------------------------------------------------

MenuItemToggle::MenuItemToggle() = default;

// Null entries are dropped by addSubItem. With no items left, the toggle has index 0 but no
// selected item.
Ref<MenuItemToggle> MenuItemToggle::create(Callback cb, std::vector<Ref<MenuItem>> items) {
    Ref<MenuItemToggle> m(new MenuItemToggle());
    m->callback_ = std::move(cb);
    for (auto& i : items) m->addSubItem(i);
    m->setSelectedIndex(0);
    return m;
}

void MenuItemToggle::addSubItem(Ref<MenuItem> item) {
    if (!item) return;
    items_.push_back(std::move(item));
    // The first item gives the toggle its size at once; later ones do not affect it until they are
    // selected.
    if (items_.size() == 1) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (items_.empty()) return;
    // An index past the end selects the first item: with 3 items, 3 gives 0. The callback is not
    // run from here.
    index_ = index < items_.size() ? index : 0;
    MenuItem* cur = items_[index_].get();
    Size s = cur->getContentSize();
    setContentSize(s);
    // Centres the item in the toggle's box, which has just taken the item's size.
    cur->setAnchorPoint({0.5f, 0.5f});
    cur->setPosition(s.width / 2, s.height / 2);
}

MenuItem* MenuItemToggle::selectedItem() const { return items_.empty() ? nullptr : items_[index_].get(); }

void MenuItemToggle::activate() {
    if (!enabled_) return;
    if (!items_.empty()) {
        // Releases the old item before switching, so it is not still pressed when its turn comes
        // again. A menu has already done this, but activate() can also be called directly.
        if (MenuItem* cur = selectedItem()) cur->unselected();
        // Advances before the callback runs, so the callback sees the new choice. With 2 items,
        // index 1 wraps to 0. The sub-items' own callbacks are not called.
        setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    }
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    // Passed on so that the visible sub-item shows its own pressed look.
    if (MenuItem* cur = selectedItem()) cur->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* cur = selectedItem()) cur->unselected();
}

void MenuItemToggle::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    // Covers the hidden items too, so the next one shown has the same state.
    for (auto& i : items_) i->setEnabled(on);
}

void MenuItemToggle::visit(Renderer& r, const VisitState& parent) {
    if (!isVisible()) return;
    float alpha = 1;
    VisitState s = childState(parent, &alpha);
    // Only the current sub-item is drawn.
    if (MenuItem* cur = selectedItem()) cur->visit(r, s);
    for (auto& c : getChildren()) c->visit(r, s);
}

}  // namespace eng
