/*
 * Answers the report computations' questions about products, customers, stock cards, settlements
 * and invoice issuers, and remembers the answers. A missing record is remembered as well, so
 * asking again does not repeat the search; the receipt lots are the exception and are read on each
 * call. A table that could not be opened makes its lookups answer "missing". The small scope
 * classes put back the work area, order and record a search has moved. Pointers handed out point
 * into the caches, so they must not outlive them.
 */
#include "warehouse/reports/product_facts.h"

#include <algorithm>

#include "library/catalogue/record_map.h"
#include "library/catalogue/table_records.h"
#include "library/session/users_table.h"
#include "library/customers/customer_record.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/context.h"
#include "platform/xbase/rounding.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/suite_records.h"

namespace gm::reports {

// The column names are paired with the members in one place. The VAT code stays outside `facts`,
// because ProductFactsCache::keep turns it into a percentage first.
struct ProductFactsRecord {
  std::string index;
  ProductFacts facts;
  std::string vatCode;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW", r.index);
    f("NAZWA", r.facts.name);
    f("NAZWA1", r.facts.secondName);
    f("JEDNMIARY", r.facts.unit);
    f("JEDNMIARY2", r.facts.unit2);
    f("JEDNMIARY3", r.facts.unit3);
    f("PRZEL_JM2", r.facts.factor2);
    f("PRZEL_JM3", r.facts.factor3);
    f("K_VAT", r.vatCode);
    f("WAGA", r.facts.weight);
    f("KUBATURA", r.facts.volume);
    f("SWW_KU", r.facts.pkwiu);
  }
};

struct CustomerFactsRecord {
  std::string symbol;
  CustomerFacts facts;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("KLIENT", r.symbol);
    f("MIASTO", r.facts.town);
    f("TEAM", r.facts.team);
    f("NAZWA1", r.facts.name);
  }
};

namespace {


// A table's order and record, given back when the scope ends.
class KeptOrder {
 public:
  // Record 0 marks a table that stood at its end, where there is no record number worth keeping.
  explicit KeptOrder(table::Table& table)
      : table_(table), order_(table.order()), recno_(table.eof() ? 0 : table.recno()) {}
  ~KeptOrder() {
    table_.setOrder(order_);
    // One past the last record puts the table back at its end.
    table_.goTo(recno_ != 0 ? recno_ : table_.recordCount() + 1);
  }
  KeptOrder(const KeptOrder&) = delete;
  KeptOrder& operator=(const KeptOrder&) = delete;

 private:
  table::Table& table_;
  int order_;
  std::uint32_t recno_;
};

// The current work area, and a table's order and record, given back when
// the scope ends.
class KeptPlace {
 public:
  explicit KeptPlace(table::Table& table) : order_(table) {}

 private:
  // Declared before order_, so the current area is noted first and given back last, after the
  // table's own order and record are restored.
  table::SavedAreaState area_{xbase::context().extension<table::WorkAreas>()};
  KeptOrder order_;
};

// The record of exactly `key` in the table's first order.
template <class Record>
std::optional<Record> lookUp(table::Table& table, std::string_view key, std::string Record::*keyField) {
  const KeptPlace kept(table);
  catalogue::TableRecords<Record> records(table);
  // The key found is compared once more without surrounding blanks, so a record that only begins
  // with the sought text is refused: "AB" does not accept "ABC".
  if (auto found = records.seek(1, std::string(key));
      found && text_rule::trimmed(found->record.*keyField) == text_rule::trimmed(key))
    return found->record;
  return std::nullopt;
}

constexpr int kSettlementsTable = 65;
constexpr int kByKindAndNumber = 10;
constexpr std::size_t kSettlementNumberWidth = 14;
constexpr int kInvoicesTable = 36;
constexpr int kTeamsTable = 19;

// The user numbers of the team's entries.
std::vector<std::string> usersOfTeam(std::string_view team) {
  // Expects `team` already trimmed, as only the entries' side is trimmed here. An empty result
  // means that no user belongs to the team, or that the table could not be opened.
  std::vector<std::string> users;
  catalogue::TableUse teams(kTeamsTable, "");
  if (!teams) return users;
  const catalogue::RecordMap<TeamRecord> map(teams->layout());
  for (std::uint32_t recno = 1; recno <= teams->recordCount(); ++recno) {
    teams->goTo(recno);
    if (teams->deleted()) continue;
    const TeamRecord entry = map.read(*teams);
    if (text_rule::trimmed(entry.team) == team) users.push_back(session::userNumberText(text_rule::trimmed(entry.user)));
  }
  return users;
}

}  // namespace

// Records of one table found by exactly their key in its first order. The
// table's order and record are given back when the lookups end.
template <class Record>
class KeyedLookup {
 public:
  // Unlike lookUp, the order and record are put back once, when the whole lookup ends, and not
  // after each search. The table must therefore outlive this object.
  KeyedLookup(table::Table& table, std::string Record::*keyField) : records_(table), keyField_(keyField), kept_(table) {}

  std::optional<Record> find(std::string_view key) {
    // Only the current work area is restored per search; the table itself stays where the seek
    // left it.
    table::SavedAreaState keep(xbase::context().extension<table::WorkAreas>());
    if (auto found = records_.seek(1, std::string(key));
        found && text_rule::trimmed(found->record.*keyField_) == text_rule::trimmed(key))
      return std::move(found->record);
    return std::nullopt;
  }

  // Visits every record in record order that the lookups could find (the
  // filter hides the same records from both), decoded into one record from
  // its stored bytes; false when the first order's
  // FOR condition would hide records the pass shows.
  template <class Visit>
  bool readAll(Visit&& visit) {
    table::Table& table = records_.table();
    // A table without orders is refused too. On false nothing has been visited, and the caller
    // goes on seeking.
    if (table.orderCount() == 0 || !table.orderDefinition(1).forExpression.empty()) return false;
    table::SavedAreaState keep(xbase::context().extension<table::WorkAreas>());
    table.setOrder(0);
    // The same record is refilled for each row, so a visitor must copy whatever it wants to keep.
    Record record{};
    for (table.first(); !table.eof(); table.skip()) {
      records_.map().readInto(table, record);
      visit(record);
    }
    return true;
  }
  std::uint32_t recordCount() { return records_.table().recordCount(); }

 private:
  catalogue::TableRecords<Record> records_;
  std::string Record::*keyField_;
  KeptOrder kept_;
};

StockFactsCache::StockFactsCache() : store_(std::make_unique<cards::CardStore>(true)) {}

StockFactsCache::~StockFactsCache() { store_->releaseLocks(); }

// A receipt position can have several lots, each returned with its own stock and price. Lots with
// no stock left are skipped, and kind, number and position are compared without surrounding
// blanks.
std::vector<ReceiptLot> StockFactsCache::lotsOf(const documents::DocumentPosition& position) {
  std::vector<ReceiptLot> left;
  if (!store_->valid() || !store_->hasLots()) return left;
  const std::string kind = text_rule::trimmed(position.key.kind), number = text_rule::trimmed(position.key.number),
                    place = text_rule::trimmed(position.position);
  for (const auto& lot : store_->lotsOf(position.key.warehouse, position.index)) {
    const cards::Lot& r = lot.record;
    if (r.stock > 0 && text_rule::trimmed(r.documentKind) == kind && text_rule::trimmed(r.documentNumber) == number &&
        text_rule::trimmed(r.position) == place)
      left.push_back({r.stock, r.purchasePrice});
  }
  return left;
}

const CardFacts* StockFactsCache::cardOf(std::string_view warehouse, std::string_view index) {
  // The separator keeps pairs apart that would otherwise join to the same text, such as "1" with
  // "23" and "12" with "3".
  const std::string key = std::string(warehouse) + '\x01' + std::string(index);
  auto known = known_.find(key);
  if (known == known_.end()) {
    std::optional<CardFacts> facts;
    if (store_->valid())
      if (const auto card = store_->findStockCard(warehouse, index))
        facts = CardFacts{card->record.stock, card->record.minimum, card->record.maximum};
    // An empty entry is stored for a missing card as well. Map entries do not move, so pointers
    // returned earlier stay valid as more cards are added.
    known = known_.emplace(key, facts).first;
  }
  return known->second ? &*known->second : nullptr;
}

SettledInvoices::SettledInvoices() : documents_(kSettlementsTable, "E") {}

bool SettledInvoices::settled(std::string_view invoice) {
  auto known = known_.find(invoice);
  if (known == known_.end()) {
    bool paid = false;
    if (documents_) {
      const KeptPlace kept(*documents_);
      std::string number = text_rule::trimmed(invoice);
      // A number of 9 characters gets 5 blanks to fill the key's 14; a longer one is not cut.
      number.resize(std::max(number.size(), kSettlementNumberWidth), ' ');
      catalogue::TableRecords<SettlementRecord> records(*documents_);
      for (const auto& found : records.every(kByKindAndNumber, "FO" + number))
        paid = paid || xbase::xround(found.record.value, 2) == xbase::xround(found.record.settled, 2);
    }
    known = known_.emplace(std::string(invoice), paid).first;
  }
  return known->second;
}

InvoiceIssuerCache::InvoiceIssuerCache(std::string_view team) : invoices_(kInvoicesTable, "E") {
  const std::string wanted = text_rule::trimmed(team);
  // A blank team leaves teamUsers_ unset and every issuer passes; a team without entries sets an
  // empty list, and then no invoice is found.
  if (!wanted.empty()) teamUsers_ = usersOfTeam(wanted);
}

const InvoiceIssuer* InvoiceIssuerCache::find(std::string_view invoice) {
  auto known = known_.find(invoice);
  if (known == known_.end()) {
    std::optional<InvoiceIssuer> issuer;
    const std::optional<InvoiceRecord> found =
        invoices_ && !text_rule::trimmed(invoice).empty() ? lookUp(*invoices_, invoice, &InvoiceRecord::invoice)
                                                          : std::nullopt;
    const std::string number = found ? session::userNumberText(text_rule::trimmed(found->issuer)) : std::string();
    // An invoice issued outside the team is remembered just like a missing one, and the caller
    // gets nullptr for both.
    if (found && (!teamUsers_ || std::find(teamUsers_->begin(), teamUsers_->end(), number) != teamUsers_->end())) {
      // Names are kept per user number, so many invoices of one issuer cost one user search. An
      // issuer without an active user record is still returned, with an empty name.
      auto name = names_.find(number);
      if (name == names_.end()) {
        const std::optional<session::SessionUserRecord> user = session::findActiveUser(number);
        name = names_.emplace(number, user ? user->name : std::string()).first;
      }
      issuer = InvoiceIssuer{number, name->second};
    }
    known = known_.emplace(std::string(invoice), std::move(issuer)).first;
  }
  return known->second ? &*known->second : nullptr;
}

ProductFactsCache::ProductFactsCache() : products_(cards::kProductsTable, "") {
  if (products_) lookup_ = std::make_unique<KeyedLookup<ProductFactsRecord>>(*products_, &ProductFactsRecord::index);
}

ProductFactsCache::~ProductFactsCache() = default;

// Tries the text exactly as asked, then the trimmed index among the products read, and only then
// the table. After a full pass the table is not sought again.
const ProductFacts* ProductFactsCache::find(std::string_view index) {
  if (const ProductFacts* const* known = known_.find(index)) return *known;
  const ProductFacts* found = nullptr;
  std::string key = text_rule::trimmed(index);
  if (auto read = byIndex_.find(key); read != byIndex_.end()) {
    found = &read->second;
  } else if (lookup_ && !readAll_) {
    if (auto record = lookup_->find(index)) found = &keep(std::move(key), *record);
    // Once a good share of the products was sought one by one, one pass
    // over the table reads the rest faster.
    if (!passTried_ && ++sought_ * 8 > lookup_->recordCount()) {
      // Set before the pass, so a refused pass is not tried again on each later search.
      passTried_ = true;
      byIndex_.reserve(lookup_->recordCount());
      readAll_ = lookup_->readAll([this](const ProductFactsRecord& record) { keep(text_rule::trimmed(record.index), record); });
    }
    // The pass may have read a product that the seek missed, so the question is asked once more.
    // readAll_ now blocks the table branch, which ends the recursion after one step.
    if (readAll_ && found == nullptr) return find(index);
  }
  known_.add(index, found);
  return found;
}

const ProductFacts& ProductFactsCache::keep(std::string index, const ProductFactsRecord& record) {
  // An index already kept is left alone, so the pass neither changes facts handed out earlier nor
  // works out their rate again. References into the map survive its growth. Of two records with
  // the same index the first one read wins.
  const auto [kept, made] = byIndex_.try_emplace(std::move(index), record.facts);
  ProductFacts& facts = kept->second;
  if (made) {
    if (!rates_) rates_ = std::make_unique<cards::RateCodes>();
    // A VAT code without a known rate counts as 0 percent.
    facts.vatPercent = rates_->percent('V', record.vatCode).value_or(0);
  }
  return facts;
}

CustomerFactsCache::CustomerFactsCache() : customers_(customers::kCustomersTable, "") {
  if (customers_) lookup_ = std::make_unique<KeyedLookup<CustomerFactsRecord>>(*customers_, &CustomerFactsRecord::symbol);
}

CustomerFactsCache::~CustomerFactsCache() = default;

// Remembers the answer under the symbol as asked, blanks included; an unknown customer, or a table
// that is not open, gives nullptr.
const CustomerFacts* CustomerFactsCache::find(std::string_view symbol) {
  auto known = known_.find(symbol);
  if (known == known_.end()) {
    std::optional<CustomerFacts> facts;
    if (lookup_)
      if (auto found = lookup_->find(symbol)) facts = found->facts;
    known = known_.emplace(std::string(symbol), std::move(facts)).first;
  }
  return known->second ? &*known->second : nullptr;
}

}  // namespace gm::reports
