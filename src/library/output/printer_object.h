// The printer object: what the output path writes to while a printer is
// open (from openPrinter to closePrinter, printer_session.h). Each kind of
// printer record has its back end:
//   kind 1, text printer   RawTextPrinter (raw_text_printer.h): bytes and
//                          the escape sequences of its driver to a CUPS
//                          queue or a device file;
//   kind 0, page printer   draws pages (graphic output): a PagePrinter;
//   kind 2, PDF emulator   writes a PDF file: a PagePrinter too.
// The output path knows only this interface, so a report prints the same
// way on every device.
//
// PagePrinter turns the print tokens into drawing calls once, here
// (performPageToken), so every page back end shares that mapping; a back
// end implements the primitive calls. The objects are used by the thread of
// the session that opened them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "library/output/print_tokens.h"
#include "library/output/printer_record.h"

namespace gm::output {

class PrinterObject {
 public:
  virtual ~PrinterObject() = default;

  virtual PrinterKind kind() const = 0;
  // Starts and ends a print document (the job's name).
  virtual bool startDocument(std::string_view name) = 0;
  virtual bool endDocument() = 0;
  // Text at the current position, already in the printer's code page; the
  // column advances. False when the bytes could not be sent.
  virtual bool textOut(std::string_view bytes) = 0;
  // New line, new page and the attribute tokens.
  virtual void perform(const Token& token) = 0;
  // Moves to the position: new lines down to the row, then blanks up to the
  // column; never backwards.
  virtual void setPosition(int row, int col) = 0;
  virtual int row() const = 0;
  virtual int col() const = 0;
  virtual int maxRow() const = 0;
  virtual int maxCol() const = 0;
  // The character set its text is converted to (printer record field 14).
  virtual int charset() const = 0;
  // The width code to put before a line of that length; none keeps the
  // basic width.
  virtual std::optional<Token> widthToken(int lineLength) const = 0;
  // Finishes the device (a queue's job is handed over); the failure text,
  // empty on success. Called once, by closePrinter.
  virtual std::string finish() = 0;
};

// The geometry of a page printer's page in its own units (points for the
// PDF emulator): what the margin assistant computes its suggestions from.
struct PageMetrics {
  double characterWidth = 0;  // one character of the current font
  double lineHeight = 0;
  double unitsPerInch = 0;  // across and down
  double pageWidth = 0;
  double pageHeight = 0;
};

// A printer that draws pages: tokens become these calls.
class PagePrinter : public PrinterObject {
 public:
  virtual PageMetrics metrics() const = 0;
  virtual void newLine() = 0;
  virtual void newPage() = 0;  // and row 1 at the current column
  virtual void setFontWidth(int charactersPerInch) = 0;
  virtual void setBold(int weight) = 0;  // 800 bold, 0 normal
  virtual void setDoubleWidth(bool on) = 0;
  virtual void setUnderline(bool on) = 0;
  virtual void setItalic(bool on) = 0;
  virtual void setSuperscript(bool on) = 0;
  virtual void setSubscript(bool on) = 0;
  virtual void setQuality(int dotsPerInch) = 0;
  // The PDF emulator's own tokens; a printer without them ignores them.
  virtual void setFontSize(int /*points*/, int /*charactersPerInch*/) {}
  virtual void setFillColour(int /*red*/, int /*green*/, int /*blue*/) {}
  virtual void defaultFont() {}
  // PRNDRAWBMP: an image file drawn in character cells now; a printer that
  // cannot draw it ignores it.
  virtual void drawImage(const std::string& /*file*/, double /*col*/, double /*row*/, double /*width*/,
                         double /*height*/) {}
  // SetImage: an image registered for every page of the document, beneath
  // the text (`under`) or over it; a printer that cannot draw it ignores it.
  virtual void setImage(const std::string& /*file*/, double /*col*/, double /*row*/, double /*width*/,
                        double /*height*/, bool /*under*/) {}

  void perform(const Token& token) final;
};

// The drawing calls of a token on a page printer.
void performPageToken(PagePrinter& printer, const Token& token);

}  // namespace gm::output
