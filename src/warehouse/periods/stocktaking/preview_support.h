// What the screen previews of the period reports share: the preview's
// rows (APOCZ first data row, AILL rows per record, AILR records per
// screen, DL last data row), text written on the console, a text
// right-aligned in its width, and the layout hooks made of plain functions.
//
// Called from the preview hooks; the session's thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/xbase/functions.h"

namespace gm::stocktaking {

void setPreviewRows(int top, int linesPerRecord, int recordsPerScreen, int last);
void writeOnScreen(int row, int col, std::string_view text, bool highlighted = false);
std::string rightAligned(const std::string& text, std::size_t width);

// A hook without arguments, and a row hook called with its screen row.
template <void (*hook)()>
xbase::Value layoutHook(xbase::Args&) {
  hook();
  return xbase::Value();
}
template <void (*hook)(int)>
xbase::Value rowHook(xbase::Args& a) {
  hook(static_cast<int>(a[0].numOr(5)));
  return xbase::Value();
}

}  // namespace gm::stocktaking
