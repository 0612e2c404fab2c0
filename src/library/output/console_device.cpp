/*
 * Sends text either to the screen or to a print file and keeps a separate position for each.
 * Printer output passes through emit(), which stores a failed write in error_ instead of returning
 * it; the failure stays there until a retry, a close, an abandon or a new file resets it.
 */
#include "library/output/console_device.h"

#include "platform/console/console.h"

namespace gm::output {

native::IoStatus ConsoleDevice::openPrintFile(const std::string& path, native::PrintFileWriter::Mode mode) {
  closePrintFile();
  error_ = {};
  return native::PrintFileWriter::open(path, mode, file_);
}

native::IoStatus ConsoleDevice::closePrintFile() {
  // The file is closed first in either case; a failure stored earlier then takes precedence over
  // the result of closing.
  native::IoStatus status = file_.close();
  if (!error_.ok()) status = error_;
  error_ = {};
  return status;
}

void ConsoleDevice::emit(std::string_view bytes) {
  if (native::IoStatus status = file_.write(bytes); !status.ok()) error_ = status;
}

void ConsoleDevice::flush() {
  if (!file_.isOpen()) return;
  if (native::IoStatus status = file_.flush(); !status.ok()) error_ = status;
}

bool ConsoleDevice::retryPrintFile() {
  error_ = file_.retry();
  return error_.ok();
}

std::string ConsoleDevice::abandonPrintFile() {
  // The held bytes are copied out before the file is closed.
  std::string held = file_.unwritten();
  error_ = {};
  file_.close();
  return held;
}

void ConsoleDevice::writeLaidOut(std::string_view bytes) {
  if (file_.isOpen()) emit(bytes);
}

void ConsoleDevice::write(std::string_view text, std::optional<console::Attr> colour) {
  if (target_ == Target::Screen) {
    if (console::Console* console = console::currentConsole()) {
      console->screen().write(screenRow_, screenCol_, text, colour.value_or(console->colors().standard));
    }
    screenCol_ += static_cast<int>(text.size());
    return;
  }
  if (toFile()) emit(text);
  // The print position advances even with no print file open, so row() and col() still follow the
  // layout.
  col_ += static_cast<int>(text.size());
}

void ConsoleDevice::newLine() {
  if (toFile()) emit("\r\n");
  ++row_;
  col_ = 0;
}

void ConsoleDevice::newPage() {
  if (toFile()) emit("\f\r");
  row_ = col_ = 0;
}

void ConsoleDevice::moveTo(int row, int col) {
  if (target_ == Target::Screen) {
    screenRow_ = row;
    screenCol_ = col;
    return;
  }
  // From row 10, column 5 to row 12, column 3: two line ends, which also reset the column to 0,
  // then three blanks. To row 10, column 3 instead: CR, then three blanks.
  if (row < row_) newPage();
  while (row_ < row) newLine();
  if (col < col_) {
    if (toFile()) emit("\r");
    col_ = 0;
  }
  if (col > col_) {
    if (toFile()) emit(std::string(static_cast<std::size_t>(col - col_), ' '));
    col_ = col;
  }
}

void ConsoleDevice::setPosition(int row, int col) {
  row_ = row;
  col_ = col;
}

}  // namespace gm::output
