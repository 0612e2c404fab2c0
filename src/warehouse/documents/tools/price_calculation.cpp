/*
 * Proposes price levels for the products of a receipt from the prices on its positions, lets the
 * user adjust them on a full screen and writes them to the product cards. The entry points check
 * the right to see prices and the document's sign, then hand one or more positions to a loop that
 * paints, waits for a key and acts on it. Proposals live in memory until End writes them together,
 * and Esc drops them. Card locks are released before the screen is painted, so the write finds and
 * locks each card anew.
 */
#include "warehouse/documents/tools/price_calculation.h"

#include <cstdio>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/alert.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/posting_settings.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/rate_codes.h"
#include "warehouse/documents/document_sets.h"
#include "warehouse/documents/document_tables.h"
#include "warehouse/documents/register_keys_off.h"
#include "warehouse/documents/session_values.h"
#include "warehouse/documents/tools/position_edit.h"

namespace gm::documents {
namespace {

using catalogue::padded;
using catalogue::polish;
using catalogue::trimmed;
using xbase::Value;

constexpr int kColumns = cards::kPriceLevels;
// A position takes one heading line and four price lines, so the three shown start at rows 4, 9
// and 14, and the legend follows at 4 + 3 * 5 = 19.
constexpr int kFirstRow = 4, kRowsPerPosition = 5, kShownPositions = 3, kColumnWidth = 12, kFirstColumn = 6;
// Below the last position's rows, one line each.
constexpr int kLegendRow = kFirstRow + kShownPositions * kRowsPerPosition;

// The price column chosen, kept while the module runs.
struct CalculationMemory {
  explicit CalculationMemory(xbase::Context&) {}
  // A zero-based index into the price levels, not the level's number; the arrow keys wrap it
  // within 0 to kColumns - 1.
  int column = 0;
};

// What the screen needs of one position; only the position member goes on to the write. Without a
// product card the name stays empty, and cardPrice and current stay zero.
struct Shown {
  CalculatedPosition position;
  std::string name;
  double cardPrice = 0;
  LevelPrices current{};
};

// Right-aligned to 11 characters by default, which leaves a blank between cells in columns 12
// wide.
std::string amount(double value, const char* format = "%11.2f") {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The number is one character narrower than in amount(), so that with the sign the cell is again
// 11 wide.
std::string percent(double value) { return amount(value, "%10.2f") + "%"; }

// The positions of the document (or the current one) with their proposals.
std::vector<Shown> calculated(const std::vector<DocumentPosition>& positions) {
  const std::optional<cards::PostingSettings> settings = cards::postingSettingsFromSession();
  cards::CardStore store(false);
  cards::RateCodes rates;
  std::vector<Shown> shown;
  for (const DocumentPosition& p : positions) {
    Shown s;
    s.position.index = p.index;
    s.position.documentPrice = p.price;
    // A position whose card is not found still enters the list, so the screen shows every position
    // it was given.
    if (const auto product = store.valid() ? store.findProduct(p.index) : std::nullopt) {
      s.name = product->record.name.substr(0, 25);
      s.cardPrice = product->record.price;
      s.current = product->record.levels;
      // Without posting settings there are no rules to apply, and the card's own levels are
      // offered as the proposals.
      s.position.proposals = settings ? proposedLevels(product->record, p.price, settings->levels,
                                                       rates.ratesOf(product->record))
                                      : product->record.levels;
    }
    shown.push_back(std::move(s));
  }
  store.releaseLocks();
  return shown;
}

void paint(console::Console& console, const std::vector<Shown>& shown, int current, int top, int column) {
  console::Screen& screen = console.screen();
  const console::Attr normal = screen::roleAttr(screen::role::Normal);
  const console::Attr marked = screen::roleAttr(screen::role::Highlighted);
  screen.fill({kFirstRow - 1, 0, 22, 79}, ' ', normal);
  std::string heading = padded("", kFirstColumn);
  // The session name of a heading is built from the level's number in kPriceLevelNumbers, while
  // the prices below it are taken by plain index.
  for (int level = 0; level < kColumns; ++level)
    heading += padded(trimmed(textValue("MKCCENA" + std::to_string(cards::kPriceLevelNumbers[level]))), kColumnWidth);
  screen.write(kFirstRow - 1, 0, heading, normal);
  for (int i = 0; i < kShownPositions && top + i < static_cast<int>(shown.size()); ++i) {
    const Shown& s = shown[static_cast<std::size_t>(top + i)];
    const CalculatedPosition& p = s.position;
    const int row = kFirstRow + i * kRowsPerPosition;
    screen.write(row, 0, padded(trimmed(p.index), 15) + " " + padded(s.name, 25) + " KP:" + amount(s.cardPrice) +
                             " Dok:" + amount(p.documentPrice),
                 top + i == current ? marked : normal);
    const char* labels[] = {"KP:", "Dok:", "Mar:", "Zysk"};
    for (int line = 0; line < 4; ++line) {
      screen.write(row + 1 + line, 0, labels[line], normal);
      // For a document price of 80 and a proposal of 100, the lines under the card's own price
      // read 100.00, 25.00% and 20.00.
      for (int level = 0; level < kColumns; ++level) {
        const double proposal = p.proposals[static_cast<std::size_t>(level)];
        const std::string cell = line == 0   ? amount(s.current[static_cast<std::size_t>(level)])
                                 : line == 1 ? amount(proposal)
                                 : line == 2 ? percent(marginOnCost(proposal, p.documentPrice))
                                             : amount(proposal - p.documentPrice);
        // Only the proposal line can be marked, as it is the one that Enter edits.
        const bool selected = line == 1 && level == column && top + i == current;
        screen.write(row + 1 + line, kFirstColumn + level * kColumnWidth, cell, selected ? marked : normal);
      }
    }
  }
  const char* legend[] = {"KP   -wg Kartoteki Produktów", "Dok. -naliczona na podstawie ceny z dokumentu",
                          "Mar. -marża ceny naliczonej do ceny z dokumentu",
                          "Zysk -zysk brutto (cena naliczona-cena z dokumentu)",
                          " ->,<-,TAB - następna cena, ENTER-aktualizacja, END - zapis cen do Kart.Prod."};
  for (int line = 0; line < 5; ++line) screen.write(kLegendRow + line, 0, polish(legend[line]), normal);
}

// The three linked fields of one proposal; the price edited.
std::optional<double> editProposal(console::Console& console, double proposal, double documentPrice, bool single) {
  // The margin here is taken on the selling price, while the table shows it on the document price:
  // 100 over 80 opens as 20 here and stands as 25% there.
  Value price(proposal), margin(marginOnPrice(proposal, documentPrice)), profit(proposal - documentPrice);
  std::vector<std::unique_ptr<screen::FormField>> fields;
  const auto field = [&](Value& v, int row, const char* prompt, std::string picture) {
    fields.push_back(std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, 8, console::bindTo(v), "KALK", std::move(picture))));
    fields.back()->prompt = polish(prompt);
  };
  field(price, 0, "Cena  :", textValue("MEMGR"));
  field(margin, 1, "Marża :", single ? "999.99" : "9999.99");
  field(profit, 2, "Zysk  :", textValue("MEMGR"));
  // The price is the master value: whichever field was edited is first turned into a price, and
  // all three are derived from it. With a document price of 80, a margin of 20 gives a price of
  // 100 and a profit of 20. The gets are set as well as the bound values, so that the fields not
  // being edited follow.
  const auto settle = [&](double newPrice) {
    price = Value(newPrice);
    margin = Value(marginOnPrice(newPrice, documentPrice));
    profit = Value(newPrice - documentPrice);
    fields[0]->get->setValue(price);
    fields[1]->get->setValue(margin);
    fields[2]->get->setValue(profit);
  };
  fields[0]->get->setValid([&](console::Get& get) {
    settle(get.value().numOr(0));
    return true;
  });
  fields[1]->get->setValid([&](console::Get& get) {
    const double newPrice = priceOfMargin(get.value().numOr(0), documentPrice);
    settle(newPrice);
    return true;
  });
  fields[2]->get->setValid([&](console::Get& get) {
    settle(documentPrice + get.value().numOr(0));
    return true;
  });
  std::vector<screen::FormField*> pointers;
  for (const auto& f : fields) pointers.push_back(f.get());
  if (screen::formDialog(console, "", pointers, {}) == 0) return std::nullopt;
  // Each validator settles the price, so returning it alone also carries a change made through the
  // margin or the profit.
  return price.numOr(proposal);
}

void calculate(const std::vector<DocumentPosition>& positions) {
  console::Console* console = console::currentConsole();
  if (console == nullptr || positions.empty()) return;
  const RegisterKeysOff keysOff;
  const console::ScreenRegionGuard kept(console->screen(), console::Screen::kFull);
  console->screen().write(2, 0, padded(polish("Kalulacja cen w KP na podstawie ceny z dokumentu"), 80),
                          screen::roleAttr(screen::role::Message));
  std::vector<Shown> shown = calculated(positions);
  // A reference into the context's memory, so the column left here is the one marked when the
  // screen is next opened.
  int& column = xbase::context().extension<CalculationMemory>().column;
  int current = 0, top = 0;
  const int last = static_cast<int>(shown.size()) - 1;
  for (;;) {
    // Scrolls only as far as needed to keep the current position among the three shown. With
    // current at 5 the top may be 3 to 5, so a top of 0 becomes 3 and a top of 4 stays. The lower
    // bound never exceeds current, as clamp requires.
    top = std::clamp(top, std::max(0, current - kShownPositions + 1), current);
    paint(*console, shown, current, top, column);
    const int key = console->keyboard().waitKey();
    if (key == console::key::Esc) return;
    // Adding kColumns - 1 steps left without going below zero, so Left from column 0 lands on the
    // last column.
    if (key == console::key::Tab || key == console::key::Right) column = (column + 1) % kColumns;
    else if (key == console::key::Left) column = (column + kColumns - 1) % kColumns;
    else if (key == console::key::Down) current = std::min(current + 1, last);
    else if (key == console::key::Up) current = std::max(current - 1, 0);
    else if (key == console::key::Enter) {
      CalculatedPosition& p = shown[static_cast<std::size_t>(current)].position;
      // A reference into the list, so an accepted edit is what the next paint shows and End
      // writes; a cancelled form leaves the proposal as it was.
      double& proposal = p.proposals[static_cast<std::size_t>(column)];
      if (const auto edited = editProposal(*console, proposal, p.documentPrice, shown.size() == 1)) proposal = *edited;
    } else if (key == console::key::End) {
      // All positions are sent, including those the user never edited, so their calculated
      // proposals reach the cards too. The screen closes after the write even when some cards were
      // skipped.
      std::vector<CalculatedPosition> written;
      for (const Shown& s : shown) written.push_back(s.position);
      const std::vector<std::string> skipped = writeLevelPrices(written);
      if (!skipped.empty()) {
        std::string names;
        for (const std::string& index : skipped) names += " " + trimmed(index);
        catalogue::ask(polish("Karty używane na innym stanowisku - ceny nie zmienione:") + names, {});
      }
      return;
    }
  }
}

// The current document of the register, when it is a receipt and the user
// may see prices (the whole screen is prices and End sets them).
std::optional<DocumentHeader> receipt() {
  if (cards::pricesHidden()) {
    catalogue::ask(polish("Brak uprawnień"), {});
    return std::nullopt;
  }
  table::Table* headers = headerTable(SetSide::Browsed);
  // With no header to read the tool ends silently; only a missing right or a wrong sign gives a
  // message.
  if (headers == nullptr || headers->eof()) return std::nullopt;
  const DocumentHeader header = currentRecord<DocumentHeader>(*headers);
  if (header.key.sign != "+") {
    catalogue::ask(polish("Dokument nie jest przychodowy!"), {});
    return std::nullopt;
  }
  return header;
}

}  // namespace

// Starts from the card's levels, so a level keeps its present price when its rule has the margin
// kind 'N' or levelPrice gives no price. Rules and levels are matched by index.
LevelPrices proposedLevels(const cards::ProductCard& product, double documentPrice,
                           const cards::LevelSettings& settings, const cards::ProductRates& rates) {
  LevelPrices proposals = product.levels;
  for (std::size_t level = 0; level < proposals.size(); ++level) {
    const cards::LevelRule& rule = settings.levels[level];
    if (rule.marginKind == 'N') continue;
    if (const auto price = cards::levelPrice(documentPrice, rates.margin(rule.marginKind), rule.way, rule.gross, rates.vat))
      proposals[level] = *price;
  }
  return proposals;
}

// The gain as a percentage of the document price: 100 over 80 gives 25. A zero document price
// gives 0 instead of a division by zero.
double marginOnCost(double price, double documentPrice) {
  return documentPrice == 0 ? 0 : (price - documentPrice) / documentPrice * 100;
}

// The gain as a percentage of the selling price: 100 over 80 gives 20. A zero price gives 0.
double marginOnPrice(double price, double documentPrice) {
  return price == 0 ? 0 : (price - documentPrice) / price * 100;
}

// The inverse of marginOnPrice: a margin of 20 on 80 gives 80 * 100 / 80 = 100. No price yields a
// margin of 100 on a positive document price, and 0 is returned there to avoid dividing by zero.
double priceOfMargin(double margin, double documentPrice) {
  return margin == 100 ? 0 : documentPrice * 100 / (100 - margin);
}

// Returns the indexes of the products whose prices were not written; an empty result means that
// every card was updated.
std::vector<std::string> writeLevelPrices(const std::vector<CalculatedPosition>& positions) {
  std::vector<std::string> skipped;
  // Used here for its tables and its commit alone; no position is locked or changed.
  PositionEdit edit(DocumentSet::Working);
  if (!edit.valid()) {
    for (const CalculatedPosition& p : positions) skipped.push_back(p.index);
    return skipped;
  }
  cards::CardStore& store = edit.tables().cards();
  for (const CalculatedPosition& p : positions) {
    const auto product = store.findProduct(p.index);
    // A missing card and one that cannot be locked are treated alike: the index is reported and
    // the remaining cards still go ahead.
    std::optional<cards::ProductCard> locked = product ? store.products().lock(product->recno, false) : std::nullopt;
    if (!locked) {
      skipped.push_back(p.index);
      continue;
    }
    // Only the levels are replaced in the record that lock() returned, so its other fields go back
    // as they were when locked.
    locked->levels = p.proposals;
    store.products().update(product->recno, *locked);
  }
  if (!edit.commit()) {
    // A failed commit writes no card, so every index is reported; clearing first keeps those
    // already skipped from being named twice.
    skipped.clear();
    for (const CalculatedPosition& p : positions) skipped.push_back(p.index);
  }
  return skipped;
}

void registerPriceCalculation(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  // Offers all positions of the receipt at once; for a document without positions calculate()
  // returns before it draws anything.
  table.add("KALK_CENN", [](Args&) {
    if (const auto header = receipt())
      if (table::Table* positions = positionTable(SetSide::Browsed)) {
        std::vector<DocumentPosition> all;
        for (const StoredPosition& p : documentPositions(*positions, header->key)) all.push_back(p.position);
        calculate(all);
      }
    return Value();
  }, Reach::Program);
  table.add("KALK_CENP", [](Args&) {
    table::Table* positions = positionTable(SetSide::Browsed);
    // The header is checked before the position, so the refusal messages appear even when there is
    // no position to calculate.
    if (!receipt() || positions == nullptr || positions->eof()) return Value();
    calculate({currentRecord<DocumentPosition>(*positions)});
    return Value();
  }, Reach::Program);
}

}  // namespace gm::documents
