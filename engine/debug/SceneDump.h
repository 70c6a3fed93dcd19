#pragma once
// Scene introspection for tests and the script runner.
#include <functional>
#include <string>

#include "engine/base/Types.h"

namespace eng {

class Node;
class Label;

// One node and its subtree as JSON, children in drawing order:
// {"type","class"?,"tag","z","visible","pos","world","anchor","scale",
//  "rotation","opacity","size","bbox","frame"|"file"?,"pressed"?,"disabled"?,
//  "text"?,"font"?,"fontSize"?,"enabled"?,"state"?,"children"}
std::string dumpNodeJson(const Node* root);
void appendNodeJson(std::string& out, const Node* node);
// A JSON string literal (quotes included); UTF-8 passes through, broken
// UTF-8 bytes become U+FFFD.
std::string jsonString(const std::string& s);

// The picture a node shows: a sprite's frame or file, a menu item's normal
// picture; empty when none.
std::string pictureName(const Node* node);

// Nodes that are visible along with all their ancestors, in the order
// visit() draws them (z < 0 children, the node, the other children).
// Return false from fn to stop.
void forEachVisibleNode(Node* root, const std::function<bool(Node*)>& fn);
// The k-th (0-based) visible node whose picture (or a menu item's current
// picture) is `name`; null when fewer.
Node* findVisibleNodeWithPicture(Node* root, const std::string& name, int k = 0);
// The first visible label (or label menu item) whose text contains `text`.
Node* findVisibleNodeWithText(Node* root, const std::string& text);
// Centre of a node's window bounding box (where a tap on it goes).
Vec2 worldCenter(const Node* node);

}  // namespace eng
