#pragma once
// Small helpers every screen uses: the design-size scale factors, numbers
// drawn from digit pictures, GBK → UTF-8 for every Chinese text, sound names.
#include <string>

#include "engine/base/Types.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

// The seven sound names (index: 0 lose, 1 right, 2 time, 3 pass, 4 unPass,
// 5 AnswerBefore, 6 anniu1 the button click).
extern const char* const g_szSoundName[7];

namespace GlobalUtil {
eng::Size getScaleValue();                      // (window w / 480, window h / 800)
eng::Size getScaleSize(eng::Sprite* sprite);    // content size × scale
void setScale(eng::Sprite* sprite);
std::string GetSoundPath(const char* name);     // name + ".ogg"
// The sound name turned into a full resource path, ready to play.
std::string GetSoundFullPath(const char* name);
}  // namespace GlobalUtil

void DrawNumber(eng::Node* layer, int value, eng::Vec2 pos, const char* prefix, int z, int tag,
                int clearCount, int gap, int align);

// In place; 0 on success, -1 (text unchanged) on failure.
int GBKToUTF8(std::string& text, const char* from, const char* to);
// Shorthand for the one conversion the screens use.
std::string GBKToUTF8Copy(const char* gbk);
