/*
 * Fills the tables with repeatable sample trade: receipts and issues spread over about a year, and
 * the products, cards, lots, counters and register that agree with them. writeDemoData() runs the
 * documents first; Stock picks the positions and moves the quantities in memory, and
 * DocumentWriter appends them and notes on a lot which receipt made it. The cards and lots are
 * then written from that same Stock, so the documents must come before them. The random choices
 * come from one Draw with a fixed seed, and amounts stay whole cents until they are stored.
 */
#include "warehouse/demo/demo_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/codepage/unicode.h"
#include "warehouse/cards/lot_code.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/demo/bulk_table.h"

namespace gm::warehouse {

namespace {

using xbase::Date;
using xbase::Value;

constexpr int kProducts = 71;
constexpr int kCards = 72;
constexpr int kLots = 73;
constexpr int kHeaders = 76;
constexpr int kPositions = 77;
constexpr int kCounters = 80;
constexpr int kWarehouseRegister = 83;

// Fixed, so the same sizes and the same day give the same data.
constexpr std::uint64_t kSeed = 0x5EED2026ULL;
constexpr long kDays = 365;
constexpr long kMostPositionsPerDocument = 9;
// The share of documents begun as receipts; the real share can be higher, because an issue that
// finds no stock becomes a receipt.
constexpr long kReceiptPercent = 55;
constexpr long kIssueTries = 4;
// Products received lately, per warehouse: the issues draw from them.
constexpr long kRecentProducts = 1024;

struct ProductKind {
  const char* name;  // UTF-8
  const char* unit;
  long mostReceived;
};

constexpr ProductKind kKinds[] = {
    {"Śruba sześciokątna M8", "szt", 500},  {"Wkręt do drewna 4x40", "szt", 1000}, {"Łożysko kulkowe 6204", "szt", 50},
    {"Złączka kątowa", "szt", 200},         {"Uszczelka gumowa", "szt", 300},      {"Przewód miedziany 2,5", "m", 400},
    {"Żarówka LED 9W", "szt", 100},         {"Farba emulsyjna biała", "l", 60},    {"Klej montażowy", "szt", 80},
    {"Taśma izolacyjna", "szt", 150},       {"Rękawice robocze", "para", 120},     {"Półka stalowa", "szt", 20},
    {"Gwoździe budowlane", "kg", 90},       {"Cement portlandzki", "kg", 900},     {"Kątownik ślusarski", "szt", 30}};

constexpr const char* kContractors[] = {"Hurtownia Łódź", "Stal-Pol Kraków", "Żuraw Gdańsk",
                                        "Świtała i Syn",  "Bud-Mat Poznań",  "Elektro Kęty"};

// The SplitMix64 mixing steps. The arithmetic is unsigned and wraps, and different inputs give
// different results, so neighbouring numbers can be fed in directly.
std::uint64_t mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

// A deterministic stream of draws.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : state_(seed) {}
  // Gives 0 to bound - 1; bound must be above 0, as the remainder is taken by it. A call moves the
  // state on by one, so adding, dropping or reordering a call changes the data drawn after it.
  long below(long bound) { return static_cast<long>(mixed(state_++) % static_cast<std::uint64_t>(bound)); }

 private:
  std::uint64_t state_;
};

// A product's kind and price follow from its number alone.
std::uint64_t productHash(std::uint64_t salt, long product) {
  return mixed(salt ^ static_cast<std::uint64_t>(product));
}
const ProductKind& kindOf(long product) { return kKinds[productHash(kSeed, product) % std::size(kKinds)]; }
// From 100 to 49,999 cents, that is 1.00 to 499.99.
long priceCents(long product) { return 100 + static_cast<long>(productHash(~kSeed, product) % 49900); }
// Three tenths above the price, cut to whole cents: 105 gives 1365 / 10 = 136.
long salePriceCents(long product) { return priceCents(product) * 13 / 10; }
Value money(long long cents) { return Value(static_cast<double>(cents) / 100.0); }

std::string digits(long number, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*ld", width, number);
  return text;
}

// Products count from 0 in memory and from 1 in the tables: product 0 in a six-place field is
// 000001.
std::string productIndex(long product, int width) { return digits(product + 1, width); }
// A warehouse's number as documents and cards hold it, right-aligned in
// the three places of MAGAZYN ("  1").
std::string warehouseNumber(int warehouse) { return cards::warehouseCode(std::to_string(warehouse + 1)); }
// A position's number, right-aligned in the four places of POZYCJA.
std::string itemNumber(long item) {
  const std::string number = std::to_string(item);
  return std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number;
}
std::string postedMonth(Date day) { return digits(day.year() % 100, 2) + digits(day.month(), 2); }

// The system's texts of the generator, in PL852.
struct Vocabulary {
  // In the order of kKinds, because a name is looked up by the kind's place there.
  std::vector<std::string> names;
  std::vector<std::string> contractors;
  Vocabulary() {
    for (const ProductKind& kind : kKinds) names.push_back(codepage::pl852(kind.name));
    for (const char* contractor : kContractors) contractors.push_back(codepage::pl852(contractor));
  }
};

// One delivery lot of a card: the receipt position that made it and what
// is left of it.
struct DemoLot {
  std::string number;  // NRKOL
  long remaining = 0;
  Date day;
  std::string document, position, supplier;
};

// A card's movements of the current month and year, kept as the card's
// sums (the stock before them follows from the stock now).
struct Turnover {
  long received = 0, issued = 0;
};

struct DemoCard {
  // Equals the sum of what remains in lots; issue() depends on this to find a lot.
  long stock = 0;
  std::vector<DemoLot> lots;
  std::size_t oldestLive = 0;  // lots before it are used up
  Turnover month, year;
};

// One position of a document being made. The lot is an index because a later receipt may grow the
// vector and move its elements.
struct Line {
  long product;
  long quantity;
  std::size_t lot;  // in the card's lots
};

// The stock of every card (product x warehouse) as the documents move it,
// its delivery lots issued oldest first, and the products each warehouse
// received lately.
class Stock {
 public:
  // A slot of -1 in recent_ has had no product yet.
  Stock(const DemoDataSize& size, Date today)
      : size_(size),
        monthStart_(Date::fromYmd(today.year(), today.month(), 1)),
        yearStart_(Date::fromYmd(today.year(), 1, 1)),
        cards_(static_cast<std::size_t>(size.products * size.warehouses)),
        recent_(static_cast<std::size_t>(kRecentProducts * size.warehouses), -1) {}

  DemoCard& of(long product, int warehouse) {
    // A product's warehouses lie side by side: with 3 warehouses, product 2 in warehouse 1 is at 2
    // * 3 + 1 = 7.
    return cards_[static_cast<std::size_t>(product * size_.warehouses + warehouse)];
  }

  // False when the day has no lot numbers left for a card.
  bool receive(Draw& draw, int warehouse, Date day, long count, std::vector<Line>& lines) {
    for (long i = 0; i < count; ++i) {
      const long product = draw.below(size_.products);
      const long quantity = 1 + draw.below(kindOf(product).mostReceived);
      DemoCard& card = of(product, warehouse);
      const std::optional<std::string> code = cards::lotDateCode(day);
      if (!code) return false;
      std::optional<std::string_view> lastOfDay;
      // Documents come in order of days, so a card's last lot is its newest; when it bears this
      // day's code, the numbering goes on from it. The view points into that lot and must be used
      // before push_back() below, which may move it.
      if (!card.lots.empty() && card.lots.back().number.starts_with(*code)) lastOfDay = card.lots.back().number;
      const std::optional<std::string> number = cards::nextLotNumber(*code, lastOfDay);
      if (!number) return false;
      // The document, position and supplier stay empty until DocumentWriter::write() knows them.
      card.lots.push_back({*number, quantity, day, {}, {}, {}});
      move(card, day, quantity);
      recentSlot(draw, warehouse) = product;
      lines.push_back({product, quantity, card.lots.size() - 1});
    }
    return true;
  }

  // May add fewer lines than count, or none: a position is given up after kIssueTries draws
  // without a product in stock.
  void issue(Draw& draw, int warehouse, Date day, long count, std::vector<Line>& lines) {
    for (long i = 0; i < count; ++i) {
      for (long attempt = 0; attempt < kIssueTries; ++attempt) {
        const long product = recentSlot(draw, warehouse);
        // An empty slot must be ruled out first, since of() would index with -1.
        if (product < 0 || of(product, warehouse).stock == 0) continue;
        // Stock above 0 means some lot still has a rest, and the lots before oldestLive have none,
        // so the search below ends inside the vector.
        DemoCard& card = of(product, warehouse);
        while (card.lots[card.oldestLive].remaining == 0) ++card.oldestLive;
        DemoLot& lot = card.lots[card.oldestLive];
        // Between 1 and the rest of the lot, so a position takes from one lot and the stock cannot
        // go below 0.
        const long quantity = 1 + draw.below(lot.remaining);
        lot.remaining -= quantity;
        move(card, day, -quantity);
        lines.push_back({product, quantity, card.oldestLive});
        break;
      }
    }
  }

 private:
  // quantity is positive for a receipt and negative for an issue; the sums hold both as positive
  // numbers. With today in mid March, a February movement of this year counts for the year alone,
  // and one of last December for neither, though both change the stock.
  void move(DemoCard& card, Date day, long quantity) {
    card.stock += quantity;
    for (auto [start, sums] : {std::pair{monthStart_, &card.month}, std::pair{yearStart_, &card.year}}) {
      if (day < start) continue;
      (quantity > 0 ? sums->received : sums->issued) += quantity > 0 ? quantity : -quantity;
    }
  }

  long& recentSlot(Draw& draw, int warehouse) {
    return recent_[static_cast<std::size_t>(warehouse * kRecentProducts + draw.below(kRecentProducts))];
  }

  DemoDataSize size_;
  Date monthStart_, yearStart_;
  std::vector<DemoCard> cards_;
  std::vector<long> recent_;
};

// The approved documents' tables and the numbering of each warehouse's
// receipts and issues by year.
class DocumentWriter {
  // Where SWW stands among the positions' fields.
  static constexpr int kProductField = 7;

 public:
  DocumentWriter(int warehouses, const std::string& approver)
      : approver_(approver),
        headers_(kHeaders, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "DATAD", "OPIS", "ODBIORCA", "WARTFAKT"}),
        positions_(kPositions, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "NRDOK", "POZYCJA", "DATAD", "SWW", "ILOSC",
                                "CENA", "CENA1", "JEDNW", "PRZEL_JM", "DATA_AKT", "NRKOL"},
                   {"DATAKS", "NR_UZYTK"}),
        indexWidth_(positions_.valid() ? positions_.width(kProductField) : 0),
        serials_(static_cast<std::size_t>(warehouses) * 2, 0),
        years_(static_cast<std::size_t>(warehouses) * 2, 0),
        lastNumbers_(static_cast<std::size_t>(warehouses) * 2) {}

  bool valid() const { return headers_.valid() && positions_.valid(); }
  int indexWidth() const { return indexWidth_; }

  // The document of `lines`; a receipt's lots learn the position that made them.
  void write(Stock& stock, int warehouse, bool receipt, Date day, const std::string& contractor,
             const std::vector<Line>& lines) {
    // Two counters a warehouse, receipts on the even place: warehouse 1 has 2 for receipts and 3
    // for issues. finish() reads the places back the same way.
    const std::size_t counter = static_cast<std::size_t>(warehouse) * 2 + (receipt ? 0 : 1);
    // Numbering begins again with the year: the first receipt of 2025 is 25/0000001. This relies
    // on the days not going back.
    if (years_[counter] != day.year()) serials_[counter] = 0;
    years_[counter] = day.year();
    const std::string number = digits(day.year() % 100, 2) + "/" + digits(++serials_[counter], 7);
    lastNumbers_[counter] = number;
    const std::string code = warehouseNumber(warehouse);
    const char* kind = receipt ? "PZ" : "WZ";
    const char* sign = receipt ? "+" : "-";
    long long total = 0;
    for (const Line& line : lines) total += static_cast<long long>(line.quantity) * priceCents(line.product);
    const std::string receiver = receipt ? std::string() : contractor;
    headers_.append({"M", code, kind, sign, number, day, contractor, receiver, money(total)});
    const std::string month = postedMonth(day);
    long item = 0;
    for (const Line& line : lines) {
      const long price = priceCents(line.product);
      DemoLot& lot = stock.of(line.product, warehouse).lots[line.lot];
      const std::string position = itemNumber(++item);
      // The lot was made before the document had a number; writeProductsAndCards() needs these
      // three later.
      if (receipt) {
        lot.document = number;
        lot.position = position;
        lot.supplier = contractor;
      }
      // The values follow the constructor's field lists one by one, with month and approver_ for
      // the two optional fields at the end.
      positions_.append({"M", code, kind, sign, number, position, day, productIndex(line.product, indexWidth_),
                         line.quantity, money(price), money(salePriceCents(line.product)), kindOf(line.product).unit,
                         1, day, lot.number, month, approver_});
    }
  }

  // The tables' orders, and the numbering counters holding the last
  // number of each warehouse's receipts and issues, so that the next
  // document drawn follows them.
  bool finish() {
    if (!headers_.finish() || !positions_.finish()) return false;
    BulkTable counters(kCounters, {"WYR", "MAGAZYN", "RODZDOK", "PRZYROZ", "WSK", "NUMER"});
    if (!counters.valid()) return false;
    for (std::size_t counter = 0; counter < lastNumbers_.size(); ++counter) {
      if (lastNumbers_[counter].empty()) continue;
      const bool receipt = counter % 2 == 0;
      counters.append({"M", warehouseNumber(static_cast<int>(counter / 2)), receipt ? "PZ" : "WZ", receipt ? "+" : "-",
                       "N", lastNumbers_[counter]});
    }
    return counters.finish();
  }

 private:
  std::string approver_;
  BulkTable headers_;
  BulkTable positions_;
  // Must stay declared after positions_: members are initialised in this order, and its value is
  // read from that table.
  int indexWidth_;
  std::vector<long> serials_;
  std::vector<int> years_;
  std::vector<std::string> lastNumbers_;
};

bool writeDocuments(const DemoDataSize& size, Date today, const std::string& approver, Stock& stock,
                    DemoDataWritten& written, int& indexWidth) {
  DocumentWriter documents(size.warehouses, approver);
  if (!documents.valid()) return false;
  indexWidth = documents.indexWidth();
  // The highest index must fit the field: three places give a limit of 1000, so 999 products pass
  // and 1000 are refused.
  long limit = 1;
  for (int i = 0; i < std::min(indexWidth, 18); ++i) limit *= 10;
  if (size.products >= limit) return false;
  const Vocabulary vocabulary;
  const long first = today.julian() - (kDays - 1);
  Draw draw(kSeed);
  std::vector<Line> lines;
  while (written.positions < size.positions) {
    // Spreads the positions evenly and does not step back. For 1000 positions, 0 written gives day
    // 0, 500 gives 182 and 999 gives 363.
    const long dayOfYear = written.positions * (kDays - 1) / size.positions;
    const Date day = Date::fromJulian(static_cast<std::int32_t>(first + dayOfYear));
    const int warehouse = static_cast<int>(draw.below(size.warehouses));
    // Cut to what is still wanted, so the total comes out at exactly size.positions.
    const long count = std::min(1 + draw.below(kMostPositionsPerDocument), size.positions - written.positions);
    bool receipt = draw.below(100) < kReceiptPercent;
    lines.clear();
    if (!receipt) stock.issue(draw, warehouse, day, count, lines);
    // An issue that found nothing turns into a receipt, as happens while the warehouse is still
    // empty. A pass therefore adds at least one line, and the loop comes to an end.
    if (lines.empty()) {
      receipt = true;
      if (!stock.receive(draw, warehouse, day, count, lines)) return false;
    }
    const long contractor = draw.below(std::ssize(vocabulary.contractors));
    documents.write(stock, warehouse, receipt, day, vocabulary.contractors[static_cast<std::size_t>(contractor)],
                    lines);
    ++written.documents;
    written.positions += std::ssize(lines);
  }
  return documents.finish();
}

// A card's quantities of its stock now, then of its month and its year:
// the stock before each, its receipts and its issues.
using CardQuantities = std::array<long, 7>;
CardQuantities cardQuantities(const DemoCard& card) {
  CardQuantities quantities{card.stock};
  std::size_t at = 1;
  // The opening is worked back from the stock now: with 40 in stock, 30 received and 10 issued in
  // the month, it was 40 - 30 + 10 = 20.
  for (const Turnover& t : {card.month, card.year})
    for (long quantity : {card.stock - t.received + t.issued, t.received, t.issued}) quantities[at++] = quantity;
  return quantities;
}

// The card's fields of those quantities, each followed by its value.
std::vector<Value> cardSums(const CardQuantities& quantities, long price) {
  std::vector<Value> sums;
  for (long quantity : quantities) {
    sums.push_back(Value(quantity));
    sums.push_back(money(static_cast<long long>(quantity) * price));
  }
  return sums;
}

bool writeProductsAndCards(const DemoDataSize& size, Date today, int indexWidth, Stock& stock,
                           DemoDataWritten& written) {
  BulkTable products(kProducts, {"SWW", "NAZWA", "JEDNMIARY", "TOWAR", "CENAAKT", "CENAZA", "CENAD", "AKTYWNY",
                                 "DATAPOCZ", "STANAKT", "STANM_IL", "PRZYM_IL", "ROZM_IL", "STANR_IL", "PRZYR_IL",
                                 "ROZR_IL"});
  BulkTable cards(kCards, {"WYR", "MAGAZYN", "SWW", "JEDNMIARY", "CENAAKT", "DATAPOCZ", "STANAKT", "WARTAKT",
                           "STANM_IL", "STANM_WAR", "PRZYM_IL", "PRZYM_WAR", "ROZM_IL", "ROZM_WAR", "STANR_IL",
                           "STANR_WAR", "PRZYR_IL", "PRZYR_WAR", "ROZR_IL", "ROZR_WAR"});
  BulkTable lots(kLots, {"WYR", "MAGAZYN", "SWW", "NRKOL", "STANAKT", "CENAZA", "CENAD", "DOSTAWCA", "RODZDOK", "NRDOK",
                         "POZYCJA", "JEDNW", "PRZEL_JM", "DATZMIA"});
  if (!products.valid() || !cards.valid() || !lots.valid()) return false;
  const Vocabulary vocabulary;
  const Date first = Date::fromJulian(static_cast<std::int32_t>(today.julian() - (kDays - 1)));
  for (long product = 0; product < size.products; ++product) {
    const std::string index = productIndex(product, indexWidth);
    const ProductKind& kind = kindOf(product);
    const long price = priceCents(product);
    CardQuantities total{};
    // A card is written for each warehouse, also without movements; the product's totals are
    // gathered on the way.
    for (int warehouse = 0; warehouse < size.warehouses; ++warehouse) {
      const DemoCard& card = stock.of(product, warehouse);
      const CardQuantities quantities = cardQuantities(card);
      for (std::size_t i = 0; i < total.size(); ++i) total[i] += quantities[i];
      std::vector<Value> fields{Value("M"), Value(warehouseNumber(warehouse)), Value(index), Value(kind.unit),
                                money(price), Value(first)};
      for (Value& sum : cardSums(quantities, price)) fields.push_back(std::move(sum));
      cards.append(fields);
      ++written.cards;
      // Lots used up are written too, with 0 remaining.
      for (const DemoLot& lot : card.lots)
        lots.append({"M", warehouseNumber(warehouse), index, lot.number, lot.remaining, money(price),
                     money(salePriceCents(product)), lot.supplier, "PZ", lot.document, lot.position, kind.unit, 1,
                     lot.day});
    }
    // kindOf() returns a reference into kKinds, so the pointer difference is the kind's place and
    // finds its converted name. The number makes names differ: product 13 ends in 14.
    const std::string name = vocabulary.names[static_cast<std::size_t>(&kind - kKinds)] + " " + digits(product + 1, 1);
    std::vector<Value> fields{Value(index), Value(name), Value(kind.unit), Value("T"), money(price), money(price),
                              money(salePriceCents(product)), Value(true), Value(first)};
    // STANAKT, then the month's and the year's sums, as on the cards
    for (long quantity : total) fields.push_back(Value(quantity));
    products.append(fields);
    ++written.products;
  }
  // The first failure ends the chain; a table not reached is closed by its destructor with its
  // orders unbuilt.
  return products.finish() && cards.finish() && lots.finish();
}

// One record a warehouse in the warehouse register, so that the approval
// of a whole warehouse and the warehouse checks find it, and the clerks'
// access lists admit them.
bool writeWarehouseRegister(int warehouses, const std::string& clerks) {
  BulkTable everyWarehouse(kWarehouseRegister, {"KOD", "NAZWA", "UZYT"});
  if (!everyWarehouse.valid()) return false;
  for (int warehouse = 0; warehouse < warehouses; ++warehouse)
    everyWarehouse.append({cards::warehouseKey(warehouseNumber(warehouse)), "Magazyn " + std::to_string(warehouse + 1), clerks});
  return everyWarehouse.finish();
}

}  // namespace

// Returns nothing on a refused size or a failed step; records written before the failure stay in
// the tables.
std::optional<DemoDataWritten> writeDemoData(const DemoDataSize& size, Date today, const std::string& approver,
                                             const std::string& clerks) {
  // Positions need a product to draw, as below(0) has no result; 0 positions are accepted and give
  // products and cards without stock.
  if (size.products < 0 || size.positions < 0 || (size.positions > 0 && size.products == 0)) return std::nullopt;
  if (size.warehouses < 1 || size.warehouses > kMostDemoWarehouses) return std::nullopt;
  Stock stock(size, today);
  DemoDataWritten written;
  int indexWidth = 0;
  if (!writeDocuments(size, today, approver, stock, written, indexWidth)) return std::nullopt;
  if (!writeProductsAndCards(size, today, indexWidth, stock, written)) return std::nullopt;
  if (!writeWarehouseRegister(size.warehouses, clerks)) return std::nullopt;
  return written;
}

}  // namespace gm::warehouse
