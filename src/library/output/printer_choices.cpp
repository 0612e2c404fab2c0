/*
 * Supplies the fixed lists of paper sizes, character sets, qualities and fonts that a printer's
 * settings are chosen from, and finds the name belonging to a code. Each list is built on the
 * first call and lives until the program ends, so the returned references stay valid. A code has
 * meaning only within its own list, so nameOfCode must be given the list the code was chosen from.
 */
#include "library/output/printer_choices.h"

#include <algorithm>

namespace gm::output {

// Names and codes follow the Windows paper constants. The codes jump from 47 to 50, so a code
// cannot serve as an index: LETTER_EXTRA has code 50 but stands at index 47.
const std::vector<NamedCode>& paperSizes() {
  static const std::vector<NamedCode> sizes{
      {"LETTER", 1},        {"LETTERSMALL", 2},       {"TABLOID", 3},
      {"LEDGER", 4},        {"LEGAL", 5},             {"STATEMENT", 6},
      {"EXECUTIVE", 7},     {"A3", 8},                {"A4", 9},
      {"A4SMALL", 10},      {"A5", 11},               {"B4", 12},
      {"B5", 13},           {"FOLIO", 14},            {"QUARTO", 15},
      {"10X14", 16},        {"11X17", 17},            {"NOTE", 18},
      {"ENV_9", 19},        {"ENV_10", 20},           {"ENV_11", 21},
      {"ENV_12", 22},       {"ENV_14", 23},           {"CSHEET", 24},
      {"DSHEET", 25},       {"ESHEET", 26},           {"ENV_DL", 27},
      {"ENV_C5", 28},       {"ENV_C3", 29},           {"ENV_C4", 30},
      {"ENV_C6", 31},       {"ENV_C65", 32},          {"ENV_B4", 33},
      {"ENV_B5", 34},       {"ENV_B6", 35},           {"ENV_ITALY", 36},
      {"ENV_MONARCH", 37},  {"ENV_PERSONAL", 38},     {"FANFOLD_US", 39},
      {"FANFOLD_STD_GERMAN", 40}, {"FANFOLD_LGL_GERMAN", 41}, {"ISO_B4", 42},
      {"JAPANESE_POSTCARD", 43},  {"9X11", 44},       {"10X11", 45},
      {"15X11", 46},        {"ENV_INVITE", 47},       {"LETTER_EXTRA", 50},
      {"LEGAL_EXTRA", 51},  {"TABLOID_EXTRA", 52},    {"A4_EXTRA", 53},
      {"LETTER_TRANSVERSE", 54}, {"A4_TRANSVERSE", 55}, {"LETTER_EXTRA_TRANSVERSE", 56},
      {"A_PLUS", 57},       {"B_PLUS", 58},           {"LETTER_PLUS", 59},
      {"A4_PLUS", 60},      {"A5_TRANSVERSE", 61},    {"B5_TRANSVERSE", 62},
      {"A3_EXTRA", 63},     {"A5_EXTRA", 64},         {"B5_EXTRA", 65},
      {"A2", 66},           {"A3_TRANSVERSE", 67},    {"A3_EXTRA_TRANS", 68}};
  return sizes;
}

// Code 129 appears twice, under an older and a newer spelling. Looking it up gives "HANGEUL", the
// first entry, so a choice of "HANGUL" comes back under the other name.
const std::vector<NamedCode>& pagePrinterCharsets() {
  static const std::vector<NamedCode> charsets{
      {"ANSI", 0},       {"DEFAULT", 1},     {"SYMBOL", 2},       {"MAC", 77},     {"SHIFTJIS", 128},
      {"HANGEUL", 129},  {"HANGUL", 129},    {"JOHAB", 130},      {"GB2312", 134}, {"CHINESEBIG5", 136},
      {"GREEK", 161},    {"TURKISH", 162},   {"VIETNAMESE", 163}, {"HEBREW", 177}, {"ARABIC", 178},
      {"BALTIC", 186},   {"RUSSIAN", 204},   {"THAI", 222},       {"EASTEUROPE", 238}, {"OEM", 255}};
  return charsets;
}

// Some codes also occur in the page printers' list with another name: 255 is "OEM" there and 2 is
// "SYMBOL". Codes 256 and 257 do not fit in one byte, so a narrower type would lose them. The
// trailing spaces belong to the names and come back from a lookup.
const std::vector<NamedCode>& textPrinterCharsets() {
  static const std::vector<NamedCode> charsets{{"EASTEUROPE_CHARSET ", 238},
                                               {"CP 852       ", 255},
                                               {"MAZOVIA      ", 256},
                                               {"BACKSPACE    ", 257},
                                               {"HTML", 2}};
  return charsets;
}

const std::vector<NamedCode>& printQualities() {
  static const std::vector<NamedCode> qualities{
      {"Szybki (300)", 300}, {"Normalny (600)", 600}, {"Lepszy (720)", 720}, {"Najlepszy (1200)", 1200}};
  return qualities;
}

// These four are also the first four of the PDF list, in the same order, so an index from 0 to 3
// means the same font in both.
const std::vector<std::string>& pagePrinterFonts() {
  static const std::vector<std::string> fonts{"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"};
  return fonts;
}

// The spelling must stay exact, since these are the names the PDF format gives its standard fonts.
const std::vector<std::string>& pdfStandardFonts() {
  static const std::vector<std::string> fonts{
      "Courier",     "Courier-Bold",     "Courier-Oblique",  "Courier-BoldOblique", "Helvetica",
      "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Times-Roman", "Times-Bold",
      "Times-Italic", "Times-BoldItalic", "Symbol",           "ZapfDingbats"};
  return fonts;
}

// The first match wins and an unlisted code gives an empty string: with the qualities, 600 gives
// "Normalny (600)" and 400 gives nothing.
std::string nameOfCode(const std::vector<NamedCode>& list, int code) {
  const auto found = std::find_if(list.begin(), list.end(), [code](const NamedCode& entry) { return entry.code == code; });
  return found == list.end() ? std::string() : std::string(found->name);
}

}  // namespace gm::output
