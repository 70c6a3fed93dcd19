/*
 * Builds sound file paths and converts text between encodings through iconv, in place or as a
 * copy.
 */
#include "app/GlobalUtil.h"

#include <iconv.h>

#include <vector>

const char* const g_szSoundName[7] = {
    "Sound/lose", "Sound/right", "Sound/time", "Sound/pass",
    "Sound/unPass", "Sound/AnswerBefore", "Sound/anniu1",
};

namespace GlobalUtil {

std::string GetSoundPath(const char* name) { return std::string(name ? name : "") + ".ogg"; }

}  // namespace GlobalUtil

int GBKToUTF8(std::string& text, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    // GBK never grows past 1.5× in UTF-8, so four times the length always
    // leaves a terminating zero.
    std::vector<char> out(text.size() * 4 + 4, '\0');
    char* in = text.data();
    size_t inLeft = text.size();
    char* dst = out.data();
    size_t outLeft = out.size() - 1;
    size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    // On failure, such as an invalid byte sequence, the text is left as it was.
    if (r == static_cast<size_t>(-1)) return -1;
    // Assigned as a C string, so the result ends at the first zero byte.
    text.assign(out.data());
    return 0;
}

std::string GBKToUTF8Copy(const char* gbk) {
    std::string s(gbk ? gbk : "");
    // The result code is ignored: text that cannot be converted comes back unchanged, and null
    // gives an empty string.
    GBKToUTF8(s, "gb18030", "utf-8");
    return s;
}
