/*
 * Moves card data between session variables and the tables KC (products) and KM (stock cards),
 * driven by one mapping table that gives each variable its column, its source and its reset rule.
 * Preparing copies the current records into the variables, blanking replaces them with empty
 * values shaped like the columns, and writing or building typed records goes the other way. AKC
 * selects the register and so decides which table is read; it has to be set before the buffers are
 * started, prepared or blanked. Rates and the reserved quantity are derived from other buffers, so
 * they are computed after those are filled.
 */
#include "warehouse/cards/card_buffers.h"

#include <array>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/functions.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::cards {
namespace {

using xbase::Value;

// Where a buffer's value comes from in each register.
enum class Source {
  Product,  // the product card (also in the stock-card register)
  Both,     // the record in hand, product card or stock card
  Card,     // the stock card only
};

// What the blank hook does with a buffer.
enum class Reset {
  Described,  // blanked unless the previous card's description is kept (MKCPOWT)
  Always,     // blanked (zeroed) for every new card
};

// One row ties a session variable to a table column. Filling, blanking, writing back and building
// records all loop over these rows, so a new column needs a row here to take part in them.
struct Buffer {
  const char* name;
  const char* field;
  Source source;
  Reset reset;
};

constexpr Source P = Source::Product, B = Source::Both, C = Source::Card;
constexpr Reset D = Reset::Described, A = Reset::Always;

// Variable and column names do not always match: R_JM2 holds JEDNMIARY2, R_OPAK2 holds OPAK and
// R_VATOOL holds VATOOLIM. Code that needs the column must therefore take it from the row and not
// cut the R_ off the name.
constexpr std::array kBuffers = std::to_array<Buffer>({
    {"R_SWW", "SWW", B, A},           {"R_DATAPOCZ", "DATAPOCZ", B, A}, {"R_NAZWA", "NAZWA", P, D},
    {"R_NAZWA1", "NAZWA1", P, D},     {"R_JEDNMIARY", "JEDNMIARY", P, D}, {"R_JM2", "JEDNMIARY2", P, D},
    {"R_JM3", "JEDNMIARY3", P, D},    {"R_PRZEL2", "PRZEL_JM2", P, D},  {"R_PRZEL3", "PRZEL_JM3", P, D},
    {"R_OPAK2", "OPAK", P, D},        {"R_OPAKIL", "IL_OPAK", P, D},    {"R_RODZT", "RODZT", P, D},
    {"R_K_POB", "K_POB", P, A},       {"R_K_VAT", "K_VAT", P, A},       {"R_KONTOMAT", "KONTOMAT", P, D},
    {"R_ZLOZONY", "ZLOZONY", P, D},   {"R_UWAGI", "UWAGI", B, D},       {"R_GRUPAUP", "GRUPAUP", P, D},
    {"R_TOWAR", "TOWAR", P, D},       {"R_STANMIN", "STANMIN", B, D},   {"R_STANMAX", "STANMAX", B, D},
    {"R_K_MAD", "K_MAD", P, D},       {"R_K_MAH", "K_MAH", P, D},       {"R_K_MAM", "K_MAM", P, D},
    {"R_STANAKT", "STANAKT", B, A},   {"R_CENAAKT", "CENAAKT", B, A},   {"R_CENAZA", "CENAZA", P, A},
    {"R_CENAHB", "CENAHB", P, A},     {"R_CENAH", "CENAH", P, A},       {"R_CENAD", "CENAD", P, A},
    {"R_CENAM", "CENAM", P, A},       {"R_STANR_IL", "STANR_IL", B, A}, {"R_PRZYR_IL", "PRZYR_IL", B, A},
    {"R_ROZR_IL", "ROZR_IL", B, A},   {"R_STANM_IL", "STANM_IL", B, A}, {"R_PRZYM_IL", "PRZYM_IL", B, A},
    {"R_ROZM_IL", "ROZM_IL", B, A},   {"R_SWW_KU", "SWW_KU", P, D},     {"R_SIGP", "SIGP", P, D},
    {"R_DOSTAWCA", "DOSTAWCA", P, D}, {"R_WSK_MIG", "WSK_MIG", P, D},   {"R_AKTYWNY", "AKTYWNY", P, D},
    {"R_WSK_OP", "WSK_OP", P, D},     {"R_KUBATURA", "KUBATURA", P, D}, {"R_WAGA", "WAGA", P, D},
    {"R_KODCN", "KODCN", P, D},       {"R_JMUE", "JMUE", P, D},         {"R_KRAJP", "KRAJPOCH", P, D},
    {"R_KCKONTO4", "KCKONTO4", P, D}, {"R_DOD", "DOD", P, D},           {"R_ZMCEN", "ZMCEN", P, D},
    {"R_VATOO", "VATOO", P, D},       {"R_VATOOL", "VATOOLIM", P, D},   {"R_ILOSCJP", "ILOSCJP", P, D},
    {"R_CENAJP", "CENAJP", P, D},     {"R_SKROTJP", "SKROTJP", P, D},   {"R_UWAGI_SK", "UWAGI_SK", P, D},
    {"R_WAGAT", "WAGAT", P, D},       {"R_WAGAA", "WAGAA", P, D},       {"R_WAGAP", "WAGAP", P, D},
    {"R_WSK_MPP", "WSK_MPP", P, D},   {"R_GTU", "GTU", P, D},           {"R_MAGAZYN", "MAGAZYN", C, A},
    {"R_WARTAKT", "WARTAKT", C, A},   {"R_STANR_WAR", "STANR_WAR", C, A}, {"R_PRZYR_WAR", "PRZYR_WAR", C, A},
    {"R_ROZR_WAR", "ROZR_WAR", C, A}, {"R_STANM_WAR", "STANM_WAR", C, A}, {"R_PRZYM_WAR", "PRZYM_WAR", C, A},
    {"R_ROZM_WAR", "ROZM_WAR", C, A}, {"R_REZFA", "REZFA", C, A},       {"R_REZWZ", "REZWZ", C, A},
    {"R_REZIN", "REZIN", C, A},       {"R_REZPROD", "REZPROD", C, A},   {"R_REZUM", "REZUM", C, A},
    {"R_REZFD", "REZFD", C, A},       {"R_REZPZ", "REZPZ", C, A},       {"R_LOKALIZ", "LOKALIZ", C, D},
    {"R_REALCZAS", "REALCZAS", C, D}, {"R_ZAMOWCZAS", "ZAMOWCZAS", C, D}, {"R_POZUF", "POZUF", C, D},
});

// The rate buffers beside the codes: rate, code buffer, code kind.
struct RateBuffer {
  const char* rate;
  const char* code;
  char kind;
};
// Each rate is derived from the code buffer beside it, so a code changed in a buffer leaves its
// rate stale until lookUpRates runs again.
constexpr std::array kRates = std::to_array<RateBuffer>({{"R_STOPAV", "R_K_VAT", 'V'},
                                                         {"R_STOPAO", "R_K_POB", 'P'},
                                                         {"R_STOPAM", "R_K_MAD", 'D'},
                                                         {"R_STOPAH", "R_K_MAH", 'H'},
                                                         {"R_STOPAMI", "R_K_MAM", 'M'}});

// Product fields the product form does not edit: stock, card price, sums.
bool productFormField(std::string_view field) {
  // ZMCEN and IL_OPAK are left out here because writeProductBuffers sets them by rules of their
  // own; listed as ordinary fields, they would be written straight from the buffers on every save.
  for (const char* kept : {"STANAKT", "CENAAKT", "STANR_IL", "PRZYR_IL", "ROZR_IL", "STANM_IL", "PRZYM_IL", "ROZM_IL",
                           "ZMCEN", "IL_OPAK"})
    if (field == kept) return false;
  return true;
}

// A field's empty value, by its type and width.
Value blankOf(const table::FieldDef& field) {
  // The empty value keeps the column's shape: a text column 20 wide gives 20 blanks, and a numeric
  // one with 3 decimals gives a zero carrying that width and those decimals.
  switch (field.type) {
    case 'N': return Value::number(0, field.width, field.decimals);
    case 'D': return Value(xbase::Date());
    case 'L': return Value(false);
    default: return Value(std::string(static_cast<std::size_t>(field.width), ' '));
  }
}

// The table a buffer reads in the register in hand.
table::Table* sourceOf(const Buffer& b, table::Table* record, table::Table* product) {
  // In the product register a buffer that exists only on stock cards has no source, and the others
  // read the product itself. In the stock-card register the product's columns come from KC and the
  // shared ones from the stock card.
  if (registerTable() == CardTable::Products) return b.source == Source::Card ? nullptr : record;
  return b.source == Source::Product ? product : record;
}

// There are three outcomes. Without a source the variable is merely made to exist, and a value it
// already has stays. With a source lacking the column it is left untouched. Otherwise it takes the
// field's value, or the column's empty value when blanking.
void assignFrom(const Buffer& b, table::Table* source, bool blank) {
  if (source == nullptr) {
    if (!sessionValue(b.name) || sessionValue(b.name)->isNil()) setValue(b.name, Value());
    return;
  }
  const int index = source->layout().find(b.field);
  if (index < 0) return;
  setValue(b.name, blank ? blankOf(source->layout().field(index)) : source->field(index));
}

// The product card of the stock card in hand, positioned; nullptr when
// the product table is not open or holds no such product.
table::Table* productOfCard(table::Table& card) {
  // Only a closed KC gives nullptr. For a blank or unknown product number the table is moved one
  // past its last record, where fields read as empty, so that the form does not show the data of
  // whichever product was current before. The call changes the order and position of KC in any
  // case where it is open.
  table::Table* products = tableOfAlias("KC");
  if (products == nullptr) return nullptr;
  const int index = card.layout().find("SWW");
  const std::string key = index >= 0 && card.valid() ? std::string(card.field(index).strOr("")) : std::string();
  products->setOrder(1);
  if (catalogue::trimmed(key).empty() || !products->seek(Value(key), false, false)) products->goTo(products->recordCount() + 1);
  return products;
}

// Adds up the product's stock cards across warehouses; a product without cards, or a store that
// cannot be opened, gives 0.
double reservedOfCards(std::string_view index) {
  CardStore store(false);
  double reserved = 0;
  if (store.valid())
    for (const StockCard& card : store.stockCardsOf(index)) reserved += reservedForDisplay(card.reserved);
  return reserved;
}

template <class Record>
Record recordOfBuffers(const char* alias) {
  // The table only has to be open; its record is not read. Members without a matching buffer, or
  // whose variable does not exist, keep their default values. For a stock card the product-only
  // buffers are passed over, since they hold the product's data and not the card's.
  Record record{};
  table::Table* table = tableOfAlias(alias);
  if (table == nullptr) return record;
  Record::fields(record, [&](std::string_view field, auto& member) {
    for (const Buffer& b : kBuffers)
      if (field == b.field && (b.source != Source::Product || std::string_view(alias) == "KC")) {
        if (const Value* v = sessionValue(b.name)) catalogue::record_fields::assign(member, *v);
      }
  });
  return record;
}

// R_STANREZ: what the card's form shows as reserved, from the buffers (a
// stock card) or from the product's stock cards.
void showReserved() {
  // In the opening balance the figure stays 0 and neither the buffers nor the stock cards are
  // consulted.
  double reserved = 0;
  if (!openingBalanceMode()) {
    if (registerTable() == CardTable::Products) reserved = reservedOfCards(textValue("R_SWW"));
    else reserved = reservedForDisplay(stockCardOfBuffers().reserved);
  }
  setValue("R_STANREZ", Value(reserved));
}

}  // namespace

// Any AKC other than KM, an empty one included, counts as the product register.
CardTable registerTable() { return textValue("AKC") == "KM" ? CardTable::StockCards : CardTable::Products; }

bool openingBalanceMode() { return textValue("A_DO") == "BO"; }

// The field buffers start as nil and the rates as 0. AKC must already hold the register's table,
// because NZ is derived from it here.
void startCardBuffers() {
  for (const Buffer& b : kBuffers) setValue(b.name, Value());
  for (const RateBuffer& r : kRates) setValue(r.rate, Value(0));
  setValue("R_STANREZ", Value(0));
  setValue("NZ", Value(registerTable() == CardTable::Products ? "KC" : "KM"));
  setValue("R_WYR", Value("M"));
  setValue("WSK_F6", Value(1));
}

// When the register's table is not open, the buffers stay as they were. The current record is
// copied even when adding, and the defaults then replace only the date, both tax codes and the
// level flags.
void prepareCardBuffers(bool adding) {
  const bool products = registerTable() == CardTable::Products;
  table::Table* record = tableOfAlias(products ? "KC" : "KM");
  if (record == nullptr) return;
  table::Table* product = products ? record : productOfCard(*record);
  for (const Buffer& b : kBuffers) assignFrom(b, sourceOf(b, record, product), false);
  if (adding) {
    setValue("R_DATAPOCZ", Value(xbase::today()));
    setValue("R_K_VAT", Value(defaultVatCode()));
    setValue("R_K_POB", Value(defaultVatCode()));
    setValue("R_ZMCEN", Value(textValue("MEMZMCEN")));
  }
  setValue("R_KRAJP", Value(catalogue::padded(textValue("R_KRAJP"), 2)));
  // This comes after the default codes are in place, since the rates are looked up from the
  // buffers and not from the record. The reserved quantity likewise needs R_SWW or the reservation
  // buffers already filled.
  lookUpRates();
  showReserved();
}

void refreshReservedBuffers() {
  table::Table* card = registerTable() == CardTable::StockCards ? tableOfAlias("KM") : nullptr;
  if (card != nullptr && card->valid() && card->recno() > 0) {
    // Going to the record it already stands on makes the table read that record again. Only
    // R_REZIN is then taken over; other buffers keep what the user has edited so far.
    card->goTo(card->recno());  // as the reservations wrote it
    setValue("R_REZIN", card->field(card->layout().find("REZIN")));
  }
  showReserved();
}

void declarePrivateCardBuffers() {
  xbase::MemvarStore& memvars = xbase::context().memvars;
  for (const Buffer& b : kBuffers) memvars.declarePrivate(b.name);
  for (const RateBuffer& r : kRates) memvars.declarePrivate(r.rate, Value(0));
  // AKC is among the names hidden here, so the routine has to set its own AKC after this call,
  // before anything asks registerTable.
  for (const char* name : {"R_STANREZ", "AKC", "NZ", "R_WYR", "WSK_F6", "F"}) memvars.declarePrivate(name);
}

void blankCardBuffers() { blankCardBuffers(switchOn("MKCPOWT")); }

void blankCardBuffers(bool keepDescription) {
  const bool products = registerTable() == CardTable::Products;
  table::Table* record = tableOfAlias(products ? "KC" : "KM");
  table::Table* product = tableOfAlias("KC");
  for (const Buffer& b : kBuffers) {
    if (b.reset == Reset::Described && keepDescription) continue;
    // Only the column's type and width matter for blanking, so the buffers shared by both
    // registers take their shape from KC even for a stock card. No current record is needed.
    table::Table* source = b.source == Source::Card ? (products ? nullptr : record) : product;
    assignFrom(b, source, true);
  }
  // The default account is padded to the length R_KONTOMAT has just been given by the loop, so
  // this must follow the blanking.
  if (!keepDescription) setValue("R_KONTOMAT", Value(catalogue::padded(textValue("MKCKONMAT"), textValue("R_KONTOMAT").size())));
  setValue("R_DATAPOCZ", Value(xbase::today()));
  setValue("R_K_VAT", Value(defaultVatCode()));
  setValue("R_K_POB", Value(defaultVatCode()));
  setValue("R_STANREZ", Value(0));
  // Runs even when the description is kept: the margin codes then stay, while the tax codes have
  // just been reset to the default.
  lookUpRates();
}

// A code that is blank or not found gives the rate 0, so an old percentage never remains beside a
// new code.
void lookUpRates() {
  RateCodes rates;
  for (const RateBuffer& r : kRates) setValue(r.rate, Value(rates.percent(r.kind, textValue(r.code)).value_or(0)));
}

// Writes into whichever record is current, so the caller has to position the table first. A nil
// buffer or a column the table lacks is passed over, leaving the stored value as it was. The
// package quantity follows its switch: with R_WSK_OP on and R_OPAKIL 12 it stores 12, with the
// switch off it stores 1 whatever R_OPAKIL holds.
void writeProductBuffers(table::Table& products, bool adding) {
  for (const Buffer& b : kBuffers) {
    if (b.source == Source::Card || !productFormField(b.field)) continue;
    const int index = products.layout().find(b.field);
    const Value* v = sessionValue(b.name);
    if (index >= 0 && v != nullptr && !v->isNil()) products.setField(index, *v);
  }
  const auto set = [&](std::string_view field, Value v) {
    if (const int index = products.layout().find(field); index >= 0) products.setField(index, v);
  };
  set("IL_OPAK", switchOn("R_WSK_OP") ? Value(numberValue("R_OPAKIL")) : Value(1));
  if (adding) set("ZMCEN", Value(textValue("R_ZMCEN")));
}

ProductCard productOfBuffers() { return recordOfBuffers<ProductCard>("KC"); }

StockCard stockCardOfBuffers() {
  StockCard card = recordOfBuffers<StockCard>("KM");
  // No row of the mapping carries the unit, so it is set by hand to the same M that
  // startCardBuffers puts in R_WYR.
  card.unit = "M";
  return card;
}

std::string defaultVatCode() {
  std::string code = "  ";
  catalogue::TableUse codes(kRateCodesTable, "");
  if (!codes) return code;
  const int key = codes->layout().find("KOD");
  const int standard = codes->layout().find("DOMYSLNY");
  if (key < 0 || standard < 0) return code;
  codes->setOrder(1);
  // Keys are the letter V followed by the code, so V7 marked as default yields 7 and a blank. The
  // walk goes on after a hit, which is why a later default replaces an earlier one, and it stops
  // at the first key of another kind.
  for (codes->seek(Value("V"), true, false); codes->valid(); codes->next()) {
    const std::string kod(std::string(codes->field(key).strOr("")));
    if (!kod.starts_with("V")) break;
    if (codes->field(standard).logicalOr(false)) code = catalogue::padded(kod.substr(1), 2);
  }
  return code;
}

void registerCardBufferFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("KASTART", [](Args&) { startCardBuffers(); return Value(); }, Reach::Program);
  // Only the argument D asks for the defaults of a new card; a missing argument is taken as A,
  // which copies the record unchanged.
  table.add("KAUST", [](Args& a) { prepareCardBuffers(a[0].strOr("A") == "D"); return Value(); }, Reach::Program);
  table.add("KAKAS", [](Args&) { blankCardBuffers(); return Value(); }, Reach::Program);
  table.add("KODVAT23", [](Args&) { return Value(defaultVatCode()); }, Reach::Program);
}

}  // namespace gm::cards
