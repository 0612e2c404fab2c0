/*
 * Supplies the page headings, lines and index ranges for the printed and previewed listings of
 * barcodes, substitutes, PKWiU and CN codes, registered under names that end in the table's suffix
 * or refer to it. The report walks the records and calls a line function for the current one; the
 * functions read the current work area and do not move it. Range functions come earlier, setting a
 * filter on that table. Column widths come from the same helpers in a heading and its lines, so a
 * change to one has to be matched in the other.
 */
#include "warehouse/admin/dictionary_listings.h"

#include <algorithm>
#include <string>

#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/output/report_state.h"
#include "library/output/screen_preview.h"
#include "library/screen/dialog_form.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/admin/tax_codes.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using cards::fieldText;
using cards::textValue;
using xbase::Args;
using xbase::Value;

// The report's table: the current work area's.
table::Table* current() {
  // The end of the table counts as having no table, so the line functions need a single null check
  // before reading fields.
  table::Table* t = cards::workAreas().currentTable();
  return t != nullptr && !t->eof() ? t : nullptr;
}

// The fallback applies when the table is not open or lacks the field, so a heading can still be
// laid out.
int fieldWidth(const char* alias, const char* field, int fallback) {
  table::Table* t = cards::tableOfAlias(alias);
  const int index = t != nullptr ? t->layout().find(field) : -1;
  return index >= 0 ? t->layout().field(index).width : fallback;
}

int indexWidth() { return cards::intValue("DL_S", 20); }

// A printed line of the listing, on a new page when this one is full.
Value printed(const std::string& line) {
  // The line is written when checkPage agrees to one more row; otherwise it is dropped without a
  // message.
  if (output::checkPage(1)) output::writeLines({line});
  return Value();
}

// The heading of the preview, as the listing functions return.
Value screenHeading(const std::string& text) {
  writePreviewHeading(text);
  return Value();
}

// "Zakres wydruku": a range of indexes into the two variables; the current
// table filtered by the constant condition over them that the given bounds
// call for, and its first record. Esc leaves it unfiltered.
void askIndexRange(const char* fromLabel, const char* toLabel, const char* from, const char* to,
                   const char* (*condition)(bool lower, bool upper)) {
  console::Console* console = console::currentConsole();
  table::Table* t = cards::workAreas().currentTable();
  if (console == nullptr || t == nullptr) return;
  xbase::MemvarStore& vars = xbase::context().memvars;
  // Blank texts as long as an index give the form entries of the full width.
  Value lower(std::string(static_cast<std::size_t>(indexWidth()), ' ')), upper = lower;
  const std::string picture = textValue("MKCPICIND");
  screen::DialogForm form;
  form.text(lower, 0, fromLabel, picture.c_str());
  form.text(upper, 1, toLabel, picture.c_str());
  const bool given = form.read(*console, "", polish("Zakres wydruku"));
  // The register declared the two (its own, for the listing's life).
  vars.assign(from, lower);
  vars.assign(to, upper);
  // The two variables are assigned before this test, so they hold what the form left even after
  // Esc; the filter and the position stay as they were.
  if (!given) return;
  // A bound left blank is open. The filter names the variables instead of holding their values, so
  // they must exist for as long as the filter is in use.
  t->setFilter(condition(!trimmed(lower.str()).empty(), !trimmed(upper.str()).empty()));
  t->first();
}

// The bounds are trimmed inside the expression because the form returns them padded to the index
// width. With just an upper bound the text is "sww<=alltrim(sww_do)"; with neither it is empty.
const char* barcodeRange(bool lower, bool upper) {
  if (lower && upper) return "sww>=alltrim(sww_od).AND.sww<=alltrim(sww_do)";
  if (upper) return "sww<=alltrim(sww_do)";
  return lower ? "sww>=alltrim(sww_od)" : "";
}

// The same four cases as for the barcodes, but here the expression compares the variables as they
// were entered, with their padding.
const char* substituteRange(bool lower, bool upper) {
  if (lower && upper) return "a_sww1<=sww.and.sww<=a_sww2";
  if (upper) return "sww<=a_sww2";
  return lower ? "a_sww1<=sww" : "";
}

// Barcodes: index, barcode, the product's stock, unit and names.
int barcodeWidth() { return fieldWidth("KKRES", "KODPASKOWY", 50); }
// The picture's length is the column's width: a picture such as "99999.99" would give 8.
int quantityWidth() { return static_cast<int>(textValue("MEMIL1").size()); }

Value barcodeHeader(Args&) {
  const int q = quantityWidth();
  // The 140 stands for the parts of fixed size: 50 for the barcode at its fallback width, 6 for
  // the unit, 80 for the name and 4 single spaces between the five columns.
  output::writeStandardHeader(140 + indexWidth() + q, {polish("KODY KRESKOWE"), "", ""});
  const std::string heading = padded("Indeks", static_cast<std::size_t>(indexWidth())) + " " +
                              padded("Kod kreskowy", static_cast<std::size_t>(barcodeWidth())) + " " +
                              padded("Stan aktualny", static_cast<std::size_t>(q)) + " " + padded("JM", 6) + " " + "Nazwa";
  const std::string line = std::string(static_cast<std::size_t>(indexWidth()), '-') + " " +
                           std::string(static_cast<std::size_t>(barcodeWidth()), '-') + " " +
                           std::string(static_cast<std::size_t>(q), '-') + " " + std::string(6, '-') + " " +
                           std::string(80, '-');
  output::writeLines({heading, line});
  return Value();
}

Value barcodeLine(Args&) {
  table::Table* t = current();
  if (t == nullptr) return Value();
  const std::string index = fieldText(*t, "SWW");
  std::string stock, unit, name;
  // The barcode table holds just the index, so stock, unit and names are fetched from the product
  // cards. When the store is not valid or the product is not found, the line still prints with
  // those columns blank.
  cards::CardStore store(false);
  if (const auto product = store.valid() ? store.findProduct(trimmed(index)) : std::nullopt) {
    stock = xbase::transform(Value(product->record.stock), textValue("MEMIL1")).value_or("");
    unit = product->record.unitOfMeasure;
    name = trimmed(trimmed(product->record.name) + " " + trimmed(product->record.secondName));
  }
  return printed(padded(index, static_cast<std::size_t>(indexWidth())) + " " + fieldText(*t, "KODPASKOWY") + " " +
                 padded(stock, static_cast<std::size_t>(quantityWidth())) + " " + padded(unit, 6) + " " + name);
}

// PKWiU: code, description and the rate of its VAT code.
Value pkwiuHeader(Args&) {
  const int code = fieldWidth("SWWKU", "SWW_KU", 14), description = fieldWidth("SWWKU", "OPIS", 40);
  // With the fallback widths this is 14 + 40 + 8 = 62, two more than the 60 columns taken by the
  // code, the description and the six-character rate.
  output::writeStandardHeader(code + description + 8, {"Tabela PKWiU", "", ""});
  output::writeLines({padded("PKWiU", static_cast<std::size_t>(code)) + padded(" Opis", 40) + "%VAT",
                      std::string(static_cast<std::size_t>(code), '-') +
                          std::string(static_cast<std::size_t>(description), '-') + "------"});
  return Value();
}

Value pkwiuLine(Args&) {
  table::Table* t = current();
  if (t == nullptr) return Value();
  // A VAT code without a rate prints as zero, the same as a true zero rate.
  const double rate = taxCodeRate('V', fieldText(*t, "K_VAT")).value_or(0);
  return printed(fieldText(*t, "SWW_KU") + padded(fieldText(*t, "OPIS"), 40) +
                 xbase::transform(Value(rate), "@E 9999.9").value_or(""));
}

// CN codes: the description wrapped at 69 characters under its first line.
constexpr std::size_t kCnDescription = 69;

Value cnHeader(Args&) {
  output::writeStandardHeader(80, {polish("TABELA KODÓW TOWARU"), "UNII EUROPEJSKIEJ", ""});
  output::writeLines({padded("Kod CN", 8) + padded(" Opis", 68) + "Masa", std::string(80, '-')});
  return Value();
}

Value cnLine(Args&) {
  table::Table* t = current();
  if (t == nullptr) return Value();
  // Trailing blanks are removed so that they do not produce empty continuation lines.
  const std::string description = catalogue::rightTrimmed(fieldText(*t, "OPIS"));
  const bool mass = t->field(t->layout().find("MASA")).logicalOr(false);
  // The line adds up to the 80 columns of the heading: 8 for the code, a space, 69 of description,
  // a space and the letter T or N.
  printed(padded(fieldText(*t, "KODCN"), 8) + " " + padded(description.substr(0, std::min(description.size(), kCnDescription)), kCnDescription) +
          " " + (mass ? "T" : "N"));
  // Starts at the second piece, as the first stands beside the code. A description of 150
  // characters prints as 69, 69 and 12, the later two indented by 9, the code's 8 and the space
  // after it. Each piece goes through the page check, so a long description can continue on a new
  // page.
  for (std::size_t at = kCnDescription; at < description.size(); at += kCnDescription)
    printed(std::string(9, ' ') + description.substr(at, kCnDescription));
  return Value();
}

}  // namespace

// The text is both padded and cut to the space between the frame's sides: padding wipes what an
// earlier row left there, and the cut protects the right border.
void writePreviewRow(int row, const std::string& text) {
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, 1, padded(text, console::Screen::kCols - 2).substr(0, console::Screen::kCols - 2),
                            console->colors().standard);
}

void writePreviewHeading(const std::string& text) {
  output::switchOffPreviewEntry(output::PreviewEntry::Group);
  if (console::Console* console = console::currentConsole())
    console->screen().box(console::Rect{3, 0, 23, console::Screen::kCols - 1}, console::kSingleFrame,
                          console->colors().standard);
  // The heading goes one row above the first preview row: with APOCZ at its default of 5 that is
  // row 4, just under the frame's top at row 3. It is written after the box so that drawing the
  // frame cannot cover it.
  writePreviewRow(output::ReportVariables::number("APOCZ", 5) - 1, text);
}

void registerDictionaryListingFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  // Answers report calls that need no work here; it is registered below as the WGLO function of
  // the four suffixes.
  const auto nothing = [](Args&) { return Value(); };
  table.add("STAWKKRES", [](Args&) {
    askIndexRange("Indeks od:", "       do:", "SWW_OD", "SWW_DO", barcodeRange);
    return Value();
  }, Reach::Program);
  table.add("SWSUBI", [](Args&) {
    askIndexRange("Ideks od: ", "      do: ", "A_SWW1", "A_SWW2", substituteRange);
    return Value();
  }, Reach::Program);
  table.add("WNAGKKRES", barcodeHeader, Reach::Program);
  table.add("WLINKKRES", barcodeLine, Reach::Program);
  table.add("ENAGKKRES", [](Args&) {
    return screenHeading(padded("Indeks", static_cast<std::size_t>(indexWidth() + 1)) + "Kod kreskowy");
  }, Reach::Program);
  // The first argument is the screen row to paint; a non-numeric one counts as row 0. At the end
  // of the table nothing is written.
  table.add("ELINKKRES", [](Args& a) {
    if (table::Table* t = current())
      writePreviewRow(static_cast<int>(a[0].numOr(0)), fieldText(*t, "SWW") + " " + fieldText(*t, "KODPASKOWY"));
    return Value();
  }, Reach::Program);
  table.add("WNAGSWWKU", pkwiuHeader, Reach::Program);
  table.add("WLINSWWKU", pkwiuLine, Reach::Program);
  table.add("WNAGKODYUE", cnHeader, Reach::Program);
  table.add("WLINKODYUE", cnLine, Reach::Program);
  for (const char* suffix : {"KKRES", "SUBI", "SWWKU", "KODYUE"}) table.add(std::string("WGLO") + suffix, nothing, Reach::Program);
}

}  // namespace gm::admin
