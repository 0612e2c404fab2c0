// The printer that draws pages as a PDF document (on the PDF canvas of
// platform/native/pdf_canvas.h): the PDF emulator (printer record kind 2)
// and the page printer (kind 0) share it;
// they differ only in where the finished document goes (a file, or a job
// of a CUPS queue) and in the units their records give the margins in,
// which their makers (pdf_emulator.h, queue_page_printer.h) convert.
//
// The page is a grid of character cells: a row is one font size high, a
// column the width of "A" in the base font at that size; the last row and
// column (written into the record as page length and width, fields 3 and
// 4) follow from the page size less the margins, the top margin counting
// twice (once in the drawing height). Row r is drawn at y = drawing height
// - (r + 1) * size, column c at x = left margin + scale * c blank widths.
// Text comes in PL852 (the object's character set is 255): its letters are
// shown in Windows-1250 through the fonts' "CP1250" encoding, its frame
// pieces drawn as lines in their cells (box_drawing.h).
//
// Tokens: a width of n characters per inch scales the text horizontally
// by (72 / width of "A") / n; double width sets the scale to 2 (off: 1);
// bold and italic select the record's bold and italic fonts; super- and
// subscript draw at 0.75 of the size, raised (lowered) by a quarter of it;
// "~~SF" sets size and width (a new grid), "~~DSF" the record's (fields 15,
// 16); "~~CF" the colour of the text; underline and quality do nothing.
//
// The first libharu failure of a document is reported once ("Błąd
// wykonania : " + code + ";(" + operation + ")"); output goes on. Made by
// the makers above; the thread that opened it.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/output/printer_object.h"
#include "platform/native/pdf_canvas.h"

namespace gm::output {

struct PageSetup {
  native::PaperSize paper = native::PaperSize::A4;
  bool landscape = false;
  // Left, right, top, bottom in points; a right (bottom) margin that leaves
  // no room beside the left (top) one is dropped.
  std::array<double, 4> margins{};
  // Base, bold and italic font: standard PDF font names, or TrueType files.
  std::array<std::string, 3> fonts;
  bool trueType = false;
  double fontSize = 10;  // 10 when not positive
  // The width of the grid in characters per inch; 0 keeps the font's own.
  int charactersPerInch = 0;
  // Takes the finished document's bytes; the failure text, empty when it
  // went (or when it has said so itself).
  std::function<std::string(const std::string& document)> deliver;
};

// Whether a font of the record names a TrueType file (".ttf").
bool namesTrueTypeFile(const std::string& font);

class DrawnPagePrinter final : public PagePrinter {
 public:
  // The document with its first page; nullptr after the message
  // ("Błąd tworzenia sterownika PDF.", "Brak lub błąd odczytu plików z
  // fontami."). `record` is the output path's current record, which
  // outlives the object.
  static std::unique_ptr<DrawnPagePrinter> create(PrinterRecord& record, PageSetup setup);
  DrawnPagePrinter(const DrawnPagePrinter&) = delete;
  DrawnPagePrinter& operator=(const DrawnPagePrinter&) = delete;

  PrinterKind kind() const override { return record_.kind; }
  bool startDocument(std::string_view) override;
  bool endDocument() override;
  bool textOut(std::string_view pl852) override;
  void setPosition(int row, int col) override;
  int row() const override { return row_; }
  int col() const override { return col_; }
  int maxRow() const override { return lastRow_; }
  int maxCol() const override;
  int charset() const override { return charset::kCp852; }
  // The emulator: "~~W" + ceiling(n / 8) portrait, n / 11 landscape, for
  // every line; a page printer: the page printers' rule (width_rules.h).
  std::optional<Token> widthToken(int lineLength) const override;
  // Hands the document on; a page printer only a started one (opened only
  // to learn its page, it prints nothing).
  std::string finish() override;

  PageMetrics metrics() const override;
  void newLine() override;
  void newPage() override;
  void setFontWidth(int charactersPerInch) override;
  void setBold(int weight) override;
  void setDoubleWidth(bool on) override;
  void setUnderline(bool) override {}
  void setItalic(bool on) override;
  void setSuperscript(bool on) override;
  void setSubscript(bool on) override;
  void setQuality(int) override {}
  void setFontSize(int points, int charactersPerInch) override;
  void setFillColour(int red, int green, int blue) override;
  void defaultFont() override;

  // Images (PNG, JPEG or BMP by the file's extension; others, and files that do
  // not exist, are passed over) with their top left corner at the column
  // and row, sized in character cells: drawn now, or buffered to be drawn
  // on every page - over the text when the page ends, or beneath it from
  // the next page on when `under` is set (and at once).
  void drawImage(const std::string& file, double col, double row, double width, double height) override;
  void setImage(const std::string& file, double col, double row, double width, double height, bool under) override;

  // The left and right margins in points; setting them moves the grid's
  // last column (the record keeps its page width).
  std::array<double, 2> sideMargins() const { return {setup_.margins[0], setup_.margins[1]}; }
  void setSideMargins(double left, double right);

  // The vertical offset of the text from its row's baseline (super- and
  // subscript) and the size it is drawn at.
  double textRise() const { return rise_; }
  double drawnSize() const { return drawnSize_; }

 private:
  struct Image {
    std::string file;
    double col, row, width, height;
    bool under;
  };
  DrawnPagePrinter(PrinterRecord& record, PageSetup setup, std::unique_ptr<native::PdfCanvas> canvas);

  void addPage();
  void setGrid(double size);
  double rowBaseline() const;
  void showText(std::string_view windows1250);
  void drawFrame(std::string_view pl852);
  void drawImages(bool under);
  // Super- or subscript on or off: `rise` times the size up (down).
  void shiftBaseline(bool on, bool& state, double rise);
  // Reports the canvas's failure, the first of the document only.
  void reportFailure();

  PrinterRecord& record_;
  PageSetup setup_;
  std::unique_ptr<native::PdfCanvas> canvas_;
  native::PdfCanvas::Font font_ = native::PdfCanvas::Font::Normal;
  double pageWidth_ = 0;
  double pageHeight_ = 0;
  double height_ = 0;  // page height less the top margin
  double size_ = 10;
  double drawnSize_ = 10;
  double savedSize_ = 10;
  double rise_ = 0;
  double fontWidth_ = 6;
  double scale_ = 1;
  int lastRow_ = 0;
  int lastCol_ = 0;
  int row_ = 0;
  int col_ = 0;
  double x_ = 0;
  native::Rgb colour_;
  bool superscript_ = false;
  bool subscript_ = false;
  bool errorReported_ = false;
  bool started_ = false;
  std::vector<Image> images_;
};

}  // namespace gm::output
