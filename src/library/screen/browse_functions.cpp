#include "library/screen/browse_functions.h"

#include "library/screen/array_list.h"
#include "library/screen/kit_support.h"
#include "library/screen/table_list.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/expression.h"
#include "platform/xbase/functions.h"

namespace gm::screen {

namespace {

using xbase::Args;
using xbase::Reach;
using xbase::Value;

// The window's frame when all four coordinates are numbers.
std::optional<console::Rect> givenRect(Args& a) {
  for (std::size_t i = 0; i < 4; ++i)
    if (!a[i].isNumber()) return std::nullopt;
  return console::Rect{static_cast<int>(a[0].num()), static_cast<int>(a[1].num()), static_cast<int>(a[2].num()),
                       static_cast<int>(a[3].num())};
}

Alignment alignmentOf(const Value& value) { return static_cast<Alignment>(static_cast<int>(value.numOr(0)) % 3); }

TableListOptions tableListOptions(Args& a) {
  TableListOptions options;
  options.rect = givenRect(a);
  options.columns = listColumns(a[4]);
  options.search = searchSpec(a[5]);
  options.titles = listTitles(a[6]);
  options.alignment = alignmentOf(a[7]);
  return options;
}

table::Table* currentTable() { return xbase::context().extension<table::WorkAreas>().currentTable(); }

Value browseTable(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = currentTable();
  if (console == nullptr || table == nullptr) return 0;
  TableListOptions options = tableListOptions(a);
  options.condition = a[9];
  return static_cast<double>(browseRecords(*console, *table, options));
}

Value chooseRecords(Args& a) {
  console::Console* console = console::currentConsole();
  table::Table* table = currentTable();
  if (console == nullptr || table == nullptr) return Value::makeArray();
  const OrderGuard order(*table);
  TableListOptions options = tableListOptions(a);
  options.noSearch = a[9].logicalOr(false);
  if (options.titles.footer.empty())
    for (const std::string_view line : {"Spacja zaznacz/ odwołaj", "+      zaznacz wszystko", "-      odwołaj wszystko",
                                        "Enter  zatwierdź  wybór", "Esc    przerwij   wybór"})
      options.titles.footer.push_back(codepage::pl852(line));
  xbase::ValueList marked;
  for (const std::uint32_t recno : markRecords(*console, *table, options)) marked.emplace_back(static_cast<double>(recno));
  return Value::makeArray(std::move(marked));
}

Value browseArrayRows(Args& a) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return 0;
  ArrayListOptions options;
  options.rect = givenRect(a);
  options.columns = listColumns(a[4]);
  options.search = searchSpec(a[5]);
  options.titles = listTitles(a[6]);
  options.alignment = alignmentOf(a[8]);
  options.keyHandlers = a[10];
  const ArrayListResult result = browseArray(*console, a[7], options);
  if (a[5].isArray()) {
    xbase::ValueList& spec = a[5].array();
    if (spec.size() < 5) spec.resize(5);
    spec[4] = result.position;
  }
  return result.chosen;
}

}  // namespace

void registerBrowseFunctions(xbase::FunctionTable& table) {
  table.add("ARVOBROWSE", browseTable, Reach::Program);
  table.add("MYLISTCHOOSE", chooseRecords, Reach::Program);
  table.add("ARVOABROWSE", browseArrayRows, Reach::Program);
  table.add("UST_WSP", [](Args& a) {
    int width = 0;
    bool cut = false;
    const console::Rect rect = centredListRect(listColumns(a[0]), static_cast<int>(a[1].numOr(1)),
                                               static_cast<int>(a[4].numOr(0)), width, cut, 1);
    if (a.size() > 2) a.ref(2) = width;
    if (a.size() > 3) a.ref(3) = cut;
    return Value::makeArray({rect.top - 1, rect.left - 1, rect.bottom + 1, rect.right + 1});
  }, Reach::Program);
  table.add("BROW_DLUGOSC", [](Args& a) {
    const std::string heading(a[0].strOr(""));
    Value value;
    if (a[1].isText()) {
      const xbase::CompileResult compiled = xbase::tryCompile(a[1].str());
      if (compiled.expression) value = compiled.expression->eval();
    }
    return Value(columnWidth(heading, value, std::string(a[2].strOr(""))));
  }, Reach::Program);
}

}  // namespace gm::screen
