// The console device of the output path (SET DEVICE, SET PRINTER TO): the
// screen, or - when set to the printer - the print file, if one is set
// (printer output with neither a print file nor a printer object goes
// nowhere).
//
// It keeps the print position (PROW, PCOL) and turns moves into the bytes
// of the print file: a lower row writes FF CR and restarts at row 0, each
// row down writes CR LF, a lower column on the same row writes CR, and the
// column is reached with blanks. New line and new page are CR LF and FF CR;
// no other print token reaches a print file. On the screen, text is written
// at the screen position, which moves apart from the print position.
//
// The print file is written by print_file.h's writer (exclusive while
// open). A failed write is remembered and reported by closePrintFile();
// what the file did not take is held until it is written again or handed
// over to another print file.
// One per output path; the session's thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/console/color.h"
#include "platform/native/print_file.h"

namespace gm::output {

class ConsoleDevice {
 public:
  enum class Target { Screen, Printer };

  Target target() const { return target_; }
  void setTarget(Target target) { target_ = target; }

  // Output to the printer goes into this file from now on.
  native::IoStatus openPrintFile(const std::string& path, native::PrintFileWriter::Mode mode);
  // Ends the print file; the first failure met while writing it.
  native::IoStatus closePrintFile();
  bool hasPrintFile() const { return file_.isOpen(); }
  const std::string& printFile() const { return file_.path(); }
  // Whether a write to the print file has failed since it was opened.
  bool failed() const { return !error_.ok(); }
  // Writes what the print file buffers, so that a failure is met now.
  void flush();
  // After a failure: the bytes held back written again; whether they were.
  bool retryPrintFile();
  // After a failure: the print file ended where it was written, and the
  // bytes held back for it.
  std::string abandonPrintFile();
  // Bytes laid out for another print file, into this one; the print
  // position already counts them.
  void writeLaidOut(std::string_view bytes);

  // Text at the current position (screen: in the given colour, else the
  // standard one).
  void write(std::string_view text, std::optional<console::Attr> colour = std::nullopt);
  void newLine();
  void newPage();
  // DEVPOS: moves by the rules above.
  void moveTo(int row, int col);
  // SETPRC: sets the print position without output.
  void setPosition(int row, int col);
  int row() const { return row_; }
  int col() const { return col_; }

 private:
  bool toFile() const { return target_ == Target::Printer && file_.isOpen(); }
  void emit(std::string_view bytes);

  Target target_ = Target::Screen;
  native::PrintFileWriter file_;
  native::IoStatus error_;
  int row_ = 0, col_ = 0;
  int screenRow_ = 0, screenCol_ = 0;
};

}  // namespace gm::output
