/*
 * Draws text, lines and images on the pages of a PDF held in memory by libharu and hands the
 * document out as bytes. Fonts must be loaded before text is shown and a page added before
 * anything is drawn; drawing goes to the page added last. Errors do not stop the work: libharu's
 * handler records them, check() clears them and keeps the first, and the caller collects that one
 * with takeFailure().
 */
#include "platform/native/pdf_canvas.h"

#include <hpdf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/native/bmp_image.h"
#include "platform/native/os_error.h"
#include "platform/native/posix_file.h"

namespace gm::native {

// Owns the libharu document; the page, fonts and images are handles inside it and end with
// HPDF_Free, so none may be used after this is gone.
struct PdfCanvas::Document {
  HPDF_Doc doc = nullptr;
  HPDF_Page page = nullptr;
  std::array<HPDF_Font, 3> fonts{};
  HPDF_STATUS pendingError = HPDF_OK;  // set by libharu's error handler
  // By file name, so a picture drawn repeatedly is loaded once; a null entry marks a load that
  // failed.
  std::map<std::string, HPDF_Image> images;

  ~Document() {
    if (doc) HPDF_Free(doc);
  }
  HPDF_Font font(Font which) const { return fonts[static_cast<std::size_t>(which)]; }
};

namespace {

void recordError(HPDF_STATUS error, HPDF_STATUS, void* pending) { *static_cast<HPDF_STATUS*>(pending) = error; }

HPDF_PageSizes pageSize(PaperSize paper) {
  switch (paper) {
    case PaperSize::Letter: return HPDF_PAGE_SIZE_LETTER;
    case PaperSize::Legal: return HPDF_PAGE_SIZE_LEGAL;
    case PaperSize::A3: return HPDF_PAGE_SIZE_A3;
    case PaperSize::A5: return HPDF_PAGE_SIZE_A5;
    case PaperSize::A4: break;
  }
  return HPDF_PAGE_SIZE_A4;
}

HPDF_REAL real(double value) { return static_cast<HPDF_REAL>(value); }

}  // namespace

// Goes by the extension alone, in upper or lower case: "logo.Jpeg" is a JPEG whatever its
// contents.
PdfCanvas::ImageKind PdfCanvas::imageKind(const std::string& file) {
  std::string extension = std::filesystem::path(file).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  if (extension == ".PNG") return ImageKind::Png;
  if (extension == ".JPG" || extension == ".JPEG") return ImageKind::Jpeg;
  if (extension == ".BMP") return ImageKind::Bmp;
  return ImageKind::None;
}

std::unique_ptr<PdfCanvas> PdfCanvas::create() {
  auto document = std::make_unique<Document>();
  // libharu keeps the address of pendingError, so the Document must stay where it is; moving the
  // unique_ptr does not move it.
  document->doc = HPDF_New(&recordError, &document->pendingError);
  if (!document->doc) return nullptr;
  HPDF_SetCompressionMode(document->doc, HPDF_COMP_ALL);
  return std::unique_ptr<PdfCanvas>(new PdfCanvas(std::move(document)));
}

PdfCanvas::PdfCanvas(std::unique_ptr<Document> document) : document_(std::move(document)) {}

PdfCanvas::~PdfCanvas() = default;

void PdfCanvas::check(unsigned long status, const char* operation) {
  // Calls that return a handle have no status; their callers pass HPDF_OK and the error is found
  // in pendingError.
  const HPDF_STATUS code = status != HPDF_OK ? status : document_->pendingError;
  if (code == HPDF_OK) return;
  // libharu refuses every later call until its error is reset.
  HPDF_ResetError(document_->doc);
  document_->pendingError = HPDF_OK;
  // The first failure stays until takeFailure() empties the slot; later ones are cleared but not
  // kept.
  if (!failure_) failure_ = Failure{code, operation};
}

std::optional<PdfCanvas::Failure> PdfCanvas::takeFailure() { return std::exchange(failure_, std::nullopt); }

bool PdfCanvas::loadFonts(const std::array<std::string, 3>& names, bool trueType) {
  HPDF_Doc doc = document_->doc;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // TrueType names are font files, embedded in the document; otherwise they are passed on as
    // font names for libharu to look up.
    const char* fontName = trueType ? HPDF_LoadTTFontFromFile(doc, names[i].c_str(), HPDF_TRUE) : names[i].c_str();
    document_->fonts[i] = fontName ? HPDF_GetFont(doc, fontName, "CP1250") : nullptr;
  }
  // A font that did not load is told by the result alone; its error is cleared here so that the
  // next check() does not report it.
  HPDF_ResetError(doc);
  document_->pendingError = HPDF_OK;
  return std::all_of(document_->fonts.begin(), document_->fonts.end(), [](HPDF_Font f) { return f != nullptr; });
}

void PdfCanvas::addPage(PaperSize paper, bool landscape) {
  document_->page = HPDF_AddPage(document_->doc);
  check(HPDF_OK, "HPDF_AddPage");
  check(HPDF_Page_SetSize(document_->page, pageSize(paper), landscape ? HPDF_PAGE_LANDSCAPE : HPDF_PAGE_PORTRAIT),
        "HPDF_Page_SetSize");
}

double PdfCanvas::pageWidth() const { return HPDF_Page_GetWidth(document_->page); }

double PdfCanvas::pageHeight() const { return HPDF_Page_GetHeight(document_->page); }

double PdfCanvas::textWidth(Font font, std::string_view windows1250, double size) const {
  const HPDF_TextWidth width = HPDF_Font_TextWidth(
      document_->font(font), reinterpret_cast<const HPDF_BYTE*>(windows1250.data()), static_cast<HPDF_UINT>(windows1250.size()));
  // Font widths are in thousandths of the type size: 2500 units at 12 points are 30 points.
  return width.width * size / 1000;
}

void PdfCanvas::showText(const TextRun& run, std::string_view windows1250) {
  std::string text(windows1250);
  std::erase(text, '\0');  // libharu takes a C string
  HPDF_Page page = document_->page;
  check(HPDF_Page_BeginText(page), "HPDF_Page_BeginText");
  check(HPDF_Page_SetFontAndSize(page, document_->font(run.font), real(run.size)), "HPDF_Page_SetFontAndSize");
  check(HPDF_Page_SetRGBFill(page, real(run.colour.red), real(run.colour.green), real(run.colour.blue)),
        "HPDF_Page_SetRGBFill");
  check(HPDF_Page_SetTextRise(page, real(run.rise)), "HPDF_Page_SetTextRise");
  // The scale stretches the glyphs sideways only: 0.5 gives half the width at the same height. x
  // and y place the start of the run, and the rise set above shifts it from there.
  check(HPDF_Page_SetTextMatrix(page, real(run.scale), 0, 0, 1, real(run.x), real(run.y)), "HPDF_Page_SetTextMatrix");
  check(HPDF_Page_ShowText(page, text.c_str()), "HPDF_Page_ShowText");
  check(HPDF_Page_EndText(page), "HPDF_Page_EndText");
}

void PdfCanvas::strokeLines(const std::vector<Line>& lines, double width, const Rgb& colour) {
  HPDF_Page page = document_->page;
  check(HPDF_Page_SetLineWidth(page, real(width)), "HPDF_Page_SetLineWidth");
  check(HPDF_Page_SetRGBStroke(page, real(colour.red), real(colour.green), real(colour.blue)), "HPDF_Page_SetRGBStroke");
  // These calls only build the path; an error in them is picked up by the check after the stroke,
  // which draws all the lines at once.
  for (const Line& line : lines) {
    HPDF_Page_MoveTo(page, real(line.x1), real(line.y1));
    HPDF_Page_LineTo(page, real(line.x2), real(line.y2));
  }
  check(HPDF_Page_Stroke(page), "HPDF_Page_Stroke");
}

void PdfCanvas::drawImage(const std::string& file, double x, double y, double width, double height) {
  const ImageKind kind = imageKind(file);
  if (kind == ImageKind::None || !std::filesystem::exists(file)) return;
  // The entry goes in before loading, so a file that fails to load is not tried again on later
  // draws.
  auto [held, added] = document_->images.try_emplace(file, nullptr);
  if (added) held->second = static_cast<HPDF_Image>(loadImage(kind, file));
  if (!held->second) return;
  check(HPDF_Page_DrawImage(document_->page, held->second, real(x), real(y), real(width), real(height)),
        "HPDF_Page_DrawImage");
}

void* PdfCanvas::loadImage(ImageKind kind, const std::string& file) {
  HPDF_Doc doc = document_->doc;
  switch (kind) {
    case ImageKind::Png: {
      HPDF_Image image = HPDF_LoadPngImageFromFile(doc, file.c_str());
      check(HPDF_OK, "HPDF_LoadPngImageFromFile");
      return image;
    }
    case ImageKind::Jpeg: {
      HPDF_Image image = HPDF_LoadJpegImageFromFile(doc, file.c_str());
      check(HPDF_OK, "HPDF_LoadJpegImageFromFile");
      return image;
    }
    case ImageKind::Bmp: {
      // libharu reads no BMP: its pixels go in decoded.
      std::string bytes;
      const int read = readWholeFile(file, bytes);
      const std::optional<RgbImage> picture = read == kOsOk ? decodeBmp(bytes) : std::nullopt;
      if (!picture) {
        // No libharu call has failed here, so a code is passed by hand: an unreadable file and an
        // undecodable picture stay distinct.
        check(read == kOsOk ? HPDF_INVALID_IMAGE : HPDF_FILE_IO_ERROR, "BMP");
        return nullptr;
      }
      HPDF_Image image = HPDF_LoadRawImageFromMem(doc, picture->pixels.data(), static_cast<HPDF_UINT>(picture->width),
                                                  static_cast<HPDF_UINT>(picture->height), HPDF_CS_DEVICE_RGB, 8);
      check(HPDF_OK, "HPDF_LoadRawImageFromMem");
      return image;
    }
    case ImageKind::None: break;
  }
  return nullptr;
}

std::string PdfCanvas::documentBytes() {
  check(HPDF_SaveToStream(document_->doc), "HPDF_SaveToStream");
  // Goes into the read as the room in the buffer and comes back as the bytes read, to which the
  // string is then cut.
  HPDF_UINT32 size = HPDF_GetStreamSize(document_->doc);
  std::string bytes(size, '\0');
  HPDF_ReadFromStream(document_->doc, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
  bytes.resize(size);
  // The end of the stream counts as an error to libharu.
  HPDF_ResetError(document_->doc);
  document_->pendingError = HPDF_OK;
  return bytes;
}

}  // namespace gm::native
