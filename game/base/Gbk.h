#pragma once
// The game's texts are GBK (the question database, the word library); this
// is the one converter between them and UTF-8. It stands alone so the
// question tool links it without the screens.
#include <string>

// Text between code pages with iconv, exactly: false (out untouched) when a
// code page is unknown or any byte does not convert.
bool ConvertText(const std::string& in, std::string& out, const char* from, const char* to);
