/*
 * Describes a node tree as JSON and finds visible nodes in it by picture or text. nodeJson()
 * recurses through the tree, and write() turns the result into text; strings pass through
 * validUtf8() on the way in. The searches share forEachVisibleNode(), which visits nodes from back
 * to front and stops when its callback returns false. Both halves use the same helpers to look
 * through a toggle to its selected item, so a dump and a search agree on a node's picture and
 * text.
 */
#include "engine/debug/SceneDump.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Utf8.h"
#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/node/Node.h"
#include "engine/particle/ParticleSnow.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace eng {
namespace {

// Keys in the order they are set: the dump is read by people too.
using Json = nlohmann::ordered_json;


// Window numbers to three decimals, trailing zeros dropped; whole numbers
// are written as integers, never "-0".
Json num(double v) {
    // Half of the last decimal kept: anything smaller would print as 0.000 or -0.000. NaN and
    // infinity have no JSON number and also become 0.
    if (!std::isfinite(v) || std::fabs(v) < 5e-4) return 0;
    char b[48];
    snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    // The decimal point stops the trimming, so zeros of the whole part survive: "12.500" becomes
    // "12.5" and "100.000" becomes "100.", which then goes on as the integer 100.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() != '.') return std::strtod(s.c_str(), nullptr);
    s.pop_back();
    const double whole = std::strtod(s.c_str(), nullptr);
    // Below 2^53, so the whole number is exact as a double and fits the integer type.
    if (std::fabs(whole) < 9e15) return static_cast<int64_t>(whole);
    return whole;
}

Json pair(double a, double b) { return Json::array({num(a), num(b)}); }

// Broken UTF-8 bytes become one U+FFFD each, so the writer only ever sees valid text.
std::string validUtf8(const std::string& s) {
    std::string o;
    o.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const Utf8Step step = decodeUtf8At(s, i);
        if (step.valid) {
            o.append(s, i, step.length);
            i += step.length;
        } else {
            appendUtf8(o, kReplacementChar);
            // Moves on by one byte and not by step.length, unlike decodeUtf8(): a broken E4 B8
            // gives two marks here, one there.
            ++i;
        }
    }
    return o;
}

// Compact JSON. DEL is written escaped as \u007f, as the dump always had it;
// it can only occur inside strings, so escaping it afterwards is safe.
std::string write(const Json& j) {
    // dump() throws on invalid UTF-8, so strings must have gone through validUtf8() before they
    // get here.
    std::string out = j.dump();
    for (size_t i = out.find('\x7f'); i != std::string::npos; i = out.find('\x7f', i + 6)) out.replace(i, 1, "\\u007f");
    return out;
}

// "frame" or "file" for a picture node.
void picture(Json& j, const Node* n, const char* frameKey, const char* fileKey) {
    // The frame name wins; the file name is written when there is no frame name. Other node types,
    // and null, add nothing.
    if (auto* s = dynamic_cast<const Sprite*>(n)) {
        if (!s->frameName().empty())
            j[frameKey] = validUtf8(s->frameName());
        else if (!s->fileName().empty())
            j[fileKey] = validUtf8(s->fileName());
    }
}

std::string spriteName(const Node* n) {
    // The cast of a null pointer gives null, so callers may pass an item's image without checking
    // that it has one.
    if (auto* s = dynamic_cast<const Sprite*>(n)) return !s->frameName().empty() ? s->frameName() : s->fileName();
    return {};
}

const MenuItemImage* imageItem(const Node* n) {
    // A toggle is judged by the item it shows now; if it has none, n becomes null and so does the
    // result.
    if (auto* t = dynamic_cast<const MenuItemToggle*>(n)) n = t->selectedItem();
    return dynamic_cast<const MenuItemImage*>(n);
}

const Label* labelOf(const Node* n) {
    if (auto* t = dynamic_cast<const MenuItemToggle*>(n)) n = t->selectedItem();
    if (auto* l = dynamic_cast<const Label*>(n)) return l;
    if (auto* ml = dynamic_cast<const MenuItemLabel*>(n)) return ml->label();
    return nullptr;
}

bool walkVisible(Node* n, const std::function<bool(Node*)>& fn) {
    // Skips the hidden node with everything below it, but returns true so that its siblings are
    // still visited. False means that the whole walk ends.
    if (!n->isVisible()) return true;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Children with negative z come before the node and the rest after it: z of -1, 0 and 2 gives
    // -1, the node, 0, 2. The loop stops at the first z that isn't negative, so it relies on the
    // children being in z order.
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i)
        if (!walkVisible(kids[i].get(), fn)) return false;
    if (!fn(n)) return false;
    for (; i < kids.size(); ++i)
        if (!walkVisible(kids[i].get(), fn)) return false;
    return true;
}

}  // namespace

std::string jsonString(const std::string& s) { return write(Json(validUtf8(s))); }

std::string pictureName(const Node* n) {
    if (!n) return {};
    // Uses the normal image whatever state the item is in, so the name doesn't change while it is
    // pressed or disabled.
    if (auto* m = imageItem(n)) return spriteName(m->getNormalImage());
    return spriteName(n);
}

namespace {
Json nodeJson(const Node* n) {
    // Becomes a JSON null, which is also what dumpNodeJson() gives for a missing root.
    if (!n) return nullptr;
    Json j;
    j["type"] = validUtf8(n->typeName());
    if (const char* cls = n->gameClassName()) j["class"] = validUtf8(cls);
    j["tag"] = n->getTag();
    j["z"] = n->getZOrder();
    j["visible"] = n->isVisible();
    Vec2 p = n->getPosition();
    j["pos"] = pair(p.x, p.y);
    // A position is in the parent's space, so the parent converts it; a node without one is
    // already in world space.
    Vec2 w = n->getParent() ? n->getParent()->convertToWorldSpace(p) : p;
    j["world"] = pair(w.x, w.y);
    j["anchor"] = pair(n->getAnchorPoint().x, n->getAnchorPoint().y);
    j["scale"] = pair(n->getScaleX(), n->getScaleY());
    j["rotation"] = num(n->getRotation());
    j["opacity"] = n->getOpacity();
    j["size"] = pair(n->getContentSize().width, n->getContentSize().height);
    Rect bb = n->worldBoundingBox();
    j["bbox"] = Json::array({num(bb.origin.x), num(bb.origin.y), num(bb.size.width), num(bb.size.height)});

    picture(j, n, "frame", "file");
    if (auto* m = imageItem(n)) {
        picture(j, m->getNormalImage(), "frame", "file");
        std::string pressed = spriteName(m->getSelectedImage());
        std::string disabled = spriteName(m->getDisabledImage());
        if (!pressed.empty()) j["pressed"] = validUtf8(pressed);
        if (!disabled.empty()) j["disabled"] = validUtf8(disabled);
    }
    if (auto* l = labelOf(n)) {
        j["text"] = validUtf8(l->text());
        j["font"] = validUtf8(l->fontName());
        j["fontSize"] = num(l->fontSize());
    }
    if (auto* mi = dynamic_cast<const MenuItem*>(n)) {
        j["enabled"] = mi->isEnabled();
        j["state"] = validUtf8(mi->stateName());
    }
    if (auto* ps = dynamic_cast<const ParticleSnow*>(n)) {
        if (!ps->textureFile().empty()) j["file"] = validUtf8(ps->textureFile());
    }

    // Must stay the last key: ordered_json keeps its members in a vector, and adding another could
    // move them and leave this reference dangling. A node without children gets an empty array.
    Json& children = j["children"] = Json::array();
    // A transition's two scenes are listed first, outgoing before incoming, ahead of its ordinary
    // children.
    if (auto* t = dynamic_cast<const TransitionScene*>(n)) {
        if (t->outScene()) children.push_back(nodeJson(t->outScene()));
        if (t->inScene()) children.push_back(nodeJson(t->inScene()));
    }
    for (auto& c : n->getChildren())
        if (c) children.push_back(nodeJson(c.get()));
    return j;
}
}  // namespace

void appendNodeJson(std::string& out, const Node* n) { out += write(nodeJson(n)); }

std::string dumpNodeJson(const Node* root) { return write(nodeJson(root)); }

void forEachVisibleNode(Node* root, const std::function<bool(Node*)>& fn) {
    // walkVisible() looks from the root downwards, so hidden ancestors have to be ruled out here.
    if (!root || !root->isVisibleInTree()) return;
    if (auto* t = dynamic_cast<TransitionScene*>(root)) {
        // Only the incoming scene counts as on screen.
        if (t->inScene()) walkVisible(t->inScene(), fn);
        // Leaves out the transition node itself, its own children and the outgoing scene.
        return;
    }
    walkVisible(root, fn);
}

Node* findVisibleNodeWithPicture(Node* root, const std::string& name, int k) {
    Node* found = nullptr;
    forEachVisibleNode(root, [&](Node* n) {
        bool match = pictureName(n) == name;
        // An item also matches by the image it shows now, so a pressed button is found under
        // either name.
        if (!match)
            if (auto* m = imageItem(n)) match = spriteName(m->currentImage()) == name;
        // k counts down on matches alone: 0 takes the first match, which is the one furthest back,
        // and 1 the next. A negative k finds nothing.
        if (match && k-- == 0) {
            found = n;
            return false;
        }
        return true;
    });
    return found;
}

Node* findVisibleNodeWithText(Node* root, const std::string& text) {
    Node* found = nullptr;
    forEachVisibleNode(root, [&](Node* n) {
        if (auto* l = labelOf(n)) {
            // Part of the label is enough, and an empty text matches the first visible label.
            if (l->text().find(text) != std::string::npos) {
                found = n;
                return false;
            }
        }
        return true;
    });
    return found;
}

Vec2 worldCenter(const Node* n) {
    if (!n) return {};
    Rect bb = n->worldBoundingBox();
    // A box at (10, 20) of 30 by 40 gives (25, 40).
    return {bb.origin.x + bb.size.width / 2, bb.origin.y + bb.size.height / 2};
}

}  // namespace eng
