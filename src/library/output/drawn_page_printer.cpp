#include "library/output/drawn_page_printer.h"

#include <hpdf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/codepage/pl852.h"
#include "library/output/box_drawing.h"
#include "library/output/output_dialogs.h"
#include "library/output/width_rules.h"
#include "platform/codepage/unicode.h"

namespace gm::output {

struct DrawnPagePrinter::Pdf {
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  HPDF_Font normal = nullptr;
  HPDF_Font bold = nullptr;
  HPDF_Font italic = nullptr;
  HPDF_Font current = nullptr;
  HPDF_STATUS pendingError = HPDF_OK;
  std::map<std::string, HPDF_Image> images;

  ~Pdf() {
    if (doc) HPDF_Free(doc);
  }
};

namespace {

constexpr double kPointsPerInch = 72;
// Super- and subscript: the size drawn and the shift of the baseline.
constexpr double kScriptSize = 0.75;
constexpr double kScriptRise = 0.25;
// A frame cell reaches this part of a row below the baseline.
constexpr double kCellDescent = 0.2;

void recordError(HPDF_STATUS error, HPDF_STATUS, void* pending) { *static_cast<HPDF_STATUS*>(pending) = error; }

HPDF_PageSizes pageSize(Paper paper) {
  switch (paper) {
    case Paper::Letter: return HPDF_PAGE_SIZE_LETTER;
    case Paper::Legal: return HPDF_PAGE_SIZE_LEGAL;
    case Paper::A3: return HPDF_PAGE_SIZE_A3;
    case Paper::A5: return HPDF_PAGE_SIZE_A5;
    case Paper::A4: break;
  }
  return HPDF_PAGE_SIZE_A4;
}

double textWidth(HPDF_Font font, std::string_view text, double size) {
  const HPDF_TextWidth width =
      HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>(text.data()), static_cast<HPDF_UINT>(text.size()));
  return width.width * size / 1000;
}

constexpr double kDefaultFontSize = 10;

bool isFramePiece(char c) { return boxPiece(static_cast<unsigned char>(c)).has_value(); }

}  // namespace

bool namesTrueTypeFile(const std::string& font) { return codepage::upper(font).find(".TTF") != std::string::npos; }

std::unique_ptr<DrawnPagePrinter> DrawnPagePrinter::create(PrinterRecord& record, PageSetup setup) {
  if (setup.fontSize <= 0) setup.fontSize = kDefaultFontSize;
  auto pdf = std::make_unique<Pdf>();
  pdf->doc = HPDF_New(&recordError, &pdf->pendingError);
  if (!pdf->doc) {
    ask(pl("Błąd tworzenia sterownika PDF."));
    return nullptr;
  }
  HPDF_SetCompressionMode(pdf->doc, HPDF_COMP_ALL);
  std::unique_ptr<DrawnPagePrinter> printer(new DrawnPagePrinter(record, std::move(setup), std::move(pdf)));
  if (!printer->loadFonts()) {
    ask(pl("Brak lub błąd odczytu plików z fontami."));
    return nullptr;
  }
  printer->addPage();
  auto& [left, right, top, bottom] = printer->setup_.margins;
  if (printer->pageWidth_ - right <= left) right = 0;
  if (printer->pageHeight_ - bottom <= top) bottom = 0;
  printer->setGrid(printer->setup_.fontSize);
  if (printer->setup_.charactersPerInch > 0) printer->setFontWidth(printer->setup_.charactersPerInch);
  return printer;
}

DrawnPagePrinter::DrawnPagePrinter(PrinterRecord& record, PageSetup setup, std::unique_ptr<Pdf> pdf)
    : record_(record), setup_(std::move(setup)), pdf_(std::move(pdf)), x_(setup_.margins[0]) {}

DrawnPagePrinter::~DrawnPagePrinter() = default;

bool DrawnPagePrinter::loadFonts() {
  const auto load = [this](const std::string& name) -> HPDF_Font {
    const char* fontName = name.c_str();
    if (setup_.trueType) fontName = HPDF_LoadTTFontFromFile(pdf_->doc, name.c_str(), HPDF_TRUE);
    return fontName ? HPDF_GetFont(pdf_->doc, fontName, "CP1250") : nullptr;
  };
  pdf_->normal = load(setup_.fonts[0]);
  pdf_->bold = load(setup_.fonts[1]);
  pdf_->italic = load(setup_.fonts[2]);
  pdf_->current = pdf_->normal;
  HPDF_ResetError(pdf_->doc);
  pdf_->pendingError = HPDF_OK;
  return pdf_->normal && pdf_->bold && pdf_->italic;
}

void DrawnPagePrinter::check(unsigned long status, const char* operation) {
  const HPDF_STATUS code = status != HPDF_OK ? status : pdf_->pendingError;
  if (code == HPDF_OK) return;
  HPDF_ResetError(pdf_->doc);
  pdf_->pendingError = HPDF_OK;
  if (errorReported_) return;
  errorReported_ = true;
  ask(pl("Błąd wykonania : ") + std::to_string(code) + ";(" + operation + ")");
}

void DrawnPagePrinter::addPage() {
  if (pdf_->page) drawImages(false);
  pdf_->page = HPDF_AddPage(pdf_->doc);
  check(HPDF_OK, "HPDF_AddPage");
  check(HPDF_Page_SetSize(pdf_->page, pageSize(setup_.paper), setup_.landscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT),
        "HPDF_Page_SetSize");
  pageWidth_ = HPDF_Page_GetWidth(pdf_->page);
  pageHeight_ = HPDF_Page_GetHeight(pdf_->page);
  height_ = pageHeight_ - setup_.margins[2];
  drawImages(true);
}

void DrawnPagePrinter::setGrid(double size) {
  size_ = drawnSize_ = savedSize_ = size;
  rise_ = 0;
  superscript_ = subscript_ = false;
  fontWidth_ = textWidth(pdf_->current, "A", size_);
  if (fontWidth_ <= 0) fontWidth_ = size_ / 2;
  const auto& [left, right, top, bottom] = setup_.margins;
  lastRow_ = static_cast<int>((height_ - top - bottom) / size_) - 1;
  lastCol_ = static_cast<int>((pageWidth_ - left - right) / fontWidth_) - 1;
  record_.pageLength = lastRow_;
  record_.pageWidth = lastCol_;
}

int DrawnPagePrinter::maxCol() const { return static_cast<int>((lastCol_ + 1) / scale_) - 1; }

double DrawnPagePrinter::rowBaseline() const { return height_ - (row_ + 1) * size_; }

PageMetrics DrawnPagePrinter::metrics() const {
  return {fontWidth_ * scale_, size_, kPointsPerInch, pageWidth_, pageHeight_};
}

bool DrawnPagePrinter::textOut(std::string_view pl852) {
  std::size_t start = 0;
  while (start < pl852.size()) {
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
  return true;
}

void DrawnPagePrinter::showText(std::string_view windows1250) {
  std::string text(windows1250);
  std::erase(text, '\0');
  HPDF_Page page = pdf_->page;
  check(HPDF_Page_BeginText(page), "HPDF_Page_BeginText");
  check(HPDF_Page_SetFontAndSize(page, pdf_->current, static_cast<HPDF_REAL>(drawnSize_)), "HPDF_Page_SetFontAndSize");
  check(HPDF_Page_SetRGBFill(page, colour_[0], colour_[1], colour_[2]), "HPDF_Page_SetRGBFill");
  check(HPDF_Page_SetTextRise(page, static_cast<HPDF_REAL>(rise_)), "HPDF_Page_SetTextRise");
  check(HPDF_Page_SetTextMatrix(page, scale_, 0, 0, 1, x_, rowBaseline()), "HPDF_Page_SetTextMatrix");
  check(HPDF_Page_ShowText(page, text.c_str()), "HPDF_Page_ShowText");
  check(HPDF_Page_EndText(page), "HPDF_Page_EndText");
  x_ += textWidth(pdf_->current, text, drawnSize_) * scale_;
}

// Frame pieces are drawn rather than shown: each arm a line (two for a
// double one) from the cell's centre to its edge, so the pieces of
// neighbouring cells and rows join into one frame.
void DrawnPagePrinter::drawFrame(std::string_view pl852) {
  HPDF_Page page = pdf_->page;
  const double cellWidth = fontWidth_ * scale_;
  const double bottom = rowBaseline() - kCellDescent * size_;
  const double gap = std::min(0.12 * size_, 0.3 * cellWidth);
  check(HPDF_Page_SetLineWidth(page, static_cast<HPDF_REAL>(std::max(0.3, size_ / 20))), "HPDF_Page_SetLineWidth");
  check(HPDF_Page_SetRGBStroke(page, colour_[0], colour_[1], colour_[2]), "HPDF_Page_SetRGBStroke");
  for (char c : pl852) {
    const PieceLines lines = pieceLines(*boxPiece(static_cast<unsigned char>(c)), gap / size_, gap / cellWidth);
    for (int i = 0; i < lines.count; ++i) {
      const CellLine& line = lines.lines[static_cast<std::size_t>(i)];
      HPDF_Page_MoveTo(page, x_ + line.x1 * cellWidth, bottom + line.y1 * size_);
      HPDF_Page_LineTo(page, x_ + line.x2 * cellWidth, bottom + line.y2 * size_);
    }
    x_ += cellWidth;
  }
  check(HPDF_Page_Stroke(page), "HPDF_Page_Stroke");
}

void DrawnPagePrinter::setPosition(int row, int col) {
  row_ = row;
  col_ = col;
  x_ = setup_.margins[0] + scale_ * col * textWidth(pdf_->current, " ", size_);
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
}

void DrawnPagePrinter::setFontWidth(int charactersPerInch) {
  if (charactersPerInch > 0) scale_ = kPointsPerInch / fontWidth_ / charactersPerInch;
}

void DrawnPagePrinter::setBold(int weight) { pdf_->current = weight > 0 ? pdf_->bold : pdf_->normal; }

void DrawnPagePrinter::setItalic(bool on) { pdf_->current = on ? pdf_->italic : pdf_->normal; }

void DrawnPagePrinter::setDoubleWidth(bool on) { scale_ = on ? 2 : 1; }

void DrawnPagePrinter::setSuperscript(bool on) { shiftBaseline(on, superscript_, kScriptRise); }

void DrawnPagePrinter::setSubscript(bool on) { shiftBaseline(on, subscript_, -kScriptRise); }

void DrawnPagePrinter::shiftBaseline(bool on, bool& state, double rise) {
  if (on == state) return;
  state = on;
  if (on) {
    savedSize_ = drawnSize_;
    rise_ = rise * drawnSize_;
    drawnSize_ *= kScriptSize;
  } else {
    rise_ = 0;
    drawnSize_ = savedSize_;
  }
}

void DrawnPagePrinter::setFontSize(int points, int charactersPerInch) {
  if (points > 0) setGrid(points);
  setFontWidth(charactersPerInch);
}

void DrawnPagePrinter::defaultFont() { setFontSize(record_.fontSize, record_.cpi); }

void DrawnPagePrinter::setFillColour(int red, int green, int blue) {
  const auto part = [](int value) { return value >= 0 && value <= 255 ? value / 255.0 : 0.0; };
  colour_ = {part(red), part(green), part(blue)};
}

void DrawnPagePrinter::drawImage(const std::string& file, double col, double row, double width, double height) {
  const std::string extension = codepage::upper(std::filesystem::path(file).extension().string());
  const bool png = extension == ".PNG";
  if ((!png && extension != ".JPG" && extension != ".JPEG") || !std::filesystem::exists(file)) return;
  auto [held, added] = pdf_->images.try_emplace(file, nullptr);
  if (added) {
    held->second = png ? HPDF_LoadPngImageFromFile(pdf_->doc, file.c_str()) : HPDF_LoadJpegImageFromFile(pdf_->doc, file.c_str());
    check(HPDF_OK, png ? "HPDF_LoadPngImageFromFile" : "HPDF_LoadJpegImageFromFile");
  }
  if (!held->second) return;
  const double bottom = height_ - row * size_ - height * size_;
  check(HPDF_Page_DrawImage(pdf_->page, held->second, col * fontWidth_, bottom, width * fontWidth_, height * size_),
        "HPDF_Page_DrawImage");
}

void DrawnPagePrinter::setImage(const std::string& file, double col, double row, double width, double height,
                                bool under) {
  images_.push_back({file, col, row, width, height, under});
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
  drawImages(false);
  return true;
}

std::optional<Token> DrawnPagePrinter::widthToken(int lineLength) const {
  if (record_.kind == PrinterKind::Page) return pageWidthToken(record_, lineLength);
  const int perInch = setup_.landscape ? 11 : 8;
  return Token::width((lineLength + perInch - 1) / perInch);
}

std::string DrawnPagePrinter::finish() {
  if (record_.kind == PrinterKind::Page && !started_) return {};
  check(HPDF_SaveToStream(pdf_->doc), "HPDF_SaveToStream");
  HPDF_UINT32 size = HPDF_GetStreamSize(pdf_->doc);
  std::string document(size, '\0');
  HPDF_ReadFromStream(pdf_->doc, reinterpret_cast<HPDF_BYTE*>(document.data()), &size);
  document.resize(size);
  HPDF_ResetError(pdf_->doc);
  pdf_->pendingError = HPDF_OK;
  return setup_.deliver ? setup_.deliver(document) : std::string();
}

}  // namespace gm::output
