#pragma once
// Chinese line-breaking marks, shared by every place that breaks text into
// lines (the text renderer, the round's GBK lines, the question checker), so
// they all follow one rule: a closing mark never begins a line but hangs at
// the end of the line before it, an opening mark never ends a line but moves
// on to the next one.
#include <string_view>

namespace eng {

// At most this many closing marks hang past a line's width: the round's
// paper and the book's panels have room for one. With a longer run ("”，")
// the character before it goes down to the next line with it.
constexpr int kMaxHangingMarks = 1;

inline bool isClosingMark(char32_t c) {
    constexpr std::u32string_view marks = U"，。、；：？！）》」』】〕〗〉”’…—·％,.;:?!)]}%";
    return marks.find(c) != std::u32string_view::npos;
}

inline bool isOpeningMark(char32_t c) {
    constexpr std::u32string_view marks = U"（《「『【〔〖〈“‘([{";
    return marks.find(c) != std::u32string_view::npos;
}

}  // namespace eng
