#pragma once
// Java hands strings to native code, and takes them back, in "modified
// UTF-8": U+0000 is the two bytes C0 80 and a character beyond U+FFFF is its
// UTF-16 surrogate pair, each half written as a three-byte sequence. The
// game speaks standard UTF-8. Broken input of either kind becomes U+FFFD, so
// whatever goes to NewStringUTF is valid.
#include <string>
#include <string_view>

namespace host {

std::string Utf8ToModifiedUtf8(std::string_view utf8);
std::string ModifiedUtf8ToUtf8(std::string_view modified);

}  // namespace host
