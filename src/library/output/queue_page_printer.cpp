/*
 * Turns a page printer's record into the setup the drawing code works with, and tells that code
 * how to deliver the result. The setup carries a callback that opens, writes and closes one job
 * for the finished document and returns the failure text, empty on success. The callback holds its
 * own copy of the queue name, so a later change to the record does not redirect the job.
 */
#include "library/output/queue_page_printer.h"

#include <cmath>

#include "library/output/drawn_page_printer.h"
#include "platform/codepage/unicode.h"
#include "platform/native/printer_channel.h"

namespace gm::output {
namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;
constexpr int kDefaultDotsPerInch = 300;

native::PaperSize paperOfForm(int form) {
  switch (form) {
    case 1: return native::PaperSize::Letter;
    case 5: return native::PaperSize::Legal;
    case 8: return native::PaperSize::A3;
    case 11: return native::PaperSize::A5;
    default: return native::PaperSize::A4;
  }
}

std::string handToQueue(const std::string& queue, const std::string& title, const std::string& document) {
  native::PrinterChannel channel;
  native::IoStatus status =
      native::PrinterChannel::open(queue, title, channel, native::PrinterChannel::Content::Document);
  // A refused open skips the write but still reaches the close below.
  if (status.ok()) status = channel.write(document);
  // The queue's own message says more than the broken pipe it caused.
  const native::IoStatus closed = channel.close();
  if (!closed.ok()) status = closed;
  return status.ok() ? std::string() : status.message;
}

}  // namespace

double marginPoints(double millimetres, int dotsPerInch) {
  // A resolution of 0 or less cannot be divided by, so 300 is used. For 10 mm at 300 dots, 118.11
  // is cut to 118 whole dots, giving 28.32 points.
  if (dotsPerInch <= 0) dotsPerInch = kDefaultDotsPerInch;
  return std::floor(millimetres * dotsPerInch / kMillimetresPerInch) * kPointsPerInch / dotsPerInch;
}

std::unique_ptr<PrinterObject> openQueuePagePrinter(PrinterRecord& record, std::string_view documentName) {
  PageSetup setup;
  setup.paper = paperOfForm(record.paperForm);
  setup.landscape = record.landscape;
  // A negative margin counts as 0.
  for (std::size_t side = 0; side < setup.margins.size(); ++side)
    setup.margins[side] = marginPoints(std::max(0.0, record.margins[side]), record.quality);
  setup.trueType = namesTrueTypeFile(record.fontName);
  setup.fonts = setup.trueType ? std::array<std::string, 3>{record.fontName, record.fontName, record.fontName}
                               : std::array<std::string, 3>{"Courier", "Courier-Bold", "Courier-Oblique"};
  setup.fontSize = record.fontSize;
  setup.charactersPerInch = record.cpi;
  setup.deliver = [queue = record.target, title = codepage::utf8FromPl852(documentName)](const std::string& document) {
    return handToQueue(queue, title, document);
  };
  return DrawnPagePrinter::create(record, std::move(setup));
}

}  // namespace gm::output
