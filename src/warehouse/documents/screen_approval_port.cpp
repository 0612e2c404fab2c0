/*
 * Carries the approval run's questions, progress and results to the console through the screen
 * dialogs. The progress box has a life of its own: openBox saves the screen beneath it,
 * showPosition rewrites its two text lines, and closeBox puts the saved part back. The saved
 * region doubles as the sign that the box is open, so the last two do nothing without it.
 */
#include "warehouse/documents/screen_approval_port.h"

#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"

namespace gm::documents {
namespace {

// Rows 6 to 17 and columns 9 to 70, in the order top, left, bottom, right; the two text rows must
// stay inside the frame.
constexpr console::Rect kBox{6, 9, 17, 70};
constexpr int kDocumentRow = 10, kPositionRow = 12;

// Results are numbered from 1 in the order of the texts, which the comparison with 1 in report
// relies on.
std::vector<screen::DialogItem> items(const std::vector<std::string>& texts) {
  std::vector<screen::DialogItem> list;
  for (std::size_t i = 0; i < texts.size(); ++i) list.push_back({texts[i], true, static_cast<int>(i + 1)});
  return list;
}

}  // namespace

// Without buttons the text is only shown, and 1 is returned as if the first answer had been
// chosen.
int ScreenApprovalPort::ask(std::string_view text, const std::vector<std::string>& buttons, int initial) {
  if (buttons.empty()) {
    screen::showMessage(console_, text);
    return 1;
  }
  return screen::buttonDialog(console_, text, items(buttons), initial, {});
}

void ScreenApprovalPort::notice(std::string_view text, double seconds) {
  screen::timedMessage(console_, text, seconds, {});
}

void ScreenApprovalPort::openBox(std::string_view title) {
  // The save has to come before the drawing, or closeBox would put the box itself back. One region
  // is held, so close the box before opening it again.
  saved_ = console_.screen().save(kBox);
  const console::Attr attr = screen::roleAttr("C_K");
  console_.screen().box(kBox, std::string(console::kDoubleFrame) + " ", attr);
  const int left = kBox.left + (kBox.width() - static_cast<int>(title.size())) / 2;
  console_.screen().write(kBox.top, left, title, attr);
  console_.refresh();
}

void ScreenApprovalPort::showPosition(std::string_view documentLine, std::string_view positionLine) {
  if (!saved_) return;
  const console::Attr attr = screen::roleAttr("C_K");
  const console::Rect inside{kBox.top + 1, kBox.left + 1, kBox.bottom - 1, kBox.right - 1};
  // Rows 10 to 12 are cleared between the side frames first, so that a short text leaves no tail
  // of a longer one before it.
  console_.screen().fill({kDocumentRow, inside.left, kPositionRow, inside.right}, ' ', attr);
  console_.screen().write(kDocumentRow, inside.left + 1, documentLine, attr, inside);
  console_.screen().write(kPositionRow, inside.left + 1, positionLine, attr, inside);
  console_.refresh();
}

void ScreenApprovalPort::closeBox() {
  if (!saved_) return;
  console_.screen().restore(*saved_);
  // Dropping the region marks the box as closed, so a second call changes nothing.
  saved_.reset();
  console_.refresh();
}

bool ScreenApprovalPort::stopRequested() { return console_.keyboard().escapePending(); }

// True only when the list was offered and the first button chosen; a plain message gives false.
bool ScreenApprovalPort::report(std::string_view text, bool offerErrorList) {
  if (!offerErrorList) {
    screen::showMessage(console_, text);
    return false;
  }
  const std::vector<std::string> buttons{catalogue::polish("Wyświetlić listę błędów"), catalogue::polish("Rezygnacja")};
  return screen::buttonDialog(console_, text, items(buttons), 1, {}) == 1;
}

void ScreenApprovalPort::errorList(std::string_view heading, const std::vector<std::string>& rows) {
  screen::DialogOptions options;
  options.header = std::string(heading);
  // Trimming is off so that the padding of the rows and their heading survives.
  options.trim = false;
  screen::listDialog(console_, "", items(rows), 1, options);
}

}  // namespace gm::documents
