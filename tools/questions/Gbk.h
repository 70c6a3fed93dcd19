#pragma once
// GBK helpers shared by the bank builder and checker.
#include <string>

namespace qbank {

// The six tables, ordinary first, in province order.
extern const char* const kTables[6];
extern const char* const kSourceFiles[6];  // same order as kTables
inline bool isSpecialTable(int index) { return index >= 3; }
// The eleven columns, in the order the game reads them by position.
extern const char* const kColumns[11];

// The game's converter (game/base/Gbk.h): exact, false (out untouched) on failure.
bool convert(const std::string& in, std::string& out, const char* from, const char* to);
inline bool utf8ToGbk(const std::string& in, std::string& out) { return convert(in, out, "UTF-8", "GBK"); }
// For messages: the text as UTF-8, or its bytes in hex when it is not GBK.
std::string gbkForDisplay(const std::string& gbk);

// Offset of the first byte that breaks GBK (a lone or bad lead byte, a bad
// trail byte, an unassigned code), or -1 when the whole text is valid GBK.
long firstInvalidGbk(const std::string& gbk);

// Width of a GBK text the way the round breaks its lines: a byte with the
// high bit set starts a two-byte character `size` wide, any other byte is
// ceil(size / 2) wide.
int textWidth(const std::string& gbk, int size);

}  // namespace qbank
