/*
 * Writes two printed lists, of organisational units and of operation kinds, from the current work
 * area. The functions are called by name in the course of a report: the width one stores WYDD, the
 * header one writes the title and column headings, and the row one writes the record in hand.
 * Lines are built by column position, so a heading and its rows have to be changed together. The
 * two end hooks drop WYDD and set the order of the operation kinds again.
 */
#include "warehouse/admin/code_table_reports.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <utility>

#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "platform/xbase/functions.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/admin/warehouse_register.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/session_values.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using xbase::Args;
using xbase::Value;

constexpr int kOperationKindsWidth = 78;
constexpr int kCodeColumn = 5, kUsersColumn = 30;

// A line holding each text from its column on (a later text overwrites).
std::string placed(std::initializer_list<std::pair<int, std::string>> texts) {
  std::string line;
  for (const auto& [col, text] : texts) {
    const std::size_t at = static_cast<std::size_t>(col);
    // The line is widened with blanks before the text goes in, so {0, "AB"}, {4, "C"} gives "AB
    // C". A text that reaches into the next column is overwritten from there.
    if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
    line.replace(at, text.size(), text);
  }
  return line;
}

table::Table* current() { return cards::workAreas().currentTable(); }

int reportWidth() { return cards::intValue("WYDD", kOperationKindsWidth); }

// The warehouses: code (without the kind letter), name and user list.
int nameWidth() { return current() ? fieldWidth(*current(), "NAZWA") : 40; }

std::string warehouseLine(const std::string& code, const std::string& name, const std::string& users) {
  // With a name field of 40 the texts start at columns 0, 6 and 47. Heading and rows both come
  // through here, so they shift together when the field is wider.
  return placed({{0, code}, {kCodeColumn + 1, name}, {kCodeColumn + 2 + nameWidth(), users}});
}

Value warehouseWidth(Args&) {
  const int k = current() ? fieldWidth(*current(), "KOD") : 4;
  // With KOD of 4 and NAZWA of 40 this is 4 + 2 + 40 + 31 = 77; narrow fields still give at least
  // 60.
  cards::setValue("WYDD", Value(std::max(60, std::max(3, k) + 2 + nameWidth() + 31)));
  return Value();
}

Value warehouseHeader(Args&) {
  output::writeStandardHeader(reportWidth(), {"Jednostki organizacyjne", " ", ""});
  output::writeLines({warehouseLine("Kod", "Nazwa", polish("Użytkownicy")),
                      warehouseLine(std::string(kCodeColumn, '='), std::string(40, '='), std::string(kUsersColumn, '='))});
  return Value();
}

Value warehouseRow(Args&) {
  table::Table* t = current();
  // Nothing is written past the end of the table or when checkPage gives false for the one line
  // needed.
  if (t == nullptr || t->eof() || !output::checkPage(1)) return Value();
  output::writeLines({warehouseLine(shownCode(*t), cards::fieldText(*t, "NAZWA"),
                                    cards::fieldText(*t, "UZYT"))});
  return Value();
}

Value operationKindWidth(Args&) {
  cards::setValue("WYDD", Value(kOperationKindsWidth));
  return Value();
}

Value operationKindHeader(Args&) {
  // The title follows the order in force when the header is written, so the order must be set
  // before printing starts.
  const bool byOperation = current() != nullptr && current()->order() == 1;
  output::writeStandardHeader(kOperationKindsWidth,
                              {polish("Kody rodzajów operacji"), byOperation ? "wg rodzaju operacji" : "wg rodzaju dokumentu", ""});
  output::writeLines({placed({{0, "Rodzaj"}, {7, "Operacja"}, {16, "Konto przec."}, {32, "Konto 4-ki"}, {46, "Opis"},
                              {70, polish("Domyślny")}}),
                      "dokum.", std::string(kOperationKindsWidth, '=')});
  return Value();
}

Value operationKindRow(Args&) {
  table::Table* t = current();
  if (t == nullptr || t->eof() || !output::checkPage(1)) return Value();
  const auto text = [t](const char* field) { return cards::fieldText(*t, field); };
  output::writeLines({placed({{2, text("RODZDOK")}, {4, text("PRZYROZ")}, {7, text("RODZOP")}, {16, text("KONTOPRZEC")},
                              {32, text("KONTO4")}, {46, text("UWAGI")}, {77, text("WSK")}})});
  return Value();
}

}  // namespace

void registerCodeTableReportFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  const auto nothing = [](Args&) { return Value(); };
  table.add("WGLOKD", warehouseWidth, Reach::Program);
  table.add("WNAGKD", warehouseHeader, Reach::Program);
  table.add("WLINKD", warehouseRow, Reach::Program);
  table.add("ENAGKD", nothing, Reach::Program);
  table.add("ELINKD", nothing, Reach::Program);
  table.add("WGLOOP", operationKindWidth, Reach::Program);
  table.add("WNAGOP", operationKindHeader, Reach::Program);
  table.add("WLINOP", operationKindRow, Reach::Program);
  table.add("KONWYDR_A", [](Args&) {
    if (xbase::context().memvars.exists("WYDD")) xbase::context().memvars.release("WYDD");
    return Value();
  }, Reach::Program);
  table.add("ENDWYDR_A", [](Args&) {
    // The hook is not tied to one list, so the order is changed only when NT begins with OP.
    if (cards::textValue("NT").starts_with("OP"))
      if (table::Table* t = current()) t->setOrder(2);
    return Value();
  }, Reach::Program);
}

}  // namespace gm::admin
