// The control-code table in force (PRNPARGET): 30 positions, in one of
// three forms -
//   printer tokens  positions 5..30 hold the token texts (print_tokens.h),
//                   while a page printer or the PDF emulator is current;
//   raw driver      position 1 the driver's name, 3 its initialisation and
//                   4 its reset string, 5..26 its escape sequences for the
//                   meaning of each token position (empty where the driver
//                   defines none), while a text printer is current;
//   file values     position 5 is CR LF, 6 is FF CR, the rest empty, while
//                   output goes to a print file.
// Besides reading an entry, the table answers which character widths the
// device offers (the width rules of output_path.h).
//
// Plain value; the output path keeps the one in force.
#pragma once

#include <array>
#include <string>

namespace gm::output {

class ControlCodes {
 public:
  static constexpr int kPositions = 30;
  enum class Form { PrinterTokens, RawDriver, FileValues };

  static ControlCodes printerTokens();
  static ControlCodes fileValues();
  // A raw driver's table: `entries[0]` is position 1.
  static ControlCodes rawDriver(const std::array<std::string, kPositions>& entries);

  Form form() const { return form_; }
  // PRNPARGET: the entry when the position is below 2, is 5 or 6, or the
  // printer's control codes are enabled; otherwise (and beyond the table)
  // the empty text.
  std::string entry(int position, bool codesEnabled) const;
  // The entry regardless of the switch (empty beyond the table).
  const std::string& at(int position) const;
  // PRNPARGET with a new value; positions outside 1..30 are ignored.
  void setEntry(int position, std::string text);
  bool defines(int position) const { return !at(position).empty(); }

 private:
  Form form_ = Form::PrinterTokens;
  std::array<std::string, kPositions> entries_{};
};

}  // namespace gm::output
