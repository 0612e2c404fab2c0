// Line wrapping of memo text for the memo editor: paragraphs (hard lines)
// are broken into screen lines no wider than the window, after the last
// blank that fits, or hard at the width when a word is longer. Also the
// conversion between memo text (paragraphs ended by CR LF; the soft line
// breaks "\x8D\n" older editors stored are dropped) and paragraphs.
//
// Pure functions over value types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gm::console {

// One screen line: `length` bytes of paragraph `paragraph` from `start`.
struct MemoLine {
  int paragraph = 0;
  int start = 0;
  int length = 0;
  bool last = true;  // the paragraph's last line
};

std::vector<MemoLine> wrapParagraphs(const std::vector<std::string>& paragraphs, int width);

// The screen line holding offset `offset` of paragraph `paragraph`.
int lineOf(const std::vector<MemoLine>& lines, int paragraph, int offset);

std::vector<std::string> splitMemo(std::string_view text);
std::string joinMemo(const std::vector<std::string>& paragraphs);

}  // namespace gm::console
