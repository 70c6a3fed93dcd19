/*
 * Fits pictures made for a 480 × 800 design to the current window, draws integers from digit
 * pictures, names sound files and converts text. The sprite helpers and DrawNumber take their
 * factors from getScaleValue at the moment of the call, so nothing here rescales sprites already
 * placed when the window changes.
 */
#include "base/GlobalUtil.h"

#include <cstdio>
#include <cstdlib>

#include "base/Gbk.h"
#include "engine/file/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"

const char* const g_szSoundName[7] = {
    "Sound/lose", "Sound/right", "Sound/time", "Sound/pass",
    "Sound/unPass", "Sound/AnswerBefore", "Sound/anniu1",
};

namespace GlobalUtil {

namespace {
constexpr float kDesignWidth = 480.0f;
constexpr float kDesignHeight = 800.0f;
}  // namespace

// Asked every time: a test or a host may change the window size at any moment.
eng::Size getScaleValue() {
    eng::Size win = eng::Director::instance().getWinSize();
    // The axes scale separately, so pictures stretch when the window has another shape: 720 × 1280
    // gives 1.5 and 1.6.
    return {win.width / kDesignWidth, win.height / kDesignHeight};
}

eng::Size getScaleSize(eng::Sprite* sprite) {
    if (!sprite) return {};
    eng::Size sc = getScaleValue();
    eng::Size sz = sprite->getContentSize();
    return {sz.width * sc.width, sz.height * sc.height};
}

void setScale(eng::Sprite* sprite) {
    if (!sprite) return;
    eng::Size sc = getScaleValue();
    sprite->setScale(sc.width, sc.height);
}

std::string GetSoundFullPath(const char* name) {
    return eng::FileUtils::instance().fullPathForFilename(GetSoundPath(name));
}

std::string GetSoundPath(const char* name) { return std::string(name ? name : "") + ".ogg"; }

}  // namespace GlobalUtil

// Places glyphs from the last digit leftwards, tagged tag, tag + 1 and so on: -120 yields 0, 2, 1,
// then the minus sign.
void DrawNumber(eng::Node* layer, int value, eng::Vec2 pos, const char* prefix, int z, int tag,
                int clearCount, int gap, int align) {
    if (!layer) return;
    if (!prefix) prefix = "";
    const eng::Size sc = GlobalUtil::getScaleValue();
    // long long: |INT_MIN| does not fit an int.
    const long long a = std::llabs(static_cast<long long>(value));
    int digits = 1;
    for (long long v = a; v >= 10; v /= 10) ++digits;
    const int n = value < 0 ? digits + 1 : digits;

    char name[256];
    std::snprintf(name, sizeof name, "%s%d.png", prefix, static_cast<int>(a % 10));
    // The last digit's picture sets the step for the whole number, so the pictures of one prefix
    // need equal widths to line up.
    eng::Ref<eng::Sprite> probe = eng::Sprite::createWithSpriteFrameName(name);
    const float gw = probe->getContentSize().width * sc.width;
    const float gh = probe->getContentSize().height * sc.height;
    // gap counts in window pixels; unlike the glyph size it is not scaled.
    const float w = gw * n + gap * (n - 1);

    float x = pos.x, y = pos.y;
    // x is where the last digit goes. With gw 20, gap 2 and three glyphs, w is 64: case 1 starts
    // at pos.x + 54 and ends at pos.x + 10, case 2 starts at pos.x - 10, and case 7 at pos.x + 22,
    // which puts the middle glyph on pos.x.
    switch (align) {
        case 1: x = pos.x + w - gw / 2; y = pos.y - gh / 2; break;
        case 2: x = pos.x - gw / 2;     y = pos.y - gh / 2; break;
        case 3: x = pos.x + w - gw / 2; y = pos.y + gh / 2; break;
        case 4: x = pos.x - gw / 2;     y = pos.y + gh / 2; break;
        case 5: x = pos.x + w - gw / 2; break;
        case 6: x = pos.x - gw / 2;     break;
        case 7: x = pos.x + w / 2 - gw / 2; break;
        default: break;
    }

    // clearCount must cover the longest number drawn before: going from 120 to 7 with clearCount 1
    // would leave two old digits standing.
    for (int i = 0; i < clearCount; ++i) {
        while (eng::Node* old = layer->getChildByTag(tag + i)) layer->removeChild(old, true);
    }

    long long rest = a;
    for (int i = 0; i < n; ++i) {
        if (value < 0 && i == n - 1) {
            std::snprintf(name, sizeof name, "%s%s.png", prefix, "-");
        } else {
            std::snprintf(name, sizeof name, "%s%d.png", prefix, static_cast<int>(rest % 10));
            rest /= 10;
        }
        eng::Ref<eng::Sprite> glyph = eng::Sprite::createWithSpriteFrameName(name);
        glyph->setPosition(x, y);
        glyph->setScale(sc.width, sc.height);
        layer->addChild(glyph, z, tag + i);
        x -= gw + gap;
    }
}

int GBKToUTF8(std::string& text, const char* from, const char* to) {
    std::string out;
    if (!ConvertText(text, out, from, to)) return -1;
    text.assign(out.c_str());  // as a C string, like the records it comes from
    return 0;
}

// A failed conversion is not reported; the copy then holds the input bytes unchanged.
std::string GBKToUTF8Copy(const char* gbk) {
    std::string s(gbk ? gbk : "");
    GBKToUTF8(s, "gb18030", "utf-8");
    return s;
}
