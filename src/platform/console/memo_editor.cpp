/*
 * The memo is edited as a list of paragraphs, with the cursor kept as a paragraph index and an
 * offset in it. Each turn of the loop wraps the paragraphs into screen lines, finds the cursor's
 * line, scrolls, draws and waits for a key. The key is tried first as a movement and then, in Edit
 * mode only, as a change to the text. Movement by lines relies on the wrapping done at the start
 * of the same turn, so layout() must run before every key.
 */
#include "platform/console/memo_editor.h"

#include <algorithm>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/console/memo_layout.h"

namespace gm::console {

namespace {

class MemoEditor {
 public:
  MemoEditor(Console& console, const Rect& area, std::string_view text, MemoMode mode)
      : console_(console), window_(console.window()), area_(area), paragraphs_(splitMemo(text)), mode_(mode) {}

  std::optional<std::string> run() {
    while (true) {
      layout();
      draw();
      const int code = console_.keyboard().waitKey();
      if (code == key::Esc) return std::nullopt;
      // CtrlW and CtrlEnd share code 23, so either key ends the edit and returns the text.
      if (code == key::CtrlW) return mode_ == MemoMode::Edit ? std::optional(joinMemo(paragraphs_)) : std::nullopt;
      if (!move(code) && mode_ == MemoMode::Edit) edit(code);
    }
  }

 private:
  std::string& paragraph() { return paragraphs_[para_]; }
  int paragraphSize() const { return static_cast<int>(paragraphs_[para_].size()); }
  int rows() const { return area_.height(); }

  void layout() {
    lines_ = wrapParagraphs(paragraphs_, area_.width());
    line_ = lineOf(lines_, para_, offset_);
    if (line_ < top_) top_ = line_;
    if (line_ >= top_ + rows()) top_ = line_ - rows() + 1;
  }

  // Puts the cursor on screen line `line` at column `column`, keeping it
  // inside the line (before a wrapped line's break).
  void goToLine(int line, int column) {
    line = std::clamp(line, 0, static_cast<int>(lines_.size()) - 1);
    const MemoLine& l = lines_[line];
    // The last line of a paragraph lets the cursor stand after its final character, while a
    // wrapped line stops one short: at length 20 the limits are 20 and 19. An empty line gives 0.
    const int limit = l.last ? l.length : std::max(l.length - 1, 0);
    para_ = l.paragraph;
    offset_ = l.start + std::min(column, limit);
  }

  // Valid only while lines_ and line_ match the text, that is, from layout() up to the next
  // change.
  int column() const { return offset_ - lines_[line_].start; }

  bool move(int code) {
    switch (code) {
      case key::Left:
        if (offset_ > 0) --offset_;
        else if (para_ > 0) offset_ = static_cast<int>(paragraphs_[--para_].size());
        return true;
      case key::Right:
        if (offset_ < paragraphSize()) ++offset_;
        else if (para_ + 1 < static_cast<int>(paragraphs_.size())) { ++para_; offset_ = 0; }
        return true;
      case key::Up: case key::WheelForward: goToLine(line_ - 1, column()); return true;
      case key::Down: case key::WheelBackward: goToLine(line_ + 1, column()); return true;
      // The top moves by the same number of rows as the cursor, which keeps the cursor on its
      // screen row where the text allows it. layout() corrects a top that went past the cursor
      // line.
      case key::PgUp: goToLine(line_ - rows(), column()); top_ = std::max(top_ - rows(), 0); return true;
      case key::PgDn: goToLine(line_ + rows(), column()); top_ += rows(); return true;
      case key::Home: goToLine(line_, 0); return true;
      // The width is just a column far enough right; goToLine() cuts it back to the end of the
      // line.
      case key::End: goToLine(line_, area_.width()); return true;
      case key::CtrlPgUp: para_ = 0; offset_ = 0; return true;
      case key::CtrlPgDn:
        para_ = static_cast<int>(paragraphs_.size()) - 1;
        offset_ = paragraphSize();
        return true;
      default: return false;
    }
  }

  // Appends the next paragraph to the current one and leaves the offset alone, so the cursor stays
  // at the seam. Does nothing on the last paragraph.
  void joinNext() {
    if (para_ + 1 >= static_cast<int>(paragraphs_.size())) return;
    paragraph() += paragraphs_[para_ + 1];
    paragraphs_.erase(paragraphs_.begin() + para_ + 1);
  }

  void edit(int code) {
    // A reference to the console's own settings, so a change of insert mode outlasts this editor.
    EditSettings& settings = console_.editSettings();
    switch (code) {
      case key::Ins: settings.insert = !settings.insert; return;
      case key::Enter:
        // The tail is copied into a new paragraph before the current one is cut at the cursor; the
        // other order would lose it.
        paragraphs_.insert(paragraphs_.begin() + para_ + 1, paragraph().substr(static_cast<std::size_t>(offset_)));
        paragraph().resize(static_cast<std::size_t>(offset_));
        ++para_;
        offset_ = 0;
        return;
      case key::Backspace:
        if (offset_ > 0) {
          paragraph().erase(static_cast<std::size_t>(--offset_), 1);
        } else if (para_ > 0) {
          --para_;
          // The offset is set before joining, while the size is still that of the earlier
          // paragraph. Joining "ab" and "cd" leaves the cursor at 2 in "abcd".
          offset_ = paragraphSize();
          joinNext();
        }
        return;
      case key::Del:
        if (offset_ < paragraphSize()) paragraph().erase(static_cast<std::size_t>(offset_), 1);
        else joinNext();
        return;
      case key::CtrlY:
        // Removes the whole paragraph, not just one wrapped line. The only paragraph is cleared
        // instead, because paragraph() needs at least one to exist.
        if (paragraphs_.size() > 1) {
          paragraphs_.erase(paragraphs_.begin() + para_);
          para_ = std::min(para_, static_cast<int>(paragraphs_.size()) - 1);
        } else {
          paragraph().clear();
        }
        offset_ = 0;
        return;
      default: break;
    }
    if (code < 32 || code > 255) return;
    const char c = static_cast<char>(code);
    // At the end of a paragraph there is nothing to overwrite, so the character is inserted in
    // either mode.
    if (settings.insert || offset_ >= paragraphSize())
      paragraph().insert(static_cast<std::size_t>(offset_), 1, c);
    else
      paragraph()[static_cast<std::size_t>(offset_)] = c;
    ++offset_;
  }

  void draw() {
    const Attr attr = console_.colors().standard;
    for (int r = 0; r < rows(); ++r) {
      const int i = top_ + r;
      std::string text;
      if (i < static_cast<int>(lines_.size())) text = paragraphs_[lines_[i].paragraph].substr(lines_[i].start, lines_[i].length);
      // Padding to the full width overwrites what an earlier draw left there, also on rows below
      // the end of the text.
      text.resize(static_cast<std::size_t>(area_.width()), ' ');
      window_.write(area_.top + r, area_.left, text, attr);
    }
    // After a line that fills the width the cursor would fall one column outside the area, so it
    // is held on the last column.
    window_.setCursor(area_.top + line_ - top_, area_.left + std::min(column(), area_.width() - 1));
    const bool insert = console_.editSettings().insert;
    console_.screen().setCursorShape(mode_ == MemoMode::View ? CursorShape::None
                                     : insert              ? CursorShape::Insert
                                                           : CursorShape::Normal);
  }

  Console& console_;
  Window window_;
  Rect area_;
  std::vector<std::string> paragraphs_;
  MemoMode mode_;
  // Refers to paragraphs_ by index, start and length, so it is out of date after any edit until
  // layout() rebuilds it.
  std::vector<MemoLine> lines_;
  // para_ and offset_ are the true cursor position; line_ is worked out from them.
  int para_ = 0;
  int offset_ = 0;
  int line_ = 0;
  int top_ = 0;
};

}  // namespace

// An empty result means that the user left with Esc or that the mode was not Edit, so the caller
// has no new text to store.
std::optional<std::string> editMemo(Console& console, const Rect& area, std::string_view text, MemoMode mode) {
  CursorGuard cursor(console.screen());
  return MemoEditor(console, area, text, mode).run();
}

}  // namespace gm::console
