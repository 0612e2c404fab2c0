// A PDF document drawn page by page (libharu): text in three fonts -
// standard PDF fonts or embedded TrueType files, in the "CP1250" encoding
// (the text is Windows-1250) - with a horizontal scale, a rise and a fill
// colour; straight lines; PNG, JPEG and BMP images. Every stream is
// compressed.
// Coordinates are points from the bottom left corner of the page.
//
// The first failure of a libharu call (its code and the call's name) is
// kept for the caller to report; drawing goes on after it. One document
// per object; the thread that made it.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gm::native {

enum class PaperSize { A4, Letter, Legal, A3, A5 };

struct Rgb {
  double red = 0, green = 0, blue = 0;
};

class PdfCanvas {
 public:
  enum class Font { Normal, Bold, Italic };
  struct TextRun {
    Font font = Font::Normal;
    double size = 10;
    double scale = 1;  // horizontal
    double rise = 0;   // of the baseline
    double x = 0, y = 0;
    Rgb colour;
  };
  struct Line {
    double x1, y1, x2, y2;
  };
  struct Failure {
    unsigned long code = 0;
    std::string operation;
  };

  // A new document; nullptr when libharu cannot make one.
  static std::unique_ptr<PdfCanvas> create();
  ~PdfCanvas();
  PdfCanvas(const PdfCanvas&) = delete;
  PdfCanvas& operator=(const PdfCanvas&) = delete;

  // The normal, bold and italic fonts: standard font names, or TrueType
  // file names when `trueType`; false when one of them cannot be had.
  bool loadFonts(const std::array<std::string, 3>& names, bool trueType);

  // A new page of the paper in the orientation; it becomes the one drawn on.
  void addPage(PaperSize paper, bool landscape);
  double pageWidth() const;
  double pageHeight() const;

  double textWidth(Font font, std::string_view windows1250, double size) const;
  void showText(const TextRun& run, std::string_view windows1250);
  void strokeLines(const std::vector<Line>& lines, double width, const Rgb& colour);
  // PNG, JPEG or BMP by the file's extension, each file read once; any
  // other file, or one that does not exist, is passed over. A file that
  // cannot be read as its kind is a failure (BMP: HPDF_INVALID_IMAGE, or
  // HPDF_FILE_IO_ERROR when unreadable, named "BMP").
  void drawImage(const std::string& file, double x, double y, double width, double height);

  // The document as a PDF file's bytes.
  std::string documentBytes();

  // The first failure not taken yet.
  std::optional<Failure> takeFailure();

 private:
  struct Document;
  enum class ImageKind { None, Png, Jpeg, Bmp };
  explicit PdfCanvas(std::unique_ptr<Document> document);
  void check(unsigned long status, const char* operation);
  static ImageKind imageKind(const std::string& file);
  // The file's image object (an HPDF_Image); nullptr when it
  // cannot be loaded (the failure is kept).
  void* loadImage(ImageKind kind, const std::string& file);

  std::unique_ptr<Document> document_;
  std::optional<Failure> failure_;
};

}  // namespace gm::native
