/*
 * Reads a text file line by line through one sliding window, without loading it whole. Both lineAt
 * and previousStart get their bytes from bytes(), which refills the window when the range asked
 * for lies outside it. The view bytes() returns points into that window and lasts only until the
 * next call, so lineAt copies its text out. The size is taken once at opening, and positions are
 * measured against it.
 */
#include "library/output/text_file_lines.h"

#include <algorithm>

namespace gm::output {
namespace {

constexpr std::size_t kWindow = 64 * 1024;
constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

native::IoStatus TextFileLines::open(const std::string& path, TextFileLines& out) {
  out = TextFileLines();
  native::IoStatus status = native::File::open(path, native::File::Access::ReadOnly, native::File::Share::Unlocked,
                                               out.file_);
  if (status.ok()) status = out.file_.size(out.size_);
  return status;
}

std::string_view TextFileLines::bytes(std::uint64_t offset, std::size_t n) {
  // Clamping the offset first keeps size_ - offset from wrapping below zero.
  offset = std::min(offset, size_);
  n = static_cast<std::size_t>(std::min<std::uint64_t>(n, size_ - offset));
  if (offset < windowStart_ || offset + n > windowStart_ + window_.size()) {
    // The window is centred on the offset so that paging either way stays inside it: offset
    // 100,000 with n 1,026 loads 65,536 bytes from 67,232.
    const std::size_t length = std::max(kWindow, 2 * n);
    windowStart_ = offset > length / 2 ? offset - length / 2 : 0;
    window_.resize(length);
    std::size_t got = 0;
    // Only the first failure is kept; later ones do not overwrite it.
    if (native::IoStatus s = file_.readAt(windowStart_, window_.data(), length, got); !s.ok() && status_.ok()) status_ = s;
    window_.resize(got);
    // A read that came short (an error, or a file cut meanwhile) gives less.
    if (offset > windowStart_ + window_.size()) return {};
    if (offset + n > windowStart_ + window_.size()) n = static_cast<std::size_t>(windowStart_ + window_.size() - offset);
  }
  return std::string_view(window_).substr(static_cast<std::size_t>(offset - windowStart_), n);
}

TextFileLines::Line TextFileLines::lineAt(std::uint64_t offset, std::size_t maxLength) {
  const std::string_view piece = bytes(offset, maxLength + kLineEnd.size());
  const std::size_t end = piece.substr(0, maxLength + 1).find(kLineEnd);
  if (end != std::string_view::npos && end <= maxLength) return {std::string(piece.substr(0, end)), offset + end + 2};
  const std::size_t length = std::min(piece.size(), maxLength);
  return {std::string(piece.substr(0, length)), offset + length};
}

std::uint64_t TextFileLines::previousStart(std::uint64_t offset) {
  if (offset == 0) return 0;
  std::uint64_t end = offset;  // where the line before ends
  if (offset >= 2 && bytes(offset - 2, 2) == kLineEnd) end = offset - 2;
  const std::uint64_t from = end > kViewedLineLength ? end - kViewedLineLength : 0;
  const std::string_view before = bytes(from, static_cast<std::size_t>(end - from));
  const std::size_t found = before.rfind(kLineEnd);
  // In "ab" CR LF "cd" CR LF, offset 8 gives end 6, the CR LF is found at 2, and the start is 4.
  return found == std::string_view::npos ? from : from + found + 2;
}

std::uint64_t TextFileLines::lastStart() { return previousStart(size_); }

}  // namespace gm::output
