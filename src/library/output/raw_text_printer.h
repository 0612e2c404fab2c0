// The text printer (printer record kind 1): text and the escape sequences
// of its driver's table, sent as raw bytes through a printer channel
// (platform/native/printer_channel.h) to a CUPS queue or a device file
// (printerFile of printer_list.h, also in the data's Windows form).
//
// A document starts with the driver's initialisation string and ends with
// its 10-CPI code and reset string, then the new-page code when the record
// asks to eject; a token sends the driver's code for its position (nothing
// where the driver defines none); rows and columns are counted as the bytes
// go. A failed write is remembered: later writes are dropped and finish()
// reports it. A virtual printer (virtual_printer.h) writes the same into
// the file the user names, its text converted for a web page when its
// character set is "HTML". Made by openPrinter; one thread.
#pragma once

#include <string>

#include "library/output/control_codes.h"
#include "library/output/printer_object.h"
#include "platform/native/printer_channel.h"

namespace gm::output {

class RawTextPrinter final : public PrinterObject {
 public:
  // Opens the channel to the record's target (field 1); `failure` gets the
  // system's text when it cannot be opened (the object is then unusable).
  RawTextPrinter(const PrinterRecord& record, ControlCodes driver, const std::string& jobTitle, std::string& failure);

  PrinterKind kind() const override { return PrinterKind::RawText; }
  bool startDocument(std::string_view name) override;
  bool endDocument() override;
  bool textOut(std::string_view bytes) override;
  void perform(const Token& token) override;
  void setPosition(int row, int col) override;
  int row() const override { return row_; }
  int col() const override { return col_; }
  int maxRow() const override { return pageLength_ - 1; }
  int maxCol() const override { return pageWidth_ - 1; }
  int charset() const override { return charset_; }
  std::optional<Token> widthToken(int lineLength) const override;
  std::string finish() override;

 private:
  bool send(std::string_view bytes);
  void sendCode(int position);

  native::PrinterChannel channel_;
  ControlCodes driver_;
  int charset_;
  int pageLength_;
  int pageWidth_;
  bool eject_;
  bool html_ = false;  // a virtual printer writing a web page
  int row_ = 0;
  int col_ = 0;
  std::string error_;
};

}  // namespace gm::output
