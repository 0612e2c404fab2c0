/*
 * Recognises a virtual printer by name, asks for its output file and converts PL852 report text
 * for a web page. The conversion gathers ordinary characters into runs and recodes each run at
 * once, while markup and frame characters are written as references between the runs.
 */
#include "library/output/virtual_printer.h"

#include <algorithm>
#include <filesystem>

#include "library/output/output_dialogs.h"
#include "platform/codepage/unicode.h"

namespace gm::output {
namespace {

// The frame pieces a web page gets as character references: single and
// double corners and lines.
constexpr char32_t kReferenced[] = {0x250C, 0x2500, 0x2510, 0x2502, 0x2518, 0x2514,
                                    0x2554, 0x2550, 0x2557, 0x2551, 0x255D, 0x255A};

// Report text is text on the page, never markup.
std::string_view htmlEntity(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return {};
  }
}

}  // namespace

bool isVirtualPrinter(std::string_view printerName) { return printerName.starts_with("Drukarka wirtualna"); }

std::string askVirtualPrinterFile() {
  const std::string name = askWritableFile(pl("Wybór pliku"), "", "HTML");
  // Writing an empty text makes the file now, so one that cannot be made is known before printing
  // starts.
  if (name.empty() || !saveFile(name, "")) return {};
  // An absolute path still names the same file after the current directory changes.
  return std::filesystem::absolute(name).string();
}

std::string htmlConverted(std::string_view pl852) {
  std::string html;
  std::string letters;
  const auto flushLetters = [&] {
    html += codepage::recode(letters, codepage::CodePage::Pl852, codepage::CodePage::Windows1250);
    letters.clear();
  };
  for (const char c : pl852) {
    if (c == '\0') continue;
    if (const std::string_view entity = htmlEntity(c); !entity.empty()) {
      // The waiting letters must go out first, or the entity would land ahead of text that
      // precedes it.
      flushLetters();
      html += entity;
      continue;
    }
    // The cast keeps bytes above 127 from turning negative where char is signed.
    const char32_t unicode = codepage::toUnicode(codepage::CodePage::Pl852, static_cast<unsigned char>(c));
    if (std::find(std::begin(kReferenced), std::end(kReferenced), unicode) == std::end(kReferenced)) {
      letters += c;
      continue;
    }
    flushLetters();
    // The code point is written in decimal: U+2500 becomes 9472.
    html += "&#" + std::to_string(static_cast<unsigned>(unicode)) + ";";
  }
  // Text after the last reference is still waiting here.
  flushLetters();
  return html;
}

}  // namespace gm::output
