// The printer record: the 29 fields that describe one configured printer -
// its target, raw driver, page size in characters, paper handling, fonts,
// character set, kind and margins. The printer list keeps one per printer,
// the output path holds the current printer's, and the per-report choice
// stores one as typed text.
//
// Stored form: an array of 29 values in field order (PRNCONFGET numbers the
// fields from 1). A stored record with fewer fields is completed from the
// values of a new record; a stored characters-per-inch of 0 or less (which
// would divide by zero in every width rule) reads as 10.
//
// Plain data; copy freely.
#pragma once

#include <array>
#include <string>

#include "platform/xbase/value.h"

namespace gm::output {

enum class PrinterKind {
  Page = 0,     // a printer drawing pages (graphic output)
  RawText = 1,  // a text printer fed bytes and escape sequences
  Pdf = 2,      // the PDF printer emulator
};

// Character sets of the record (field 14) other than the Windows charsets.
namespace charset {
inline constexpr int kEastEurope = 238;
inline constexpr int kCp852 = 255;
inline constexpr int kMazovia = 256;
inline constexpr int kBackspace = 257;
inline constexpr int kHtml = 2;
}  // namespace charset

inline constexpr const char* kPdfEmulatorName = "Emulator drukarki PDF";

struct PrinterRecord {
  static constexpr int kFields = 29;

  std::string target;                       // 1: printer, queue or print file
  std::string driver;                       // 2: raw driver name
  int pageLength = 66;                      // 3: lines
  int pageWidth = 80;                       // 4: characters of the basic mode
  bool autoFeed = true;                     // 5: no paper prompt
  bool ejectAtEnd = true;                   // 6
  bool codesEnabled = true;                 // 7
  std::array<xbase::Value, 3> unused{};     // 8, 9, 10
  std::string listName;                     // 11
  bool systemDefault = true;                // 12
  std::string fontName = "Courier New CE";  // 13
  int charset = charset::kEastEurope;       // 14
  int fontSize = 14;                        // 15
  int cpi = 10;                             // 16
  bool documentOpen = false;                // 17
  int paperForm = 9;                        // 18
  bool landscape = false;                   // 19
  int quality = 300;                        // 20
  std::string formFont = "Courier New";     // 21
  PrinterKind kind = PrinterKind::Page;     // 22
  std::array<double, 4> margins{};          // 23-26: left, right, top, bottom
  std::string pdfBoldFont = "Courier New CE";    // 27
  std::string pdfItalicFont = "Courier New CE";  // 28
  std::string pdfFolder;                         // 29

  // Field n (1..29); NIL beyond the record.
  xbase::Value field(int n) const;
  // Sets field n from a value of its type; false (nothing changed) for a
  // number outside 1..29 or a value of another type.
  bool setField(int n, const xbase::Value& value);

  xbase::Value toValue() const;
  // The record of a stored array (completed as described above); a value
  // that is not an array gives a new record.
  static PrinterRecord fromValue(const xbase::Value& value);

  // The printable width in inches: page width / characters per inch, cut
  // to one decimal.
  double printableInches() const;
};

}  // namespace gm::output
