/*
 * Draws a framed box over the screen, replaces its one line of text on each call and puts the
 * covered region back on closing. The saved region doubles as the sign that the box is open:
 * without it, showing a line does nothing.
 */
#include "warehouse/documents/exchange_ini/progress_box.h"

#include <algorithm>

#include "library/screen/colour_roles.h"

namespace gm::documents {
namespace {

constexpr console::Rect kBox{4, 9, 8, 70};
constexpr int kLineRow = 6;

}  // namespace

void ProgressBox::open(std::string_view title) {
  // Closing first restores the screen under an earlier box before a new region is saved.
  close();
  console_ = console::currentConsole();
  if (console_ == nullptr) return;
  saved_ = console_->screen().save(kBox);
  const console::Attr attr = screen::roleAttr("C_K");
  console_->screen().box(kBox, std::string(console::kDoubleFrame) + " ", attr);
  const int width = static_cast<int>(title.size());
  // Centred, but never left of the column after the corner, however long the title.
  console_->screen().write(kBox.top, kBox.left + std::max(1, (kBox.width() - width) / 2), title, attr, kBox);
  console_->refresh();
}

void ProgressBox::show(std::string_view line) {
  if (console_ == nullptr || !saved_) return;
  const console::Attr attr = screen::roleAttr("C_K");
  const console::Rect inside{kLineRow, kBox.left + 1, kLineRow, kBox.right - 1};
  console_->screen().fill(inside, ' ', attr);
  console_->screen().write(kLineRow, inside.left + 1, line, attr, inside);
  console_->refresh();
}

void ProgressBox::close() {
  if (console_ != nullptr && saved_) {
    console_->screen().restore(*saved_);
    console_->refresh();
  }
  // Forgetting both makes a second close, such as the destructor's, do nothing.
  saved_.reset();
  console_ = nullptr;
}

}  // namespace gm::documents
