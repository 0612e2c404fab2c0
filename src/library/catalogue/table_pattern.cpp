/*
 * Fills up a table's short field list with the fields its indexes and field sizes depend on. Names
 * are collected first, from index texts, size references and the caller's extra list, then looked
 * up in a pattern merged from a table on disk and the built-in text. A field found there may refer
 * to a further one, so the list of names can grow while it is worked through. The product index
 * width comes from a separate call, whose result the caller may pass in.
 */
#include "library/catalogue/table_pattern.h"

#include <algorithm>

#include "library/catalogue/host_path.h"
#include "library/catalogue/open_api.h"
#include "library/catalogue/table_pattern_text.h"
#include "platform/codepage/pl852.h"
#include "platform/native/file_names.h"
#include "platform/table/dbf_file.h"
#include "platform/table/dbf_structure.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/error.h"

namespace gm::catalogue {
namespace {

constexpr int kPatternTable = 70;
constexpr int kProducts = 71;

// The warehouse layout where the installation has no pattern table.
constexpr std::string_view kBuiltInLayout =
    "SWW C6, WYR C1, MAGAZYN C3, STANAKT N13.3, ILOSC N13.3, RODZDOK C2, PRZYROZ C1, NRDOK C10, WYR1 C1, MAG1 C3, "
    "POZYCJA C4, DATAD D8, DATA D8, OPIS C40, ODBIORCA C15, NRKOL C6, KLIENT C15, LOKALIZ C6, NAZWA C40, "
    "SIGP C25, TOWAR C1, WSK_OP L1, KONTOMAT C3, RODZT C10, JEDNMIARY C6, KONTOPRZEC C5, NRZLEC C14, DODAT C20, "
    "NRZAM C15, NRFAKTURY C14, UWAGI C30, UWAGIP C20, CENAAKT N17.2, WARTAKT N17.2, CENAZA N17.2, CENAD N17.2, "
    "DOSTAWCA C15, WSK C1, KOD C3, NR_REMAN C6, KODPASKOWY C13, SWW_KU C14, KODCN C8, RODZOP C4, KRAJP C2, NR C1, "
    "SUBSTYTUT C6, SPRZEDAZ L1, ZWROTOPAK L1, STANPOCZ N(STANAKT), STANMIN N(STANAKT), STANMAX N(STANAKT), "
    "STANR_IL N(STANAKT), PRZYR_IL N(STANAKT), ROZR_IL N(STANAKT), STANM_IL N(STANAKT), PRZYM_IL N(STANAKT), "
    "ROZM_IL N(STANAKT), REZFA N(STANAKT), REZWZ N(STANAKT), REZIN N(STANAKT), REZUM N(STANAKT), REZFD N(STANAKT), "
    "REZPZ N(STANAKT), WYCOFANY C1, ZLOZONY C1, GRUPAUP C3, DATAREZ D8, REZDO D8, NR_UZYTK C2, NRTECH C3, "
    "BLEDY C1, DATAKS C4, FK C1";

// The fields of the installation's pattern table, none when it has none.
std::optional<table::FieldList> patternTableFields() {
  const TableDescriptor prepared = prepare(patternTableFile());
  const std::string path = hostFile(*prepared.directory, prepared.file);
  if (!native::fileExists(path)) return std::nullopt;
  try {
    table::DbfFile file;
    file.open(path, native::File::Access::ReadOnly, native::File::Share::Shared);
    return file.layout().fields();
  } catch (const xbase::RuntimeError&) {
    // A pattern table that cannot be opened or read counts as absent, so structurePattern goes on
    // with the built-in layout instead of failing its caller.
    return std::nullopt;
  }
}

// The predicate keeps its own upper-cased copy of the name, so it does not depend on the text
// behind `name`. Both sides are upper-cased: "sww" finds SWW.
auto byName(std::string_view name) {
  return [upper = codepage::upper(name)](const FieldPattern& field) { return codepage::upper(field.name) == upper; };
}

bool named(const std::vector<FieldPattern>& fields, std::string_view name) {
  return std::any_of(fields.begin(), fields.end(), byName(name));
}

bool isIdentifierCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

TableDescriptor patternTableFile() {
  TableDescriptor d;
  d.number = kPatternTable;
  d.alias = "GMWZOR";
  d.directory = "DIRSYS";
  d.defaultDirectory = kWarehouseDirectory;
  d.file = "GMWZOR.DBF";
  d.dataClass = "00_MAG";
  return d;
}

// Parses the layout and looks for the table on disk at each call. Size references such as
// N(STANAKT) stay unresolved in the result.
std::vector<FieldPattern> structurePattern() {
  std::vector<FieldPattern> pattern = fieldsFromText(kBuiltInLayout);
  const std::optional<table::FieldList> installed = patternTableFields();
  if (!installed) return pattern;
  std::vector<FieldPattern> merged;
  for (const table::FieldDef& field : *installed)
    merged.push_back({field.name, field.type, field.width, field.decimals, nullptr});
  // Installed fields win: with SWW C10 on disk the built-in SWW C6 is skipped, while a built-in
  // field the disk table lacks goes behind the installed ones.
  for (FieldPattern& field : pattern)
    if (!named(merged, field.name)) merged.push_back(std::move(field));
  return merged;
}

// In "field->wyr+FIELD->WYR" the prefixes stand at 0 and 11, so the names are read from 7 and 18;
// both are WYR and the result holds it once.
std::vector<std::string> fieldsNamedIn(std::string_view expression) {
  static constexpr std::string_view kPrefix = "FIELD->";
  std::vector<std::string> names;
  const std::string upper = codepage::upper(expression);
  for (std::size_t at = upper.find(kPrefix); at != std::string::npos; at = upper.find(kPrefix, at)) {
    at += kPrefix.size();
    std::size_t end = at;
    while (end < upper.size() && isIdentifierCharacter(upper[end])) ++end;
    std::string name = upper.substr(at, end - at);
    // A prefix with no identifier behind it gives an empty name, which is passed over.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

std::vector<FieldPattern> completedFields(std::vector<FieldPattern> minimum, const std::vector<IndexEntry>& indexes,
                                          const std::vector<std::string_view>& layoutFields,
                                          std::optional<int> productIndexWidth) {
  std::vector<std::string> wanted;
  auto want = [&wanted](std::string name) {
    if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) wanted.push_back(std::move(name));
  };
  for (const IndexEntry& index : indexes) {
    for (std::string& name : fieldsNamedIn(index.key)) want(std::move(name));
    for (std::string& name : fieldsNamedIn(index.forCondition)) want(std::move(name));
  }
  for (const FieldPattern& field : minimum)
    for (const FieldSize* size : {&field.width, &field.decimals})
      if (const auto* reference = std::get_if<std::string>(size)) want(*reference);
  for (std::string_view name : layoutFields) want(std::string(name));

  const std::vector<FieldPattern> pattern = structurePattern();
  // Goes by index and copies the name because want() may append to `wanted` and move its elements.
  // A key naming STANMIN finds N(STANAKT) in the built-in layout, so STANAKT is queued and looked
  // up in a later round. want() refuses names already listed, so the loop ends even if fields
  // refer to each other.
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    const std::string name = wanted[i];
    if (named(minimum, name)) continue;
    auto source = std::find_if(pattern.begin(), pattern.end(), byName(name));
    if (source == pattern.end()) continue;  // the table check reports it
    FieldPattern field = *source;
    // Applies to an SWW added here; one already in the minimum list keeps its own width.
    if (productIndexWidth && name == "SWW") field.width = *productIndexWidth;
    for (const FieldSize* size : {&field.width, &field.decimals})
      if (const auto* reference = std::get_if<std::string>(size)) want(*reference);
    minimum.push_back(std::move(field));
  }
  return minimum;
}

std::optional<int> productIndexWidth() {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  table::AreaSelection keep(areas, areas.current());
  // Products that were already open must stay open for their user; the close below is for a table
  // opened here.
  const bool wasOpen = areas.table(kProducts) != nullptr;
  if (!wasOpen && !openTable(kProducts, "OE")) return std::nullopt;
  std::optional<int> width;
  if (table::Table* products = areas.table(kProducts)) {
    const int index = products->layout().find("SWW");
    if (index >= 0) width = products->layout().field(index).width;
  }
  if (!wasOpen) areas.close(kProducts);
  return width;
}

}  // namespace gm::catalogue
