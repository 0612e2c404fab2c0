#include "warehouse/reports/stock_cards/stock_report_run.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <optional>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/changes/change_register.h"
#include "library/currencies/currency_service.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/status_line.h"
#include "library/catalogue/text_utilities.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/directories.h"
#include "platform/native/file_names.h"
#include "platform/table/area_scope.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/numbers.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/reports/report_page.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/work_rows.h"
#include "warehouse/reports/work_table.h"
#include "warehouse/reports/stock_cards/record_walk.h"
#include "warehouse/reports/stock_cards/stock_card_fields.h"
#include "warehouse/reports/stock_cards/stock_report_computation.h"
#include "warehouse/reports/stock_cards/year_turnover_row.h"

namespace gm::reports::stock_cards {

namespace {

struct ReportedPosition {
  documents::DocumentPosition card;  // the position (named as the walk reads it)

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    documents::DocumentKey::fields(r.card.key, f);
    f("DATAD", r.card.date); f("SWW", r.card.index); f("ILOSC", r.card.quantity); f("CENA", r.card.price);
    f("DATAKS", r.card.postedMonth); f("POZYCJA", r.card.position); f("NRKOL", r.card.lot);
  }
};

// A position as the year's turnover reads it: its card, kind and sign,
// quantity, price and posting month; no document.
struct ReportedMove {
  documents::DocumentPosition card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.card.key.warehouse); f("RODZDOK", r.card.key.kind); f("PRZYROZ", r.card.key.sign);
    f("SWW", r.card.index); f("ILOSC", r.card.quantity); f("CENA", r.card.price); f("DATAKS", r.card.postedMonth);
  }
};

// A header's counterparty, by its key.
struct ReportedHeader {
  documents::DocumentHeader card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    documents::DocumentKey::fields(r.card.key, f);
    f("OPIS", r.card.contractor);
  }
};

struct ReportedLot {
  cards::Lot card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("MAGAZYN", r.card.warehouse); f("SWW", r.card.index); f("NRKOL", r.card.number); f("STANAKT", r.card.stock);
    f("RODZDOK", r.card.documentKind); f("NRDOK", r.card.documentNumber); f("POZYCJA", r.card.position);
  }
};

// A row of the change register as report Z reads it.
struct ReportedChange {
  struct Row {
    std::string table, symbol, field, info, before, after;
    xbase::Date day;
  } card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("NAZWAZB", r.card.table); f("SYMBOL", r.card.symbol); f("POLE", r.card.field); f("INFO", r.card.info);
    f("PRZED", r.card.before); f("PO", r.card.after); f("DATA_ZM", r.card.day);
  }
};

// A PKWiU code with its description.
struct ReportedPkwiu {
  struct Row {
    std::string code, description;
  } card;

  template <class Self, class Field>
  static void fields(Self& r, Field&& f) {
    f("SWW_KU", r.card.code); f("OPIS", r.card.description);
  }
};

using Counterparties = std::unordered_map<std::string, std::string>;

// The counterparty of each document of the headers, by the key's text.
Counterparties counterpartiesOf(table::Table* headers) {
  Counterparties found;
  if (const RecordWalk<documents::DocumentHeader> walk = walkOf<ReportedHeader>(headers))
    walk([&](const documents::DocumentHeader& h) { found.emplace(h.key.text(), text_rule::trimmed(h.contractor)); });
  return found;
}

// What the positions of the tables did to the stock of their cards: sign
// "+" adds, any other sign takes away; repricings move no stock. A
// transfer's counterparty is its other side, another's the header's. The
// positions are read as `Reported` names their fields (a report that
// lists no documents reads none of theirs); one movement serves them all.
template <class Reported>
RecordWalk<StockMovement> movementsOf(std::vector<table::Table*> tables, int valueDecimals,
                                      std::shared_ptr<const Counterparties> counterparties) {
  return [tables, valueDecimals, counterparties](const std::function<void(const StockMovement&)>& visit) {
    StockMovement m;
    for (table::Table* table : tables) {
      if (table == nullptr) continue;
      walkOf<Reported>(table)([&](const documents::DocumentPosition& p) {
        m.kind = text_rule::trimmed(p.key.kind);
        if (m.kind == "PC") return;
        const bool receipt = p.key.sign == "+";
        const double direction = receipt ? 1 : -1;
        m.warehouse = p.key.warehouse;
        m.index = p.index;
        m.date = p.date;
        m.postedMonth = fullMonth(p.postedMonth);
        m.quantity = direction * p.quantity;
        m.value = direction * xbase::roundHalfAway(p.quantity * p.price, valueDecimals);
        m.receipt = receipt;
        m.number = catalogue::trimmed(p.key.number);
        m.position = catalogue::trimmed(p.position);
        m.price = p.price;
        m.lot = p.lot;
        m.counterparty.clear();
        if (counterparties && m.kind == "MM") {
          m.counterparty = text_rule::trimmed(p.key.counterUnit) + " " + text_rule::trimmed(p.key.counterWarehouse);
        } else if (counterparties) {
          const auto found = counterparties->find(p.key.text());
          if (found != counterparties->end()) m.counterparty = found->second;
        }
        visit(m);
      });
    }
  };
}

double numberIn(const std::string& text) { return std::strtod(text_rule::trimmed(text).c_str(), nullptr); }

// The changes of the retail price of the product file noted on the day, in
// the order noted.
RecordWalk<PriceChange> retailPriceChanges(table::Table* changes, xbase::Date day) {
  const RecordWalk<ReportedChange::Row> rows = walkOf<ReportedChange>(changes);
  if (!rows) return {};
  return [rows, day](const std::function<void(const PriceChange&)>& visit) {
    rows([&](const ReportedChange::Row& row) {
      if (text_rule::trimmed(row.field) != "CENAD" || codepage::lower(text_rule::trimmed(row.table)) != "kc" ||
          row.day != day)
        return;
      visit({text_rule::trimmed(row.symbol), text_rule::trimmed(row.info), numberIn(row.before), numberIn(row.after)});
    });
  };
}

// The change register opened for reading in a free work area, closed
// again at the end of the report's computation.
class OpenedChangeRegister {
 public:
  OpenedChangeRegister() : area_(cards::workAreas().firstFree()) {
    const table::SavedAreaState caller(cards::workAreas());
    if (!changes::openChangeTable(area_)) area_ = 0;
  }
  ~OpenedChangeRegister() {
    if (area_ > 0) cards::workAreas().close(area_);
  }
  OpenedChangeRegister(const OpenedChangeRegister&) = delete;
  OpenedChangeRegister& operator=(const OpenedChangeRegister&) = delete;

  table::Table* table() const { return area_ > 0 ? cards::workAreas().table(area_) : nullptr; }

 private:
  int area_;
};

// The descriptions of the PKWiU codes, read once from their dictionary.
std::map<std::string, std::string, std::less<>> pkwiuDescriptions() {
  constexpr int kPkwiuDictionary = 54;
  std::map<std::string, std::string, std::less<>> descriptions;
  const catalogue::TableUse dictionary(kPkwiuDictionary, "E");
  walkOf<ReportedPkwiu>(dictionary.get())([&](const ReportedPkwiu::Row& row) {
    descriptions.emplace(text_rule::trimmed(row.code), text_rule::trimmed(row.description));
  });
  return descriptions;
}

// The user's number without its blanks: a file name holds none.
std::string userSuffix() {
  return catalogue::trimmed(session::UserSession::current().user.number);
}

// The lines of the report handed over in order; the rate table is open
// only for their time.
void computeFromTables(const StockReportOptions& options, table::Table& products, const LineSink& emit) {
  cards::RateCodes rates;
  std::map<std::string, double, std::less<>> vat;
  ComputationInputs inputs;
  inputs.products = productsOf(&products, &options);
  table::Table* stockCards = cards::tableOfAlias("KM");
  inputs.stockCards = stockCardsOf(stockCards, &options);
  if (stockCards != nullptr) inputs.stockCardCount = stockCards->recordCount();
  inputs.admits = warehouseAdmission();
  inputs.vatRate = [&](std::string_view code) {
    auto known = vat.find(code);
    if (known == vat.end()) known = vat.emplace(std::string(code), rates.percent('V', code).value_or(0)).first;
    return known->second;
  };
  inputs.valueDecimals = sessionNumber("A_ROU", 2);
  // Reports 9 and E walk the approved and the archived positions (the
  // archive when it can be opened), report F and the external turnover
  // the approved ones.
  std::optional<catalogue::TableUse> approved, archived, headers, lots;
  if (readsMovements(options)) {
    approved.emplace(documents::tablesOf(documents::DocumentSet::Approved).positions, "E");
    table::Table* archive = nullptr;
    if (readsArchivedMovements(options)) {
      archived.emplace(documents::tablesOf(documents::DocumentSet::Archive).positions, "E");
      archive = archived->get();
    }
    // An archive in the directory of the current positions is those
    // positions again: counted once.
    if (archive != nullptr && approved->get() != nullptr && native::sameEntry(archive->path(), approved->get()->path()))
      archive = nullptr;
    const int decimals = options.report == '9' ? inputs.valueDecimals : sessionNumber("A_ROU2", 2);
    std::shared_ptr<const Counterparties> counterparties;
    if (readsCounterparties(options)) {
      headers.emplace(documents::tablesOf(documents::DocumentSet::Approved).headers, "E");
      counterparties = std::make_shared<const Counterparties>(counterpartiesOf(headers->get()));
    }
    inputs.movements = options.report == 'C' ? movementsOf<ReportedMove>({approved->get(), archive}, decimals, {})
                                             : movementsOf<ReportedPosition>({approved->get(), archive}, decimals,
                                                                             counterparties);
    inputs.yearStart = cardYearStart();
    inputs.cardMonth = fullMonth(sessionText("MKCMC", "0001"));
    inputs.usageFrom = xbase::Date::fromJulian(xbase::today().julian() - 365);
  }
  inputs.positionDecimals = sessionNumber("A_ROU2", 2);
  if (options.report == 'D' && !options.productFile) {
    lots.emplace(cards::kLotsTable, "E");
    inputs.lots = walkOf<ReportedLot>(lots->get());
  }
  inputs.warehouseName = [](std::string_view code) { return warehouseName(code); };
  std::map<std::string, std::string, std::less<>> descriptions;
  if (options.report == 'B') {
    descriptions = pkwiuDescriptions();
    inputs.pkwiuDescription = [&descriptions](std::string_view code) {
      const auto found = descriptions.find(code);
      return found == descriptions.end() ? std::string() : found->second;
    };
  }
  std::optional<OpenedChangeRegister> changeRegister;
  if (options.report == 'Z') {
    changeRegister.emplace();
    inputs.priceChanges = retailPriceChanges(changeRegister->table(), options.changeDay);
  }
  computeLines(options, inputs, emit);
}

}  // namespace

std::string workTableAlias(const StockReportOptions& options) {
  return std::string("FEROB") + options.report + options.variant;
}

std::string workTableFile(const StockReportOptions& options) {
  return workTableAlias(options) + "_" + userSuffix() + ".DBF";
}

// The rate of the report currency for one unit of the price currency at
// today's rates; none when a rate cannot be had.
std::optional<double> reportCurrencyRate(const StockReportOptions& options) {
  return currencies::todaysReportRate(options.priceCurrency, options.reportCurrency);
}

// Report 7's positions at their own prices: the rate of the home currency
// of a document's date (the old zloty before 1995) at today's rates; empty
// for the other reports, none when a rate cannot be had.
std::optional<std::function<double(xbase::Date)>> positionRates(const StockReportOptions& options) {
  if (!positionsAtOwnPrice(options)) return std::function<double(xbase::Date)>();
  const std::optional<double> old = currencies::todaysReportRate(currencies::kOldZloty, options.reportCurrency);
  const std::optional<double> current = currencies::todaysReportRate(currencies::kNewZloty, options.reportCurrency);
  if (!old || !current) return std::nullopt;
  return [old = *old, current = *current](xbase::Date date) {
    return currencies::homeCurrency(date) == currencies::kOldZloty ? old : current;
  };
}

bool runStockReport(const StockReportOptions& options) {
  table::Table* products = cards::tableOfAlias("KC");
  if (products == nullptr) return false;
  const std::optional<double> rate = reportCurrencyRate(options);
  if (!rate) return false;
  const std::optional<std::function<double(xbase::Date)>> positionRate = positionRates(options);
  if (!positionRate) return false;
  if (options.report == 'Z' && !native::fileExists(changes::changeTablePath())) {
    catalogue::ask(codepage::pl852("Brak rejestru zmian: protokołu przeceny nie można sporządzić."), {});
    return false;
  }
  const bool yearTurnover = options.report == 'C';
  const int indexWidth = sessionNumber("DL_S", 15), warehouseWidth = sessionNumber("DL_MG", 3);
  table::Table* work = openNamedWorkTable(
      workTableFile(options), workTableAlias(options),
      yearTurnover ? yearTurnoverFields(indexWidth, warehouseWidth) : workTableFields(indexWidth, warehouseWidth));
  if (work == nullptr) return false;
  const catalogue::BottomRowGuard bottomRow;
  catalogue::showStatus("Przygotowanie danych do wydruku");
  // the lines go into the work table as they are made; the year's
  // turnover holds a card with its months in one record
  if (yearTurnover) {
    WorkRows<YearTurnoverRow> rows(*work);
    YearTurnoverRow card;
    bool started = false;
    computeFromTables(options, *products, [&](StockLineRow& line) {
      convertMoney(line, options, *rate, *positionRate);
      if (line.kind.empty()) {
        if (started) rows.add(std::move(card));  // start() sets every field again
        card.start(std::move(line));
        started = true;
      } else {
        card.add(line);
      }
    });
    if (started) rows.add(card);
    rows.finish();
    return true;
  }
  WorkRows<StockLineRow> rows(*work);
  computeFromTables(options, *products, [&](StockLineRow& line) {
    convertMoney(line, options, *rate, *positionRate);
    rows.add(std::move(line));  // the computation is done with it
  });
  rows.finish();
  return true;
}

StockLineRow stockTotal(const StockReportOptions& options) {
  table::Table* products = cards::tableOfAlias("KC");
  if (products == nullptr) return {};
  std::optional<StockLineRow> total;
  computeFromTables(options, *products, [&](StockLineRow& line) {
    if (!total) total = std::move(line);
  });
  if (!total) return {};
  convertMoney(*total, options, reportCurrencyRate(options).value_or(1));
  return *total;
}

void closeStockWorkTable(const StockReportOptions& options, bool erase) {
  closeNamedWorkTable(workTableAlias(options), erase);
}

std::vector<catalogue::FieldPattern> workTableFields(int indexWidth, int warehouseWidth) {
  const auto text = [](const char* name, int width) {
    return catalogue::FieldPattern{name, 'C', width, 0, {}};
  };
  const auto number = [](const char* name, int decimals) {
    return catalogue::FieldPattern{name, 'N', 17, decimals, {}};
  };
  return {text("MAGAZYN", warehouseWidth), text("SWW", indexWidth), text("NAZWA", 40), text("NAZWA1", 40),
          text("JEDNMIARY", 6), number("CENA", 4), number("ILOSC", 4), number("WARTOSC", 3),
          number("ILOSC2", 4), number("ILOSC3", 4), number("ILOSC4", 4), number("WARTOSC2", 3),
          number("ILOSC5", 4), number("ILOSC6", 4), number("WARTOSC3", 3), number("WARTOSC4", 3),
          number("ILOSC7", 4), number("WARTOSC5", 3), number("WARTOSC6", 3), number("WARTOSC7", 3),
          text("OPIS1", 40), text("OPIS2", 40), catalogue::FieldPattern{"DATA", 'D', 8, 0, {}},
          text("RODZAJ", 1), text("DOKUMENT", 16), text("POZYCJA", 4), catalogue::FieldPattern{"DATA2", 'D', 8, 0, {}},
          catalogue::FieldPattern{"DATA3", 'D', 8, 0, {}}};
}

}  // namespace gm::reports::stock_cards
