/*
 * Turns memo text into paragraphs and back, and cuts paragraphs into screen lines. splitMemo makes
 * the paragraph list, wrapParagraphs describes each screen line as a byte range in it, and lineOf
 * finds the range that holds an offset. The ranges hold positions, not text, so they must be made
 * anew after an edit or a change of width.
 */
#include "platform/console/memo_layout.h"

#include <algorithm>

namespace gm::console {

std::vector<MemoLine> wrapParagraphs(const std::vector<std::string>& paragraphs, int width) {
  std::vector<MemoLine> lines;
  width = std::max(width, 1);
  for (int p = 0; p < static_cast<int>(paragraphs.size()); ++p) {
    const std::string& text = paragraphs[p];
    int start = 0;
    const int size = static_cast<int>(text.size());
    while (size - start > width) {
      // Break after the last blank within the width, else hard at it.
      int cut = width;
      const auto blank = text.rfind(' ', static_cast<std::size_t>(start + width - 1));
      // With width 5, "ab cdef" has its blank at 2 and is cut after 3 bytes, so the blank stays on
      // the upper line and no byte is lost.
      if (blank != std::string::npos && static_cast<int>(blank) > start) cut = static_cast<int>(blank) - start + 1;
      lines.push_back(MemoLine{p, start, cut, false});
      start += cut;
    }
    lines.push_back(MemoLine{p, start, size - start, true});
  }
  return lines;
}

int lineOf(const std::vector<MemoLine>& lines, int paragraph, int offset) {
  for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
    const MemoLine& l = lines[i];
    if (l.paragraph != paragraph) continue;
    // An offset on a soft break belongs to the next line's start; only a paragraph's last line
    // also holds the offset just past its end.
    if (offset < l.start + l.length || l.last) return i;
  }
  return 0;
}

std::vector<std::string> splitMemo(std::string_view text) {
  std::string clean;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Dropped before splitting, as the '\n' would otherwise end a paragraph.
    if (text[i] == '\x8D' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    clean += text[i];
  }
  std::vector<std::string> paragraphs;
  std::size_t from = 0;
  while (true) {
    const auto lf = clean.find('\n', from);
    std::string line = clean.substr(from, lf == std::string::npos ? std::string::npos : lf - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    paragraphs.push_back(std::move(line));
    // Text that is empty or ends in LF still yields a final empty paragraph, so the list is never
    // empty.
    if (lf == std::string::npos) break;
    from = lf + 1;
  }
  return paragraphs;
}

std::string joinMemo(const std::vector<std::string>& paragraphs) {
  std::string out;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += paragraphs[i];
  }
  return out;
}

}  // namespace gm::console
