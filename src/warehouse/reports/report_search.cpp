// The search key of the document reports' preview (WYDSZUK_O): a small
// form of the report's key fields ("Podaj klucz"), then the first row of
// the work table from the top whose fields begin with the typed values; an
// empty form goes to the top. A typed warehouse code is right-aligned to
// three characters; an index group is taken up to its first blank.
#include <memory>

#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/reports/report_layouts.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using xbase::Value;

// How typed text becomes a prefix: Text drops only trailing blanks, so leading ones must match
// too; Warehouse goes through cards::warehouseLimit; UpToBlank stops at the first blank.
enum class Typed { Text, Warehouse, UpToBlank };

struct SearchField {
  const char* prompt;  // UTF-8
  const char* field;
  int width;
  Typed typed = Typed::Text;
};

// The key fields for a report, in the order the form shows them. The field names must be columns
// of that report's work table, since search() looks them up by name. SWW fields take their width
// from DL_S, or 15 when it is not set. An unlisted report gives an empty list, and search() then
// leaves the current row alone.
std::vector<SearchField> searchOf(const std::string& report) {
  const int index = sessionNumber("DL_S", 15);
  if (report == "11" || report == "21") return {{"Podaj nr magazynu:", "MAGAZYN", 3, Typed::Warehouse}};
  if (report == "12" || report == "13" || report == "81")
    return {{"Nr magazynu:", "MAGAZYN", 3, Typed::Warehouse}, {"Rodzaj dokumentu:", "RODZDOK", 2}};
  if (report == "22" || report == "23")
    return {{"Magazyn:", "KONTOMAT", 3, Typed::Warehouse}, {"Indeks: ", "SWW", index}};
  if (report == "24" || report == "82")
    return {{"Magazyn:", "MAGAZYN", 3, Typed::Warehouse}, {"Indeks: ", "SWW", index}};
  if (report == "31") return {{"Podaj grupę indeksu:", "SWW", index, Typed::UpToBlank}};
  if (report == "32" || report == "33") return {{"Podaj indeks:", "SWW", index, Typed::UpToBlank}};
  if (report == "51" || report == "52" || report == "53" || report == "61" || report == "62" || report == "63")
    return {{"Podaj kontrahenta", "KONTRAHENT", 15}};
  return {};
}

// What a row's field must begin with; empty: any row.
std::string wanted(const SearchField& field, const std::string& typed) {
  // The trimmed copy decides whether anything was typed; the last two cases cut their prefix from
  // the untrimmed text.
  const std::string trimmed = text_rule::trimmed(typed);
  if (trimmed.empty()) return {};
  if (field.typed == Typed::Warehouse) return cards::warehouseLimit(trimmed);
  // "AB 12" gives "AB". Text without a blank is taken whole, and a leading blank gives an empty
  // prefix, which search() drops.
  if (field.typed == Typed::UpToBlank) return typed.substr(0, typed.find(' '));
  return typed.substr(0, typed.find_last_not_of(' ') + 1);
}

// The typed values, or none on Esc.
std::optional<std::vector<std::string>> readKey(console::Console& console, const std::vector<SearchField>& fields) {
  // Filled completely before the form binds to its elements, because a later growth of the vector
  // would move them. The typed text is read back from here.
  std::vector<Value> values;
  for (const SearchField& field : fields) values.emplace_back(std::string(static_cast<std::size_t>(field.width), ' '));
  // Two fields give a box from row 8 to row 11, with the prompts on rows 9 and 10.
  const int height = static_cast<int>(fields.size()) + 1;
  console::Overlay box(console, {8, 10, 8 + height, 70}, screen::roleAttr("C_K"),
                       {true, codepage::pl852("Podaj klucz")});
  // Owns the fields while form holds plain pointers to them, so it has to outlive readForm.
  std::vector<std::unique_ptr<screen::FormField>> owned;
  std::vector<screen::FormField*> form;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const int row = 9 + static_cast<int>(i);
    const std::string prompt = codepage::pl852(fields[i].prompt);
    owned.push_back(std::make_unique<screen::FormField>(std::make_unique<console::Get>(
        row, 12, console::bindTo(values[i]), fields[i].field, "")));
    owned.back()->prompt = prompt;
    form.push_back(owned.back().get());
  }
  if (screen::readForm(console, form).escaped) return std::nullopt;
  std::vector<std::string> typed;
  for (const Value& value : values) typed.emplace_back(value.strOr(""));
  return typed;
}

void search() {
  const std::vector<SearchField> fields = searchOf(sessionText("NZ"));
  console::Console* console = console::currentConsole();
  table::Table* table = xbase::context().extension<table::WorkAreas>().currentTable();
  if (fields.empty() || console == nullptr || table == nullptr) return;
  const std::optional<std::vector<std::string>> typed = readKey(*console, fields);
  if (!typed) return;
  std::vector<std::pair<int, std::string>> wants;
  // Column positions are looked up once, before the scan. A column the table lacks gives a
  // negative index, which matches no row, so the search ends at the top.
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (std::string w = wanted(fields[i], (*typed)[i]); !w.empty()) wants.emplace_back(table->layout().find(fields[i].field), w);
  // With no prefixes matches stays true on the first row, which is how an empty form goes to the
  // top.
  for (table->first(); !table->eof(); table->skip()) {
    bool matches = true;
    for (const auto& [index, prefix] : wants)
      matches = matches && index >= 0 && table->field(index).strOr("").starts_with(prefix);
    if (matches) return;
  }
  // The failed scan stands at the end of the table; going back gives the preview a row to show.
  table->first();
}

}  // namespace

void registerReportSearch(xbase::FunctionTable& table) {
  table.add("WYDSZUK_O", layoutHook<search>, xbase::Reach::Program);
}

}  // namespace gm::reports
