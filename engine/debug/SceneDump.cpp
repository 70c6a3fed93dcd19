#include "engine/debug/SceneDump.h"

#include <cmath>
#include <cstdio>

#include "engine/label/Label.h"
#include "engine/menu/MenuItem.h"
#include "engine/node/Node.h"
#include "engine/particle/ParticleSnow.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"

namespace eng {
namespace {

void num(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    if (std::fabs(v) < 5e-4) v = 0;  // no "-0"
    char b[48];
    snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    out += s;
}

void pair(std::string& out, const char* key, double a, double b) {
    out += ",\"";
    out += key;
    out += "\":[";
    num(out, a);
    out += ',';
    num(out, b);
    out += ']';
}

void field(std::string& out, const char* key, const std::string& value) {
    out += ",\"";
    out += key;
    out += "\":";
    out += jsonString(value);
}

void fieldNum(std::string& out, const char* key, double v) {
    out += ",\"";
    out += key;
    out += "\":";
    num(out, v);
}

// "frame" or "file" for a picture node.
void picture(std::string& out, const Node* n, const char* frameKey, const char* fileKey) {
    if (auto* s = dynamic_cast<const Sprite*>(n)) {
        if (!s->frameName().empty())
            field(out, frameKey, s->frameName());
        else if (!s->fileName().empty())
            field(out, fileKey, s->fileName());
    }
}

std::string spriteName(const Node* n) {
    if (auto* s = dynamic_cast<const Sprite*>(n)) return !s->frameName().empty() ? s->frameName() : s->fileName();
    return {};
}

const MenuItemImage* imageItem(const Node* n) {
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
    if (!n->isVisible()) return true;
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getZOrder() < 0; ++i)
        if (!walkVisible(kids[i].get(), fn)) return false;
    if (!fn(n)) return false;
    for (; i < kids.size(); ++i)
        if (!walkVisible(kids[i].get(), fn)) return false;
    return true;
}

}  // namespace

namespace {
// Length of a well-formed UTF-8 sequence at s[i], 0 when malformed.
size_t utf8Length(const std::string& s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;                                   // overlong
    if (n == 3 && c == 0xE0 && b(i + 1) < 0xA0) return 0;               // overlong
    if (n == 3 && c == 0xED && b(i + 1) >= 0xA0) return 0;              // surrogates
    if (n == 4 && (c > 0xF4 || (c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
    return n;
}
}  // namespace

std::string jsonString(const std::string& s) {
    std::string o = "\"";
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        size_t n = utf8Length(s, i);
        if (n == 0) {  // broken bytes: one replacement character each
            o += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        if (n > 1) {
            o.append(s, i, n);
            i += n;
            continue;
        }
        ++i;
        switch (c) {
            case '"': o += "\\\""; break;
            case '\\': o += "\\\\"; break;
            case '\n': o += "\\n"; break;
            case '\r': o += "\\r"; break;
            case '\t': o += "\\t"; break;
            case '\b': o += "\\b"; break;
            case '\f': o += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char b[8];
                    snprintf(b, sizeof b, "\\u%04x", c);
                    o += b;
                } else {
                    o += static_cast<char>(c);
                }
        }
    }
    return o + "\"";
}

std::string pictureName(const Node* n) {
    if (!n) return {};
    if (auto* m = imageItem(n)) return spriteName(m->getNormalImage());
    return spriteName(n);
}

void appendNodeJson(std::string& out, const Node* n) {
    if (!n) {
        out += "null";
        return;
    }
    out += "{\"type\":";
    out += jsonString(n->typeName());
    if (const char* cls = n->gameClassName()) field(out, "class", cls);
    out += ",\"tag\":" + std::to_string(n->getTag());
    out += ",\"z\":" + std::to_string(n->getZOrder());
    out += n->isVisible() ? ",\"visible\":true" : ",\"visible\":false";
    Vec2 p = n->getPosition();
    pair(out, "pos", p.x, p.y);
    Vec2 w = n->getParent() ? n->getParent()->convertToWorldSpace(p) : p;
    pair(out, "world", w.x, w.y);
    pair(out, "anchor", n->getAnchorPoint().x, n->getAnchorPoint().y);
    pair(out, "scale", n->getScaleX(), n->getScaleY());
    fieldNum(out, "rotation", n->getRotation());
    out += ",\"opacity\":" + std::to_string(n->getOpacity());
    pair(out, "size", n->getContentSize().width, n->getContentSize().height);
    Rect bb = n->worldBoundingBox();
    out += ",\"bbox\":[";
    num(out, bb.origin.x);
    out += ',';
    num(out, bb.origin.y);
    out += ',';
    num(out, bb.size.width);
    out += ',';
    num(out, bb.size.height);
    out += ']';

    picture(out, n, "frame", "file");
    if (auto* m = imageItem(n)) {
        picture(out, m->getNormalImage(), "frame", "file");
        std::string pressed = spriteName(m->getSelectedImage());
        std::string disabled = spriteName(m->getDisabledImage());
        if (!pressed.empty()) field(out, "pressed", pressed);
        if (!disabled.empty()) field(out, "disabled", disabled);
    }
    if (auto* l = labelOf(n)) {
        field(out, "text", l->text());
        field(out, "font", l->fontName());
        fieldNum(out, "fontSize", l->fontSize());
    }
    if (auto* mi = dynamic_cast<const MenuItem*>(n)) {
        out += mi->isEnabled() ? ",\"enabled\":true" : ",\"enabled\":false";
        field(out, "state", mi->stateName());
    }
    if (auto* ps = dynamic_cast<const ParticleSnow*>(n)) {
        if (!ps->textureFile().empty()) field(out, "file", ps->textureFile());
    }

    out += ",\"children\":[";
    bool first = true;
    auto child = [&](const Node* c) {
        if (!c) return;
        if (!first) out += ',';
        first = false;
        appendNodeJson(out, c);
    };
    if (auto* t = dynamic_cast<const TransitionScene*>(n)) {
        child(t->outScene());
        child(t->inScene());
    }
    for (auto& c : n->getChildren()) child(c.get());
    out += "]}";
}

std::string dumpNodeJson(const Node* root) {
    std::string s;
    appendNodeJson(s, root);
    return s;
}

void forEachVisibleNode(Node* root, const std::function<bool(Node*)>& fn) {
    if (!root || !root->isVisibleInTree()) return;
    if (auto* t = dynamic_cast<TransitionScene*>(root)) {
        // Only the incoming scene counts as on screen.
        if (t->inScene()) walkVisible(t->inScene(), fn);
        return;
    }
    walkVisible(root, fn);
}

Node* findVisibleNodeWithPicture(Node* root, const std::string& name, int k) {
    Node* found = nullptr;
    forEachVisibleNode(root, [&](Node* n) {
        bool match = pictureName(n) == name;
        if (!match)
            if (auto* m = imageItem(n)) match = spriteName(m->currentImage()) == name;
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
    return {bb.origin.x + bb.size.width / 2, bb.origin.y + bb.size.height / 2};
}

}  // namespace eng
