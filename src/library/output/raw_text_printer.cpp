/*
 * Sends text and driver codes as bytes to a channel while counting the row and column they should
 * have reached. Everything written passes through send, which keeps the first write error and
 * drops what follows, so callers may issue several codes and look at the result once. The
 * constructor reports a failed opening through its failure argument, not through the stored error,
 * so the caller must check that before using the object.
 */
#include "library/output/raw_text_printer.h"

#include "library/output/printer_list.h"
#include "library/output/virtual_printer.h"
#include "library/output/width_rules.h"

namespace gm::output {
namespace {

// Positions in the driver's table, counted from 1; driverTable puts the file's first control
// string at 3.
constexpr int kInitialisation = 3;
constexpr int kReset = 4;
constexpr int kNewLine = 5;
constexpr int kNewPage = 6;
constexpr int kCpi10 = 7;

}  // namespace

RawTextPrinter::RawTextPrinter(const PrinterRecord& record, ControlCodes driver, const std::string& jobTitle,
                               std::string& failure)
    : driver_(std::move(driver)),
      charset_(record.charset),
      pageLength_(record.pageLength),
      pageWidth_(record.pageWidth),
      eject_(record.ejectAtEnd) {
  std::string target = record.target;
  if (isVirtualPrinter(record.target)) {
    target = askVirtualPrinterFile();
    if (target.empty()) {
      failure = "no file chosen";
      return;
    }
    // Set only for a virtual printer: the same character set on a real target sends the text
    // unconverted.
    html_ = charset_ == charset::kHtml;
  } else if (const std::optional<std::string> file = printerFile(target)) {
    target = *file;
  }
  const native::IoStatus status = native::PrinterChannel::open(target, jobTitle, channel_);
  if (!status.ok()) failure = status.message;
}

bool RawTextPrinter::send(std::string_view bytes) {
  if (!error_.empty()) return false;
  const native::IoStatus status = channel_.write(bytes);
  if (!status.ok()) error_ = status.message;
  return status.ok();
}

void RawTextPrinter::sendCode(int position) { send(driver_.at(position)); }

bool RawTextPrinter::startDocument(std::string_view) {
  row_ = col_ = 0;
  sendCode(kInitialisation);
  // Tells of any error so far, not just one from this code.
  return error_.empty();
}

bool RawTextPrinter::endDocument() {
  sendCode(kCpi10);
  sendCode(kReset);
  if (eject_) sendCode(kNewPage);
  return error_.empty();
}

bool RawTextPrinter::textOut(std::string_view bytes) {
  const std::string html = html_ ? htmlConverted(bytes) : std::string();
  if (!send(html_ ? std::string_view(html) : bytes)) return false;
  // Counts the source bytes, not the converted ones, since markup takes no columns.
  col_ += static_cast<int>(bytes.size());
  return true;
}

void RawTextPrinter::perform(const Token& token) {
  switch (token.code) {
    case TokenCode::NewLine:
      sendCode(kNewLine);
      ++row_;
      col_ = 0;
      break;
    case TokenCode::NewPage:
      sendCode(kNewPage);
      row_ = col_ = 0;
      break;
    case TokenCode::Width:
      break;  // a text printer has only the codes of its driver
    default:
      sendCode(token.position());
  }
}

// Moves forward with new lines, then blanks. From row 2, column 10 to row 4, column 5 it sends two
// new lines, which put the column back to 0, then five blanks. For a place above or to the left
// nothing is sent to go back; only the counters change.
void RawTextPrinter::setPosition(int row, int col) {
  while (row_ < row) perform(Token::at(kNewLine));
  if (col_ < col) send(std::string(static_cast<std::size_t>(col - col_), ' '));
  row_ = row;
  col_ = col;
}

std::optional<Token> RawTextPrinter::widthToken(int lineLength) const {
  return rawWidthToken(driver_, pageWidth_, lineLength);
}

std::string RawTextPrinter::finish() {
  // The queue's own message says more than the broken pipe it caused.
  const native::IoStatus status = channel_.close();
  if (!status.ok()) error_ = status.message;
  return error_;
}

}  // namespace gm::output
