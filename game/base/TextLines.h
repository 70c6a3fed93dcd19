#pragma once
// How the round breaks a GBK question into lines. The question checker
// links this file too, so the bank is checked against exactly the game's
// breaking.
#include <string>

// Breaks a zero-terminated GBK text into lines `width` wide: a byte with the
// high bit set starts a two-byte character `size` wide (never split), any
// other byte is ceil(size / 2) wide. A closing mark that would begin a line
// hangs at the end of the one before (up to eng::kMaxHangingMarks of them),
// an opening mark that would end a line moves to the next. Fills
// lines[0 … maxLines-1] (emptied first; what does not fit is dropped) and
// returns the number of lines, at most maxLines; an empty text is 1 line.
int BreakGBKLines(const char* text, std::string* lines, int maxLines, int size, int width);

// The line-breaking code point of a GBK character: ASCII as itself, the
// punctuation of GB2312 rows 1 and 3 as their Unicode marks, anything else 0.
char32_t GBKMarkCodePoint(const unsigned char* ch, int len);

// The first of `count` lines that begins with a closing mark (line 1 on) or
// ends with an opening mark (before the last), or -1 when they all break well.
int FindBadGBKLine(const std::string* lines, int count);
