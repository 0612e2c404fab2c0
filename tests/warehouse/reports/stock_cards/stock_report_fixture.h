// The fixture of the stock-card report tests: a small data set of two
// products on the cards of two warehouses built by code, the report printed
// into a print file or exported to CSV and read back, the screens recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <tuple>

#include "library/catalogue/catalogue_state.h"
#include "library/catalogue/open_api.h"
#include "library/output/print_target.h"
#include "library/output/printer_list.h"
#include "library/output/report_driver.h"
#include "library/output/screen_preview.h"
#include "library/screen/colour_roles.h"
#include "library/session/session_user.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/console/headless_backend.h"
#include "platform/native/directories.h"
#include "platform/xbase/functions.h"
#include "support/current_directory.h"
#include "support/data_set_builder.h"
#include "support/file_contents.h"
#include "support/print_file_lines.h"
#include "library/output/file_exports.h"
#include "library/changes/change_register.h"
#include "platform/xbase/clock.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/reports/stock_cards/stock_report_run.h"

namespace gm::reports::stock_cards {

using xbase::Value;

// Builds a small warehouse in a data set, runs a stock-card report against it and hands the result
// back as lines, screen rows or CSV cells. The constructor lays down the basic products and cards,
// and a test adds its own before it runs a report. Printing, preview and export share one path:
// the tables are opened, the choice is put into session parameters, and a hook starts the report
// once the output driver calls it. They differ just in the driver they pass in. Document numbers,
// print files and recorded screens are counted per test object.
struct Day {
  int year = 0, month = 0, day = 0;
};

class StockReportPrint : public ::testing::Test {
 protected:
  // The hooks and the session are set before the data, and the cards come last because they refer
  // to the products by index. Tests compare whole totals, so another card here changes them: the
  // four cards are worth 25 + 0 + 10 + 12 = 47.
  StockReportPrint() {
    // Replaces the function for the lifetime of the fixture and passes the call on to KONWYDKA
    // without arguments; ENDWYDR below does nothing and returns an empty value.
    hooks.add("KONWYDR", [](xbase::Args&) { return xbase::functions().call("KONWYDKA", xbase::ValueList{}); });
    hooks.add("ENDWYDR", [](xbase::Args&) { return Value(); });
    screen::buildColourRoles(screen::kDefaultColourSlots);
    session::UserSession::current().moduleNumber = 5;
    output::PrinterList::current().loaded = true;
    product("A1", codepage::pl852("Śruba"), "szt", "23");
    product("B2", "Nakretka", "kg", "");
    set.rateCode("V23", 23);
    set.parameter("MEMIL1", Value("9999999.999")).parameter("MEMWAR1", Value("99999999.99"));
    set.parameter("MEMGR1", Value("9999999.99"));
    // Warehouse codes are padded on the left to three characters, and a card added by a test needs
    // the same form to fall into the same warehouse.
    card("  1", "A1", 10, 2.5, 0, 0, {2026, 5, 1}, "R1");
    card("  1", "B2", 0, 4, 0, 0);
    // This card has 4 pieces against a minimum of 6, and the next one has 3 pieces with 5
    // reserved, so the limit and reservation reports each find a case.
    card("  2", "A1", 4, 2.5, 6, 1, {2026, 7, 1}, "R2");
    card("  2", "B2", 3, 4, 0, 5);
  }

  void product(const char* index, const std::string& name, const char* unit, const char* vatCode) {
    cards::ProductCard p;
    p.index = index;
    p.name = name;
    p.goods = "T";
    p.unitOfMeasure = unit;
    p.vatCode = vatCode;
    set.product(p);
  }

  // The value is worked out from stock and price, so these cards cannot disagree with themselves.
  // The whole reservation goes to invoices, and the month and year sums keep their defaults.
  void card(const char* warehouse, const char* index, double stock, double price, double minimum, double reserved,
            Day lastIssue = {}, const char* location = "") {
    cards::StockCard c;
    // Year 0 marks a day that was not given; the card's last issue then stays an empty date.
    if (lastIssue.year != 0) c.lastIssue = xbase::Date::fromYmd(lastIssue.year, lastIssue.month, lastIssue.day);
    c.location = location;
    c.warehouse = warehouse;
    c.index = index;
    c.stock = stock;
    c.price = price;
    c.value = stock * price;
    c.minimum = minimum;
    c.reserved.invoices = reserved;
    set.stockCard(c);
  }

  // A card of C3 in warehouse 1 with its start-of-year and start-of-month
  // stock.
  void cardOfC3(double yearOpening, double yearValue, double monthOpening) {
    // Adds just the card. The constructor makes no product C3, so a test that needs its name or
    // unit has to add the product itself. Price and value are left at their defaults, whatever the
    // opening sums are.
    cards::StockCard c;
    c.warehouse = "  1";
    c.index = "C3";
    c.stock = 5;
    c.year.openingQuantity = yearOpening;
    c.year.openingValue = yearValue;
    c.month.openingQuantity = monthOpening;
    set.stockCard(c);
  }

  // An approved or archived document of one position (of C3 unless told)
  // in warehouse 1 at 2.5.
  void movement(documents::DocumentSet into, const char* sign, Day day, double quantity, const char* posted = "",
                const char* index = "C3", const char* kind = nullptr, const char* contractor = "") {
    documents::DocumentHeader h;
    h.date = xbase::Date::fromYmd(day.year, day.month, day.day);
    // Without a given kind the sign decides: a plus makes a PZ, anything else a WZ. The sign is
    // read through its pointer, so it must not be null. The counter goes up before use, which
    // gives each document of a test its own number, starting from 1.
    h.key = {"M", "  1", kind != nullptr ? kind : *sign == '+' ? "PZ" : "WZ", sign, std::to_string(++documentsMade), "", ""};
    h.contractor = contractor;
    documents::DocumentPosition p;
    p.index = index;
    p.quantity = quantity;
    p.price = 2.5;
    p.postedMonth = posted;
    set.document(into, h, {p});
  }

  // The directory has to exist on disk and the catalogue has to point the class at it; either step
  // alone would leave the archive out of reach.
  void useArchive() {
    native::createDirectories(set.root() + "/ARCH");
    xbase::context().extension<catalogue::CatalogueState>().classDirectories.set("09_MAG", "\\ARCH\\");
  }

  // The report chosen with these session values, run by `run`.
  template <class Run>
  void chosen(const char* table, const char* report, const char* variant, Run&& run) {
    EXPECT_TRUE(catalogue::openTable(cards::kStockCardsTable, ""));
    EXPECT_TRUE(catalogue::openTable(cards::kProductsTable, ""));
    // The hook below reads these parameters when the report starts, so they must be set before the
    // run. They stay set afterwards, and a second report in the same test overwrites them.
    set.parameter("AKC", Value(table)).parameter("WZEST", Value(report)).parameter("WWERS", Value(variant));
    // The override lasts until this method returns, so the callable has to finish the report
    // before it returns. A report that does not run is signalled through TWYB, since the hook's
    // own return value is the same in both cases.
    const xbase::FunctionOverride startHook("STARTWYDR", [](xbase::Args&) {
      if (!runStockReport(StockReportOptions::fromSession())) xbase::context().memvars.assign("TWYB", Value("R"));
      return Value();
    });
    run();
  }

  // The report printed into a print file; its lines.
  std::vector<std::string> print(const char* table, const char* report, const char* variant) {
    // Each call gets a new name, RAPORT1.PRN, then RAPORT2.PRN, so a test that prints twice never
    // reads the lines of its first print.
    const std::string file = "RAPORT" + std::to_string(++prints) + ".PRN";
    chosen(table, report, variant, [&] {
      // Output is directed to the file before printing and ended before the file is read. The name
      // has no directory: it lands in the data set's root because that is the current directory
      // during the test.
      EXPECT_TRUE(output::directOutputToFile(file, false));
      output::printReport({"Raport", "KA", {}});
      EXPECT_TRUE(output::endOutputToFile());
    });
    return testing::printFileLines(set.root() + "/" + file);
  }

  // The report on the screen: the rows of the preview's first screen, the
  // frame's sides left out.
  std::vector<std::string> preview(const char* table, const char* report, const char* variant) {
    // The recorder and both keys are put in place before the report starts, because the preview
    // reads its keys while the call is running: first the mark that records the screen, then Esc
    // to leave.
    recordScreens();
    screens.clear();
    keys({kSnapshot, console::key::Esc});
    chosen(table, report, variant, [&] { output::previewReport({"Raport", "KA", {}}); });
    std::vector<std::string> rows;
    // A report that never reached the preview's key reading leaves no screen, and taking the last
    // one of an empty list would be undefined.
    if (screens.empty()) return rows;
    std::istringstream screen(screens.back());
    // The frame character takes three bytes in UTF-8, so its size in bytes is what has to be cut
    // from each end.
    const std::string side = "\u2502";
    for (std::string row; std::getline(screen, row);) {
      if (row.starts_with(side)) row.erase(0, side.size());
      if (row.ends_with(side)) row.erase(row.size() - side.size());
      rows.push_back(row);
    }
    return rows;
  }

  // The report exported to CSV with ";", read back as rows of cells.
  std::vector<std::vector<std::string>> csvRows(const char* table, const char* report, const char* variant) {
    // The sink gathers the export in memory, and the same separator is used for reading it back.
    output::CsvExport sink(';', false);
    chosen(table, report, variant, [&] { output::runReportInto({"Raport", "KA", {}}, sink); });
    return readCsv(sink.bytes(), ';');
  }

  // A reader of quoted CSV: a quoted cell may hold the separator and
  // doubled quotes; rows end in CR LF.
  static std::vector<std::vector<std::string>> readCsv(const std::string& bytes, char separator) {
    // Starts with one row holding one empty cell, so there is a current cell from the first byte
    // on. As an example, a;"b""c" with its line end is read as one row with the cells a and b"c.
    std::vector<std::vector<std::string>> rows(1, std::vector<std::string>(1));
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const char c = bytes[i];
      // Taken anew for each byte, since adding a cell or a row may move the cells in memory and
      // leave an older reference dangling.
      std::string& cell = rows.back().back();
      if (quoted) {
        // This test comes before the one for a closing quote; the other way round a doubled quote
        // would end the cell. The extra step skips the second quote of the pair.
        if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
          cell += '"';
          ++i;
        } else if (c == '"') {
          quoted = false;
        } else {
          cell += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == separator) {
        rows.back().emplace_back();
      } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        rows.emplace_back(1);
        ++i;
      } else {
        cell += c;
      }
    }
    // The last line end has already opened a new row, which is removed here. The input therefore
    // has to end in CR LF, or its last real row would be lost; empty input gives no rows.
    rows.pop_back();  // after the last line end
    return rows;
  }

  // A product with its price levels and PKWiU code, beside the fixture's.
  struct ProductWithCode {
    cards::ProductCard card;
    std::string pkwiu, supplier, kind, unit2 = "opak";
    double factor2 = 5;

    // Hands the card's own fields to the visitor first and then the extra columns, so one append
    // writes both into the same record.
    template <class Self, class Field>
    static void fields(Self& r, Field&& f) {
      cards::ProductCard::fields(r.card, f);
      f("SWW_KU", r.pkwiu); f("DOSTAWCA", r.supplier); f("RODZT", r.kind);
      f("JEDNMIARY2", r.unit2); f("PRZEL_JM2", r.factor2);
    }
  };
  void pricedProduct(const char* index, std::array<double, cards::kPriceLevels> levels, const char* pkwiu,
                     const char* name = nullptr, const char* supplier = "", const char* kind = "") {
    // The second unit and its factor of 5 are left as the struct sets them, so products made here
    // have packs too. A null name falls back to the index.
    ProductWithCode p;
    p.supplier = supplier;
    p.kind = kind;
    p.card.index = index;
    p.card.name = name != nullptr ? name : index;
    p.card.goods = "T";
    p.card.unitOfMeasure = "szt";
    p.card.vatCode = "23";
    p.card.levels = levels;
    p.pkwiu = pkwiu;
    set.append(cards::kProductsTable, p);
  }

  // The words of a printed line.
  static std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> found;
    std::istringstream in(line);
    for (std::string word; in >> word;) found.push_back(word);
    return found;
  }

  // Keeps the order of the lines and returns an empty list when nothing matches, so a caller that
  // takes the first line has to allow for that.
  static std::vector<std::string> containing(const std::vector<std::string>& lines, std::string_view text) {
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.find(text) != std::string::npos; });
    return found;
  }

  // The screen's rows as UTF-8 text, recorded at a snapshot mark while a
  // menu, form or preview reads keys.
  static constexpr int kSnapshot = console::HeadlessBackend::kMarker;
  void recordScreens() {
    // The cast holds because the console below is built with a headless backend. The callback
    // keeps a pointer to the fixture, and each mark adds one screen, so the newest is the last.
    static_cast<console::HeadlessBackend&>(console.backend()).onMarker([this] {
      std::string text;
      for (int r = 0; r < console::Screen::kRows; ++r) text += console.screen().rowUtf8(r) + "\n";
      screens.push_back(text);
    });
  }
  void keys(std::initializer_list<int> codes) {
    for (int c : codes) static_cast<console::HeadlessBackend&>(console.backend()).push(c);
  }

  // The order of these members matters: the current directory is taken from the data set's root,
  // and the scope needs a built console. They are destroyed in reverse, so the scope ends before
  // its console and the directory guard before the data set.
  testing::DataSetBuilder set;
  int prints = 0, documentsMade = 0;
  std::vector<std::string> screens;
  xbase::FunctionOverrides hooks;
  testing::CurrentDirectory here{set.root()};
  console::Console console{std::make_unique<console::HeadlessBackend>()};
  console::ConsoleScope consoleScope{console};
};

}  // namespace gm::reports::stock_cards
