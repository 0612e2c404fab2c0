/*
 * Fills an emptied work table with the rows of one open source table whose price does not exceed a
 * limit. buildPriceLimitTable opens and empties the table, picks a kSources entry by the user's
 * choice and lets copyCheap transfer the fields by name. A choice outside 1 to 3, a source that is
 * not open or a missing price field leaves the table empty, yet the result is still true.
 */
#include "warehouse/module/price_limit_table.h"

#include <array>
#include <string>

#include "library/catalogue/catalogue.h"
#include "library/catalogue/dbf_open.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/field_pattern_builders.h"
#include "platform/codepage/unicode.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"

namespace gm::warehouse {

namespace {

using xbase::Value;

// Anything but a number gives the fallback; a fraction is cut off.
int numberOf(std::string_view name, int fallback) {
  const Value* value = xbase::context().memvars.find(name);
  return value != nullptr && value->isNumber() ? static_cast<int>(value->num()) : fallback;
}

// The names must match those in kSources, since copyCheap pairs fields by name.
std::vector<catalogue::FieldPattern> workFields() {
  using namespace catalogue;
  return {charField("MAGAZYN", numberOf("DL_MG", 3)), charField("SWW", numberOf("DL_S", 15)),
          numField("STANAKT", 13, numberOf("A_ROU1", 3)), numField("WARTAKT", 17, 2),
          numField("CENAZA", 17, 2), numField("CENAAKT", 17, 2)};
}

// `price` names the field compared with the limit.
struct Source {
  const char* alias;
  const char* price;
  std::array<const char*, 5> fields;  // copied by name; nullptr ends the list
};

// Rows of the source table whose price is at most the limit.
void copyCheap(table::Table& work, table::Table& source, const Source& from, double limit) {
  const int price = source.layout().find(from.price);
  if (price < 0) return;
  const std::uint32_t start = source.recno();
  for (source.first(); !source.eof(); source.next()) {
    // A price that is not a number counts as 0, so its row is copied for any limit from 0 up.
    if (source.field(price).numOr(0) > limit) continue;
    work.appendBlank();
    for (const char* name : from.fields) {
      if (name == nullptr) break;
      const int in = source.layout().find(name);
      const int out = work.layout().find(name);
      // A field missing on either side is skipped and stays blank in the new row.
      if (in >= 0 && out >= 0) work.setField(out, source.field(in));
    }
  }
  // Puts the source back on the record where the caller had it.
  source.goTo(start);
}

}  // namespace

bool buildPriceLimitTable() {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  catalogue::TableDescriptor descriptor = catalogue::adHocTable(kPriceLimitArea, "ROBRP", std::nullopt, "ROBRP.DBF",
                                                                std::nullopt, std::nullopt, {}, workFields());
  // Selected again only on failure; success leaves the work table selected.
  const int caller = areas.current();
  if (!catalogue::dbfOpen(catalogue::prepare(std::move(descriptor)), "APEX") ||
      areas.table(kPriceLimitArea) == nullptr) {
    areas.select(caller);
    catalogue::ask(codepage::pl852("Nie powiodło się skasowanie poprzedniego zbioru roboczego"), {});
    xbase::context().memvars.assign("TWYB", Value("R"));
    return false;
  }
  table::Table& work = *areas.table(kPriceLimitArea);
  work.zap();
  // Nobody else opens the table and it is emptied at each use, so its rows
  // go out in large blocks (closing it writes what is kept).
  work.beginBlockWrites();
  static const std::array<Source, 3> kSources = {{
      {"KC", "CENAAKT", {"SWW", "CENAAKT", "STANAKT", nullptr, nullptr}},
      {"KM", "CENAAKT", {"MAGAZYN", "SWW", "CENAAKT", "STANAKT", "WARTAKT"}},
      {"KMP", "CENAZA", {"MAGAZYN", "SWW", "CENAZA", "STANAKT", nullptr}},
  }};
  const int choice = numberOf("WZEST", 0);
  const Value* limit = xbase::context().memvars.find("GRANICA");
  // WZEST 3 takes entry 2: KMP, compared by CENAZA.
  if (choice >= 1 && choice <= 3) {
    const Source& from = kSources[static_cast<std::size_t>(choice - 1)];
    // Without a numeric GRANICA the limit is 0.
    if (table::Table* source = areas.table(areas.areaOf(from.alias)))
      copyCheap(work, *source, from, limit != nullptr ? limit->numOr(0) : 0);
  }
  work.flush();
  areas.select(kPriceLimitArea);
  work.first();
  return true;
}

}  // namespace gm::warehouse
