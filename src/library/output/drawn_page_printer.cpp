/*
 * Draws report text onto a PDF canvas through a character grid whose row height is the font size
 * and whose column width is that of the letter "A". create() prepares the canvas, first page and
 * grid; textOut() then draws at the current place and moves it on. Row and column are counted in
 * characters, while x_ holds the matching place in points, so moves must update both. finish()
 * hands the document's bytes to the setup's deliver function. Canvas failures are collected by
 * reportFailure(), which shows only the first.
 */
#include "library/output/drawn_page_printer.h"

#include <algorithm>
#include <vector>

#include "library/output/box_drawing.h"
#include "library/output/output_dialogs.h"
#include "library/output/width_rules.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"

namespace gm::output {
namespace {

constexpr double kPointsPerInch = 72;
// Super- and subscript: the size drawn and the shift of the baseline.
constexpr double kScriptSize = 0.75;
constexpr double kScriptRise = 0.25;
// A frame cell reaches this part of a row below the baseline.
constexpr double kCellDescent = 0.2;

constexpr double kDefaultFontSize = 10;

bool isFramePiece(char c) { return boxPiece(static_cast<unsigned char>(c)).has_value(); }

}  // namespace

// The extension is matched in either case and anywhere in the text, not only at its end.
bool namesTrueTypeFile(const std::string& font) { return codepage::upper(font).find(".TTF") != std::string::npos; }

std::unique_ptr<DrawnPagePrinter> DrawnPagePrinter::create(PrinterRecord& record, PageSetup setup) {
  if (setup.fontSize <= 0) setup.fontSize = kDefaultFontSize;
  std::unique_ptr<native::PdfCanvas> canvas = native::PdfCanvas::create();
  if (!canvas) {
    ask(pl("Błąd tworzenia sterownika PDF."));
    return nullptr;
  }
  if (!canvas->loadFonts(setup.fonts, setup.trueType)) {
    ask(pl("Brak lub błąd odczytu plików z fontami."));
    return nullptr;
  }
  std::unique_ptr<DrawnPagePrinter> printer(new DrawnPagePrinter(record, std::move(setup), std::move(canvas)));
  // The order matters: the margin checks need the page size, setGrid() needs the checked margins,
  // and setFontWidth() divides by the character width that setGrid() measures.
  printer->addPage();
  // These names refer to the stored margins, so setting one to 0 changes the setup. On a page 595
  // wide with left 20 and right 580, 15 <= 20 leaves no room and right becomes 0.
  auto& [left, right, top, bottom] = printer->setup_.margins;
  if (printer->pageWidth_ - right <= left) right = 0;
  if (printer->pageHeight_ - bottom <= top) bottom = 0;
  printer->setGrid(printer->setup_.fontSize);
  if (printer->setup_.charactersPerInch > 0) printer->setFontWidth(printer->setup_.charactersPerInch);
  printer->reportFailure();
  return printer;
}

DrawnPagePrinter::DrawnPagePrinter(PrinterRecord& record, PageSetup setup, std::unique_ptr<native::PdfCanvas> canvas)
    : record_(record), setup_(std::move(setup)), canvas_(std::move(canvas)), x_(setup_.margins[0]) {}

void DrawnPagePrinter::reportFailure() {
  // The failure is taken from the canvas even when one has been shown already; later ones are
  // dropped silently.
  const std::optional<native::PdfCanvas::Failure> failure = canvas_->takeFailure();
  if (!failure || errorReported_) return;
  errorReported_ = true;
  ask(pl("Błąd wykonania : ") + std::to_string(failure->code) + ";(" + failure->operation + ")");
}

void DrawnPagePrinter::addPage() {
  // A width above 0 means a page is already open. Its overlaying images are drawn now, after its
  // text, because the canvas is about to move on to the next page.
  if (pageWidth_ > 0) drawImages(false);
  canvas_->addPage(setup_.paper, setup_.landscape);
  pageWidth_ = canvas_->pageWidth();
  pageHeight_ = canvas_->pageHeight();
  height_ = pageHeight_ - setup_.margins[2];
  drawImages(true);
}

void DrawnPagePrinter::setSideMargins(double left, double right) {
  setup_.margins[0] = left;
  setup_.margins[1] = right;
  lastCol_ = static_cast<int>((pageWidth_ - left - right) / fontWidth_) - 1;
  // The current x was worked out from the old left margin, so it is set anew for the same row and
  // column.
  setPosition(row_, col_);
}

// Any super- or subscript ends here, as its saved size belongs to the old grid. The last row and
// column are zero-based: 555 points between the side margins at 6 points a character give 92 whole
// columns, so lastCol_ is 91.
void DrawnPagePrinter::setGrid(double size) {
  size_ = drawnSize_ = savedSize_ = size;
  rise_ = 0;
  superscript_ = subscript_ = false;
  fontWidth_ = canvas_->textWidth(font_, "A", size_);
  // A width of 0 would break the divisions by fontWidth_ below and in setFontWidth().
  if (fontWidth_ <= 0) fontWidth_ = size_ / 2;
  const auto& [left, right, top, bottom] = setup_.margins;
  lastRow_ = static_cast<int>((height_ - top - bottom) / size_) - 1;
  lastCol_ = static_cast<int>((pageWidth_ - left - right) / fontWidth_) - 1;
  record_.pageLength = lastRow_;
  record_.pageWidth = lastCol_;
}

// lastCol_ counts unscaled characters: with 79 and a scale of 2, 80 / 2 - 1 = 39.
int DrawnPagePrinter::maxCol() const { return static_cast<int>((lastCol_ + 1) / scale_) - 1; }

// The y axis points up. With height_ 800 and size 10, row 0 has its baseline at 790 and row 2 at
// 770.
double DrawnPagePrinter::rowBaseline() const { return height_ - (row_ + 1) * size_; }

PageMetrics DrawnPagePrinter::metrics() const {
  return {fontWidth_ * scale_, size_, kPointsPerInch, pageWidth_, pageHeight_};
}

bool DrawnPagePrinter::textOut(std::string_view pl852) {
  std::size_t start = 0;
  while (start < pl852.size()) {
    // The text is split into runs of frame pieces and runs of other characters, drawn in turn from
    // x_; each run moves x_ on for the next.
    const bool frame = isFramePiece(pl852[start]);
    std::size_t end = start + 1;
    while (end < pl852.size() && isFramePiece(pl852[end]) == frame) ++end;
    const std::string_view run = pl852.substr(start, end - start);
    if (frame) {
      drawFrame(run);
    } else {
      showText(codepage::recode(run, codepage::CodePage::Pl852, codepage::CodePage::Windows1250));
    }
    col_ += static_cast<int>(run.size());
    start = end;
  }
  reportFailure();
  // The result does not tell of canvas failures; those go through reportFailure().
  return true;
}

void DrawnPagePrinter::showText(std::string_view windows1250) {
  canvas_->showText({font_, drawnSize_, scale_, rise_, x_, rowBaseline(), colour_}, windows1250);
  // The advance uses the size actually drawn, so a superscript takes less room than normal text.
  x_ += canvas_->textWidth(font_, windows1250, drawnSize_) * scale_;
}

// Frame pieces are drawn rather than shown: each arm a line (two for a
// double one) from the cell's centre to its edge, so the pieces of
// neighbouring cells and rows join into one frame.
void DrawnPagePrinter::drawFrame(std::string_view pl852) {
  const double cellWidth = fontWidth_ * scale_;
  // A cell is exactly one row high, so frames meet: at size 10, baseline 790 gives a cell from 788
  // to 798, and the next row's runs from 778 to 788.
  const double bottom = rowBaseline() - kCellDescent * size_;
  // The gap is in points and is divided by the cell's height and width below, which keeps double
  // lines equally far apart both ways. Size 10 and width 6 give min(1.2, 1.8) = 1.2, so 0.12 and
  // 0.2.
  const double gap = std::min(0.12 * size_, 0.3 * cellWidth);
  std::vector<native::PdfCanvas::Line> lines;
  for (char c : pl852) {
    // Each byte must be a frame piece, as the optional is read unchecked; textOut() passes no
    // others.
    const PieceLines piece = pieceLines(*boxPiece(static_cast<unsigned char>(c)), gap / size_, gap / cellWidth);
    for (int i = 0; i < piece.count; ++i) {
      const CellLine& line = piece.lines[static_cast<std::size_t>(i)];
      lines.push_back({x_ + line.x1 * cellWidth, bottom + line.y1 * size_, x_ + line.x2 * cellWidth,
                       bottom + line.y2 * size_});
    }
    x_ += cellWidth;
  }
  canvas_->strokeLines(lines, std::max(0.3, size_ / 20), colour_);
}

void DrawnPagePrinter::setPosition(int row, int col) {
  row_ = row;
  col_ = col;
  // The grid size is used, not the drawn one, so a superscript in force does not shift the column.
  x_ = setup_.margins[0] + scale_ * col * canvas_->textWidth(font_, " ", size_);
}

void DrawnPagePrinter::newLine() {
  ++row_;
  col_ = 0;
  x_ = setup_.margins[0];
}

void DrawnPagePrinter::newPage() {
  addPage();
  row_ = col_ = 0;
  x_ = setup_.margins[0];
  reportFailure();
}

void DrawnPagePrinter::setFontWidth(int charactersPerInch) {
  // 10 characters per inch need 72 / 10 = 7.2 points each; a character 6 points wide is then
  // stretched by 1.2. Zero or less keeps the present scale.
  if (charactersPerInch > 0) scale_ = kPointsPerInch / fontWidth_ / charactersPerInch;
}

void DrawnPagePrinter::setBold(int weight) {
  // Bold and italic share font_, so the later call replaces the earlier one, and switching either
  // off returns to the normal font.
  font_ = weight > 0 ? native::PdfCanvas::Font::Bold : native::PdfCanvas::Font::Normal;
}

void DrawnPagePrinter::setItalic(bool on) {
  font_ = on ? native::PdfCanvas::Font::Italic : native::PdfCanvas::Font::Normal;
}

void DrawnPagePrinter::setDoubleWidth(bool on) { scale_ = on ? 2 : 1; }

void DrawnPagePrinter::setSuperscript(bool on) { shiftBaseline(on, superscript_, kScriptRise); }

void DrawnPagePrinter::setSubscript(bool on) { shiftBaseline(on, subscript_, -kScriptRise); }

void DrawnPagePrinter::shiftBaseline(bool on, bool& state, double rise) {
  // Without this check a second "on" would shrink the text again and overwrite the saved size.
  if (on == state) return;
  state = on;
  if (on) {
    savedSize_ = drawnSize_;
    // The shift is taken from the full size before it shrinks: size 10 gives a rise of 2.5 and a
    // drawn size of 7.5.
    rise_ = rise * drawnSize_;
    drawnSize_ *= kScriptSize;
  } else {
    rise_ = 0;
    drawnSize_ = savedSize_;
  }
}

void DrawnPagePrinter::setFontSize(int points, int charactersPerInch) {
  // The grid comes first because setFontWidth() divides by its character width.
  if (points > 0) setGrid(points);
  setFontWidth(charactersPerInch);
}

void DrawnPagePrinter::defaultFont() { setFontSize(record_.fontSize, record_.cpi); }

void DrawnPagePrinter::setFillColour(int red, int green, int blue) {
  // A part outside 0 to 255 counts as 0, not as the nearest limit.
  const auto part = [](int value) { return value >= 0 && value <= 255 ? value / 255.0 : 0.0; };
  colour_ = {part(red), part(green), part(blue)};
}

void DrawnPagePrinter::drawImage(const std::string& file, double col, double row, double width, double height) {
  // Column, row and size are in unscaled grid cells, and the y passed is the lower edge: with
  // height_ 800 and size 10, row 2 and height 5 give 800 - 20 - 50 = 730.
  canvas_->drawImage(file, col * fontWidth_, height_ - row * size_ - height * size_, width * fontWidth_, height * size_);
  reportFailure();
}

void DrawnPagePrinter::setImage(const std::string& file, double col, double row, double width, double height,
                                bool under) {
  images_.push_back({file, col, row, width, height, under});
  // The open page has already had its underlying images drawn by addPage(), so a new one is drawn
  // at once; an overlaying one waits until the page ends.
  if (under) drawImage(file, col, row, width, height);
}

void DrawnPagePrinter::drawImages(bool under) {
  for (const Image& image : images_)
    if (image.under == under) drawImage(image.file, image.col, image.row, image.width, image.height);
}

bool DrawnPagePrinter::startDocument(std::string_view) {
  started_ = true;
  return true;
}

bool DrawnPagePrinter::endDocument() {
  // No addPage() follows the last page, so its overlaying images are drawn here.
  drawImages(false);
  return true;
}

std::optional<Token> DrawnPagePrinter::widthToken(int lineLength) const {
  if (record_.kind == PrinterKind::Page) return pageWidthToken(record_, lineLength);
  const int perInch = setup_.landscape ? 11 : 8;
  // The division rounds up, so the line still fits: 80 characters give 87 / 8 = 10, and 81 give 88
  // / 8 = 11.
  return Token::width((lineLength + perInch - 1) / perInch);
}

std::string DrawnPagePrinter::finish() {
  // A page printer whose document was never started delivers nothing; other kinds deliver
  // regardless.
  if (record_.kind == PrinterKind::Page && !started_) return {};
  std::string document = canvas_->documentBytes();
  reportFailure();
  return setup_.deliver ? setup_.deliver(document) : std::string();
}

}  // namespace gm::output
