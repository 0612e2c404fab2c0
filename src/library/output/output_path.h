// The output path: the one way all report text leaves the program
// (WINDEVOUT, WINDEVOUTPICT, WINDEVPOS, WINSETPRC, WINPROW, WINPCOL,
// WINEJECT, PRNPARGET, PRNWIDTH, PRNWIDMAX) and the session's output state
// behind it - the console device with its print file, the printer object
// while a printer is open, the export while one runs, the current printer
// record and name, and the control-code table in force.
//
// Routing of every write:
//   1. the console device set to the printer and a printer object open:
//      the printer object (text converted to the printer's character set);
//   2. else an export running and the device set to the printer: the export
//      (a column line as its cells, anything else as a value);
//   3. else the console device (the screen, or the print file).
// During an export the position functions do nothing and read 0.
//
// Report code writes texts and tokens apart: write() prints its text as it
// is - "~~" inside data is printed, never performed - and token() or
// code() put a print token. A write that cannot be made (no printer object
// behind the printer path, a printer or print file that failed) marks the
// path failed; the message of a missing printer is shown once per document.
// A write the device refused is put to the user (print_fault.h); a missing
// printer stops the report, which says the printout was broken off.
//
// Reached as OutputPath::current() (a context extension). The session's
// thread.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/output/column_layout.h"
#include "library/output/console_device.h"
#include "library/output/control_codes.h"
#include "library/output/export_sink.h"
#include "library/output/printer_object.h"
#include "library/output/printer_record.h"
#include "platform/xbase/context.h"

namespace gm::output {

// Makes the printer object of a record's kind; `failure` gets the system's
// text when the printer cannot be opened. A back end that gives no object
// and no failure has told the user why itself (or the user gave up). The
// record is the path's current record: the object may change it while it
// is open (the page grid of a drawn page).
using PrinterFactory = std::function<std::unique_ptr<PrinterObject>(
    PrinterRecord& record, std::string_view documentName, std::string& failure)>;

class OutputPath {
 public:
  explicit OutputPath(xbase::Context&) {}
  static OutputPath& current();

  // --- What report code calls ---
  // WINDEVOUT: the text at the current position; `screenColour` is used on
  // the screen.
  void write(std::string_view text, std::optional<console::Attr> screenColour = std::nullopt);
  // A column line: its cells to an export, else the joined text.
  void write(const FormattedLine& line);
  // WINDEVOUTPICT: the value through the picture. Text is converted like
  // write(); other values are written without conversion.
  void writeValue(const xbase::Value& value, std::string_view picture,
                  std::optional<console::Attr> screenColour = std::nullopt);
  // A print token to the device.
  void token(const Token& token);
  // The control code of a table position, when the table in force allows it
  // (PRNPARGET, then written): new line and new page always, the others
  // only while the printer's control codes are enabled.
  void code(int position);
  // The width code for a line of that length, written (nothing when there
  // is none).
  void widthCode(int lineLength);
  // WINDEVPOS: on a printer object a lower row starts a new page and a
  // lower column a new line; the console device moves by its own rules.
  void moveTo(int row, int col);
  // WINSETPRC, WINPROW, WINPCOL, WINEJECT.
  void setPosition(int row, int col);
  int row() const;
  int col() const;
  void eject();

  // PRNWIDTH: the width code to put before a line of that length.
  std::optional<Token> widthToken(int lineLength) const;
  // PRNWIDMAX: the longest line the current printer can print.
  int maxWidth() const;
  // PRNPARGET as text: the entry of the table in force.
  std::string controlCode(int position) const { return codes_.entry(position, printer_.codesEnabled); }

  // Whether a write could not be made since clearFailure().
  bool failed() const;
  // Whether the printer or the print file refused a write since then.
  bool refused() const { return refused_ || console_.failed(); }
  void clearFailure();
  // Writes what is buffered for the print file (a failure is met now).
  void flush() { console_.flush(); }
  // After a refused write: the print file writes what it holds back again,
  // a printer goes on; whether the device takes writes again.
  bool retryRefused();

  // --- State ---
  ConsoleDevice& console() { return console_; }
  PrinterRecord& printer() { return printer_; }
  const PrinterRecord& printer() const { return printer_; }
  // The current printer's name (empty: no current printer).
  std::string printerName;

  ControlCodes& codes() { return codes_; }
  // WINCHNG2FILE, WINCHNG2PRN: the file values, or the printer's table
  // (the printer tokens, or the open text printer's driver), in force.
  void useFileValues() { codes_ = ControlCodes::fileValues(); }
  void usePrinterCodes(ControlCodes codes) { codes_ = std::move(codes); }

  PrinterObject* printerObject() const { return printerObject_.get(); }
  void setPrinterObject(std::unique_ptr<PrinterObject> object) { printerObject_ = std::move(object); }
  std::unique_ptr<PrinterObject> releasePrinterObject() { return std::move(printerObject_); }

  ExportSink* exportSink() const { return export_; }
  void setExportSink(ExportSink* sink) { export_ = sink; }
  // An export runs and the device is set to the printer.
  bool exporting() const { return export_ && console_.target() == ConsoleDevice::Target::Printer; }

  // The back end of a printer kind; the text printer's is built in, the
  // page printer and the PDF emulator have none until one is set (the
  // program sets them, page_backends.h).
  void setBackend(PrinterKind kind, PrinterFactory factory) { backends_[index(kind)] = std::move(factory); }
  const PrinterFactory& backend(PrinterKind kind) const { return backends_[index(kind)]; }

 private:
  static std::size_t index(PrinterKind kind) { return static_cast<std::size_t>(kind); }
  bool toPrinterObject() const;
  // PRNDEVOUT: bytes already converted for the printer.
  void printerWrite(std::string_view bytes);

  ConsoleDevice console_;
  PrinterRecord printer_;
  ControlCodes codes_ = ControlCodes::printerTokens();
  std::unique_ptr<PrinterObject> printerObject_;
  ExportSink* export_ = nullptr;
  std::array<PrinterFactory, 3> backends_{};
  bool noPrinter_ = false;
  bool refused_ = false;
  bool missingPrinterShown_ = false;
};

// The text converted for a printer's character set: 255 and 2 unchanged,
// 256 Mazovia, 257 the overstrike form, any other Windows-1250.
std::string textForCharset(std::string_view text, int charset);
// Values written with a picture: 255 unchanged, 256 Mazovia, any other
// Windows-1250.
std::string pictureTextForCharset(std::string_view text, int charset);

}  // namespace gm::output
