/*
 * Routes each text, value, token and position change to the open printer object, the running
 * export or the console device. Writing and token methods test toPrinterObject() before
 * exporting(), so an open printer object wins over an export; the position methods test
 * exporting() first and go quiet during one. Nothing returns an error at the write itself:
 * printerWrite() sets flags, which failed() and refused() combine with the console's own state, so
 * a report has to ask after writing.
 */
#include "library/output/output_path.h"

#include "library/output/output_dialogs.h"
#include "library/output/width_rules.h"
#include "platform/codepage/cpxchange.h"
#include "platform/xbase/picture.h"

namespace gm::output {
namespace {

using codepage::LetterRow;

// The source row is fixed to Pl852, so text must arrive in that form; text already converted once
// would have its letters misread.
std::string exchanged(std::string_view text, LetterRow to) {
  return codepage::exchangeLetters(text, LetterRow::Pl852, to).text;
}

// Table positions that code() passes even while codesEnabled is off; moveTo() and eject() build
// their tokens from them too.
constexpr int kNewLine = 5;
constexpr int kNewPage = 6;

}  // namespace

OutputPath& OutputPath::current() { return xbase::context().extension<OutputPath>(); }

std::string textForCharset(std::string_view text, int charset) {
  switch (charset) {
    case charset::kCp852:
    case charset::kHtml: return std::string(text);
    case charset::kMazovia: return exchanged(text, LetterRow::Mazovia);
    case charset::kBackspace: return exchanged(text, LetterRow::Overstrike);
    default: return exchanged(text, LetterRow::Windows1250);
  }
}

// Differs from textForCharset() for kHtml and kBackspace, which have no case here and so go out as
// Windows-1250.
std::string pictureTextForCharset(std::string_view text, int charset) {
  switch (charset) {
    case charset::kCp852: return std::string(text);
    case charset::kMazovia: return exchanged(text, LetterRow::Mazovia);
    default: return exchanged(text, LetterRow::Windows1250);
  }
}

bool OutputPath::toPrinterObject() const {
  return console_.target() == ConsoleDevice::Target::Printer && printerObject_ != nullptr;
}

bool OutputPath::failed() const { return noPrinter_ || refused(); }

void OutputPath::clearFailure() {
  noPrinter_ = refused_ = false;
  missingPrinterShown_ = false;
}

// The own flag is dropped first because refused() reads it as well. For a printer object the
// answer is then true until the next textOut() is refused; for a print file it depends on what the
// retry achieved. noPrinter_ stays set, so failed() can still be true afterwards.
bool OutputPath::retryRefused() {
  refused_ = false;
  if (console_.failed()) console_.retryPrintFile();
  return !refused();
}

// Callers without a printer object pass empty bytes just to reach the first branch. noPrinter_ is
// set at every such write, the message shown only at the first until clearFailure().
void OutputPath::printerWrite(std::string_view bytes) {
  if (!printerObject_) {
    noPrinter_ = true;
    if (!missingPrinterShown_) ask(pl("Brak zdefiniowanej drukarki"));
    missingPrinterShown_ = true;
    return;
  }
  if (!printerObject_->textOut(bytes)) refused_ = true;
}

void OutputPath::write(std::string_view text, std::optional<console::Attr> screenColour) {
  if (toPrinterObject()) return printerWrite(textForCharset(text, printerObject_->charset()));
  if (exporting()) return export_->writeValue(xbase::Value(text));
  // The device is the printer, but there is neither object, export nor print file to take the
  // text, so it is recorded as a missing printer instead of reaching the console.
  if (console_.target() == ConsoleDevice::Target::Printer && !console_.hasPrintFile()) return printerWrite({});
  console_.write(text, screenColour);
}

void OutputPath::write(const FormattedLine& line) {
  if (!exporting() || toPrinterObject()) return write(line.joined());
  export_->writeCells(export_->cellForm() == ExportSink::CellForm::Trimmed ? line.trimmedCells() : line.cells);
}

void OutputPath::writeValue(const xbase::Value& value, std::string_view picture,
                            std::optional<console::Attr> screenColour) {
  // When transform() gives no result the text is empty, and the write still takes place. An export
  // receives the unformatted value below, so the picture has no effect there.
  const std::string text = xbase::transform(value, picture).value_or(std::string());
  if (toPrinterObject()) {
    return printerWrite(value.isText() ? pictureTextForCharset(text, printerObject_->charset()) : text);
  }
  if (exporting()) return export_->writeValue(value);
  write(text, screenColour);
}

void OutputPath::token(const Token& token) {
  if (toPrinterObject()) return printerObject_->perform(token);
  if (exporting() || console_.target() == ConsoleDevice::Target::Screen) return;
  // From here the device is a print file, where only new line and new page have an effect; other
  // tokens are dropped.
  if (!console_.hasPrintFile()) return printerWrite({});
  if (token.code == TokenCode::NewLine) console_.newLine();
  if (token.code == TokenCode::NewPage) console_.newPage();
}

void OutputPath::code(int position) {
  // Positions outside the table are ignored here, before Token::at() is asked for them.
  if (position < kFirstTokenPosition || position > kLastTokenPosition) return;
  if (position != kNewLine && position != kNewPage && !printer_.codesEnabled) return;
  token(Token::at(position));
}

void OutputPath::widthCode(int lineLength) {
  if (const std::optional<Token> width = widthToken(lineLength)) token(*width);
}

void OutputPath::moveTo(int row, int col) {
  if (exporting()) return;
  if (!toPrinterObject()) return console_.moveTo(row, col);
  PrinterObject& printer = *printerObject_;
  // At most one token is performed. From row 10, column 40, a move to 3, 5 gives a new page only,
  // and a move to 12, 0 a new line. setPosition() comes last so that the requested position
  // replaces whatever the token left.
  if (row < printer.row()) {
    printer.perform(Token::at(kNewPage));
  } else if (col < printer.col()) {
    printer.perform(Token::at(kNewLine));
  }
  printer.setPosition(row, col);
}

void OutputPath::setPosition(int row, int col) {
  if (exporting()) return;
  if (toPrinterObject()) return printerObject_->setPosition(row, col);
  console_.setPosition(row, col);
}

int OutputPath::row() const {
  if (exporting()) return 0;
  return toPrinterObject() ? printerObject_->row() : console_.row();
}

int OutputPath::col() const {
  if (exporting()) return 0;
  return toPrinterObject() ? printerObject_->col() : console_.col();
}

void OutputPath::eject() {
  if (exporting()) return;
  // On the screen this token is dropped and only the position returns to 0, 0.
  token(Token::at(kNewPage));
  setPosition(0, 0);
}

std::optional<Token> OutputPath::widthToken(int lineLength) const {
  if (toPrinterObject()) return printerObject_->widthToken(lineLength);
  if (exporting()) return std::nullopt;
  if (printer_.kind == PrinterKind::RawText) return rawWidthToken(codes_, printer_.pageWidth, lineLength);
  return std::nullopt;
}

int OutputPath::maxWidth() const {
  return maxLineWidth(printer_.kind, printer_.pageWidth, codes_);
}

}  // namespace gm::output
