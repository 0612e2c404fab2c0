/*
 * Keeps the pairs of product (SWW) and substitute (SUBSTYTUT) in the SUBI table: a register window
 * under the product or stock card, a form to add or change a pair, and a printed listing. The
 * registered SUBI functions open the table, and runSubstitutes then declares the session variables
 * and starts the dictionary register, which works through the hooks given here. Rows and listing
 * add name, stock, free quantity and price looked up in the card tables. AKC tells whether the
 * caller is the stock card register ("KM"), and R_INDEKS_KC holds the product whose pairs are
 * shown. On leaving, the card is loaded and painted again, because it may have moved to a
 * substitute.
 */
#include "warehouse/admin/substitutes.h"

#include <algorithm>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/text_utilities.h"
#include "library/output/page_header.h"
#include "library/output/report_driver.h"
#include "library/screen/colour_roles.h"
#include "library/screen/register_run.h"
#include "platform/console/keys.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/picture.h"
#include "warehouse/admin/dictionary_listings.h"
#include "warehouse/admin/dictionary_register.h"
#include "warehouse/cards/caller_keys.h"
#include "warehouse/cards/card_buffers.h"
#include "warehouse/cards/card_form_fields.h"
#include "warehouse/cards/card_screen.h"
#include "warehouse/cards/card_removal.h"
#include "warehouse/cards/card_store.h"
#include "warehouse/cards/card_tables.h"
#include "warehouse/cards/price_visibility.h"
#include "warehouse/cards/session_values.h"
#include "warehouse/cards/stock_formulas.h"

namespace gm::admin {
namespace {

using catalogue::polish;
using catalogue::trimmed;
using cards::textValue;
using xbase::Value;

constexpr const char* kSuffix = "SUBI";
// Order numbers of the SUBI table. The first has the key SWW + SUBSTYTUT, the second SUBSTYTUT +
// SWW; the seeks below build their keys in that sequence, each part padded to its field.
constexpr int kByProduct = 1;
constexpr int kBySubstitute = 2;

// Works only while SUBI is open; the functions registered at the end hold it open for the whole
// run of the register.
table::Table& substituteTable() { return *cards::tableOfAlias("SUBI"); }

std::string current(std::string_view field) { return cards::fieldText(substituteTable(), field); }

// A substitute without a product card keeps these defaults, so its row still appears, with zeros
// and no name.
struct Figures {
  double stock = 0, available = 0, price = 0;
  std::string name;
  bool blinking = false;
};

// The product's stock less what its stock cards hold reserved, in every
// warehouse.
double availableOverAllWarehouses(cards::CardStore& store, const std::string& index, double stock) {
  // Expected receipts and deliveries count against the reservations. With stock 100, issues of 30
  // and receipts of 10, 20 are reserved and 80 are free; with stock 10 and issues of 30 the result
  // is 0, not -20. When receipts and deliveries outweigh the rest, the result exceeds the stock.
  double reserved = 0;
  for (const cards::StockCard& card : store.stockCardsOf(index))
    reserved += card.reserved.issues + card.reserved.other + card.reserved.invoices - card.reserved.receipts -
                card.reserved.deliveries;
  return std::max(0.0, stock - reserved);
}

// The substitute's stock, free quantity and price as the register in hand
// shows them.
Figures figuresOf(const std::string& substitute) {
  Figures f;
  cards::CardStore store(false);
  if (!store.valid()) return f;
  const auto product = store.findProduct(substitute);
  if (product) {
    f.name = product->record.name;
    table::Table& products = store.products().records().table();
    // The flag is read from the table's current record, not from the found product, so nothing may
    // move the table between the lookup and this point. A table without the field gives false.
    const int blink = products.layout().find("WSK_MIG");
    f.blinking = blink >= 0 && products.field(blink).logicalOr(false);
  }
  // In the stock card register the figures are those of one warehouse, R_MAGAZYN; otherwise they
  // come from the product card. The name comes from the product card in both cases.
  if (textValue("AKC") == "KM") {
    // A card counts only if its warehouse and index together equal the ones asked for; otherwise
    // stock, free quantity and price stay zero.
    if (const auto card = store.findStockCard(textValue("R_MAGAZYN"), substitute);
        card && card->record.warehouse + card->record.index == store.warehouseText(textValue("R_MAGAZYN")) + store.indexText(substitute)) {
      const cards::Reservations& r = card->record.reserved;
      f.stock = card->record.stock;
      // With stock 50, issues 8, invoices 5, other 2 and receipts 10, 45 are free. The result is
      // held at zero from below.
      f.available = std::max(0.0, f.stock - r.issues - r.invoices - r.other + r.receipts + r.deliveries);
      f.price = card->record.price;
    }
    return f;
  }
  if (!product) return f;
  f.stock = product->record.stock;
  f.available = availableOverAllWarehouses(store, substitute, f.stock);
  f.price = product->record.price;
  return f;
}

// The price as the user may see it.
std::string shownPrice(double price) {
  return cards::unlessHidden(xbase::transform(Value(price), textValue("MEMGR")).value_or(""));
}

int nameWidth() {
  // The name takes what the other columns leave. With the default widths that is 73 - 20 - 13 - 26
  // = 14, and the heading line comes to 21 + 15 + 13 + 14 + 14 = 77 characters, columns 2 to 78
  // inside the frame.
  return 73 - cards::intValue("DL_S", 20) - cards::intValue("DL_C", 13) - 2 * cards::intValue("DL_I", 13);
}

std::string heading() {
  // Aligns to the right and leaves a text longer than its column uncut. The length is taken after
  // polish(), as that is what gets written.
  const auto right = [](std::string text, int width) {
    text = catalogue::polish(text);
    return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
  };
  // The last two widths are one larger to take in the blank that separates the columns in a row.
  return catalogue::padded("Substytut", static_cast<std::size_t>(cards::intValue("DL_S", 20) + 1)) +
         catalogue::padded("Nazwa", static_cast<std::size_t>(nameWidth() + 1)) + right("Stan akt.", cards::intValue("DL_I", 13)) +
         right("Do sprzedaży", cards::intValue("DL_I", 13) + 1) + right("Cena", cards::intValue("DL_C", 13) + 1);
}

void paint(int row) {
  const std::string substitute = current("SUBSTYTUT");
  // figuresOf looks up another product, so the position of KC, the card the user came from, is
  // kept around it.
  const cards::KeptPosition keptProducts(*cards::tableOfAlias("KC"));
  const Figures f = figuresOf(substitute);
  const std::string quantity = textValue("MEMIL");
  std::string name = f.name;
  // Cuts or pads the name to its column, so the quantities stay under their headings.
  name.resize(static_cast<std::size_t>(std::max(nameWidth(), 0)), ' ');
  writeAt(row, 2, substitute + " " + name + " " + xbase::transform(Value(f.stock), quantity).value_or("") + " " +
                      xbase::transform(Value(f.available), quantity).value_or("") + " " + shownPrice(f.price));
  // The substitute is written a second time over the finished row to give it a colour of its own,
  // so this must follow writeAt.
  if (console::Console* console = console::currentConsole())
    console->screen().write(row, 2, substitute,
                            screen::roleAttr(cards::switchOn("WS_WYS") ? screen::role::Highlighted : screen::role::Normal));
}

void prepare(bool adding) {
  table::Table& t = substituteTable();
  // A new pair takes the product the register was opened for and a blank substitute of full field
  // width; a change starts from the current record's pair.
  cards::setValue("R_SWW", Value(adding ? textValue("R_INDEKS_KC") : current("SWW")));
  cards::setValue("R_SUB", Value(adding ? cards::paddedTo(t, "SUBSTYTUT", "") : current("SUBSTYTUT")));
}

// FSUBI: the substitute in R_SUB for the product in R_SWW.
bool substituteAccepted(bool adding) {
  const std::string product = trimmed(textValue("R_SWW"));
  const std::string substitute = trimmed(textValue("R_SUB"));
  // Both sides are trimmed first, so differing field widths cannot hide equal symbols.
  if (substitute == product) {
    catalogue::ask(polish("Nie może być produkt swoim substytutem"), {});
    return false;
  }
  table::Table& t = substituteTable();
  const cards::KeptPosition kept(t);
  t.setOrder(kBySubstitute);
  const std::string key = cards::paddedTo(t, "SUBSTYTUT", substitute) + cards::paddedTo(t, "SWW", product);
  // Only adding looks for a duplicate: on a change, the record's own unaltered pair would be
  // found. The message reads SWW from the record just found, before the kept position is given
  // back.
  if (adding && t.seek(Value(key), false, false)) {
    catalogue::ask(polish("Jest już taki substytut:") + trimmed(current("SWW")), {});
    return false;
  }
  return true;
}

void form(int row, bool adding) {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  cards::CardForm fields;
  // An empty symbol is refused before substituteAccepted runs, so it brings up no message.
  fields.field(row, 2, "R_SUB", "", [adding] { return notEmpty(*cards::sessionValue("R_SUB")) && substituteAccepted(adding); });
  fields.read(*console);
}

void write(bool) {
  // Fills the current record only; it neither appends nor locks.
  table::Table& t = substituteTable();
  t.setField(t.layout().find("SWW"), Value(cards::paddedTo(t, "SWW", textValue("R_SWW"))));
  t.setField(t.layout().find("SUBSTYTUT"), Value(cards::paddedTo(t, "SUBSTYTUT", textValue("R_SUB"))));
}

// SUBWZAJ: the pair made mutual.
void makeMutual() {
  table::Table& t = substituteTable();
  // When the product has no pairs, the table may stand on another product's record (see the seek
  // in runSubstitutes); such a record must not be mirrored.
  if (!t.valid() || trimmed(current("SWW")) != trimmed(textValue("R_INDEKS_KC"))) return;
  // Both symbols are copied out now, because the seek and the append move the table off this
  // record.
  const std::string product = trimmed(current("SWW"));
  const std::string substitute = trimmed(current("SUBSTYTUT"));
  const cards::KeptPosition kept(t);
  t.setOrder(kByProduct);
  // For the pair A with substitute B, the reversed key B + A is sought; if it exists, nothing is
  // added.
  if (t.seek(Value(cards::paddedTo(t, "SWW", substitute) + cards::paddedTo(t, "SUBSTYTUT", product)), false, false)) {
    catalogue::ask(polish("Już jest ") + product + " jako substytut " + substitute, {});
    return;
  }
  // appendLockedRecord is given no table, so SUBI has to be the selected area while it runs.
  const table::AreaSelection in(cards::workAreas(), t.area());
  // Without a new locked record the function ends here, with nothing written and no confirmation.
  if (!catalogue::appendLockedRecord(true, true)) return;
  t.setField(t.layout().find("SWW"), Value(cards::paddedTo(t, "SWW", substitute)));
  t.setField(t.layout().find("SUBSTYTUT"), Value(cards::paddedTo(t, "SUBSTYTUT", product)));
  t.unlockRecord(t.recno());
  t.commit();
  catalogue::ask("Dodano " + product + " jako substytut " + substitute, {});
  if (screen::RegisterRun* run = screen::currentRegister()) run->refresh();
}

// SUBPRZEJDZ: the card register moves to the substitute, and this register ends.
void goToSubstitute() {
  table::Table& t = substituteTable();
  if (!t.valid() || trimmed(current("SWW")) != trimmed(textValue("R_INDEKS_KC"))) return;
  // Left untrimmed, since it is also stored in R_SWW below.
  const std::string substitute = current("SUBSTYTUT");
  if (textValue("AKC") == "KM") {
    if (table::Table* stockCards = cards::tableOfAlias("KM")) {
      // Order 2 is sought by the index alone, with no warehouse in the key. The record number is
      // saved before order 1 is set again, and the table goes back to that record only after a
      // hit.
      stockCards->setOrder(2);
      const bool found = stockCards->seek(Value(cards::paddedTo(*stockCards, "SWW", substitute)), false, false);
      const std::uint32_t recno = stockCards->recno();
      stockCards->setOrder(1);
      if (found) stockCards->goTo(recno);
    }
  } else if (table::Table* products = cards::tableOfAlias("KC")) {
    products->setOrder(1);
    // KC is placed for good by runSubstitutes, which goes to NREKC when the register ends. If the
    // substitute has no product card, NREKC keeps its old value and the user returns to the
    // original product.
    if (products->seek(Value(cards::paddedTo(*products, "SWW", substitute)), false, false))
      cards::setValue("NREKC", Value(static_cast<double>(products->recno())));
    cards::setValue("R_SWW", Value(substitute));
  }
  // The Esc is queued for the register still running, which closes it once control is back there.
  if (console::Console* console = console::currentConsole()) console->keyboard().put(console::key::Esc);
}

void runSubstitutes(console::Console& console) {
  const xbase::Routine routine("SUBI");
  xbase::MemvarStore& memvars = xbase::context().memvars;
  // Bounds of the listing, shown by its header; left unset, they give no subtitle.
  for (const char* name : {"A_SWW1", "A_SWW2"}) memvars.declarePrivate(name);
  // The register's own buffers: a card register's R_SWW under it stays.
  for (const char* name : {"R_SWW", "R_SUB"}) memvars.declarePrivate(name);
  table::Table* products = cards::tableOfAlias("KC");
  table::Table* stockCards = cards::tableOfAlias("KM");
  // The product comes from the stock card only when AKC says so and KM is open; otherwise it comes
  // from KC.
  const bool onCard = cards::textValue("AKC") == "KM" && stockCards != nullptr;
  const std::string index = onCard ? cards::fieldText(*stockCards, "SWW")
                                   : products != nullptr ? cards::fieldText(*products, "SWW") : std::string();
  // Has to be declared before the register starts, since its scope key and condition refer to this
  // variable by name.
  memvars.declarePrivate("R_INDEKS_KC", Value(index));
  memvars.declarePrivate("NREKC", Value(products != nullptr ? static_cast<double>(products->recno()) : 0.0));
  table::Table& t = substituteTable();
  cards::workAreas().select(t.area());
  t.setOrder(kByProduct);
  // If the product has no pairs, the table goes to its first record, which belongs to some other
  // product. The functions called by name therefore compare SWW with R_INDEKS_KC before acting.
  if (!t.seek(Value(index), false, false)) t.first();
  console.screen().fill(console::Rect{16, 1, 22, 78}, ' ', console.colors().standard);
  console.screen().box(console::Rect{16, 0, 23, 79}, std::string(console::kDoubleFrame),
                       screen::roleAttr(screen::role::Highlighted));
  console.screen().write(16, 25, " S U B S T Y T U T Y ", screen::roleAttr(screen::role::Highlighted));
  DictionaryScreen screen;
  screen.suffix = kSuffix;
  screen.heading = heading();
  // The work area is not cleared, so the frame just drawn and the card above it stay visible.
  screen.clearWorkArea = false;
  screen.headingRow = 17;
  screen.headingCol = 2;
  // Five rows for records, inside the frame and below the heading in row 17.
  screen.page = console::Rect{18, 1, 22, 78};
  screen.scopeKey = Value("R_INDEKS_KC");
  screen.condition = "R_INDEKS_KC==SUBI->sww";
  runDictionaryRegister(console, screen);
  // Returns KC to the product it stood on, or to the substitute chosen in goToSubstitute. In the
  // stock card register KM has been moved directly, so KC is left alone.
  if (products != nullptr && !onCard) products->goTo(static_cast<std::uint32_t>(cards::numberValue("NREKC")));
}

// The listing: the same figures as the register's rows, except that what
// is free to sell is always summed over every warehouse.
std::string boundTitle(const char* label, const char* variable) {
  const std::string bound = trimmed(textValue(variable));
  return bound.empty() ? std::string() : label + bound;
}

Value listingHeader(xbase::Args&) {
  const int index = cards::intValue("DL_S", 20), quantity = cards::intValue("DL_I", 13), price = cards::intValue("DL_C", 13);
  const auto right = [](const std::string& text, int width) {
    return text.size() >= static_cast<std::size_t>(width) ? text : std::string(width - text.size(), ' ') + text;
  };
  // With the default widths this is 40 + 45 + 26 + 13 = 124, the length of the heading line below.
  // The rule under it uses the real width of the SUBSTYTUT field and matches when that equals
  // DL_S.
  output::writeStandardHeader(2 * index + 45 + 2 * quantity + price,
                              {"SUBSTYTUTY ", boundTitle("od:", "A_SWW1"), boundTitle("do:", "A_SWW2")});
  const int substitute = substituteTable().layout().field(substituteTable().layout().find("SUBSTYTUT")).width;
  output::writeLines({catalogue::padded("Indeks", static_cast<std::size_t>(index + 1)) +
                          catalogue::padded("Substytut", static_cast<std::size_t>(index + 1)) + catalogue::padded("Nazwa", 41) +
                          right("Stan aktualny", quantity) + right(polish(" Do sprzedaży"), quantity + 1) +
                          right(" Cena", price + 1),
                      std::string(static_cast<std::size_t>(index + 5 + substitute + 40 + 2 * quantity + price), '-')});
  return Value();
}

Value listingLine(xbase::Args&) {
  table::Table& t = substituteTable();
  if (t.eof()) return Value();
  const std::string substitute = current("SUBSTYTUT");
  // The lookups below go through the product cards, so the position of KC is kept until the line
  // is written.
  const cards::KeptPosition keptProducts(*cards::tableOfAlias("KC"));
  Figures f = figuresOf(substitute);
  std::string fullName;
  cards::CardStore store(false);
  if (const auto product = store.valid() ? store.findProduct(substitute) : std::nullopt) {
    // The outer trim drops the joining blank when there is no second name.
    fullName = trimmed(trimmed(product->record.name) + " " + trimmed(product->record.secondName));
    // Replaces the free quantity from figuresOf but not the stock. Called from the stock card
    // register, a line can thus show 10 in stock and 80 free: 10 in the chosen warehouse, 100 less
    // 20 reserved over all of them.
    f.available = availableOverAllWarehouses(store, substitute, product->record.stock);
  }
  const std::string quantity = textValue("MEMIL");
  if (output::checkPage(1))
    output::writeLines({current("SWW") + " " + substitute + " " + catalogue::padded(fullName, 40) + " " +
                        xbase::transform(Value(f.stock), quantity).value_or("") + " " +
                        xbase::transform(Value(f.available), quantity).value_or("") + " " + shownPrice(f.price)});
  return Value();
}

}  // namespace

void registerSubstituteFunctions(xbase::FunctionTable& table) {
  table.add("WNAGSUBI", listingHeader, xbase::Reach::Program);
  table.add("WLINSUBI", listingLine, xbase::Reach::Program);
  table.add("ENAGSUBI", [](xbase::Args&) {
    // The preview shows the two symbols only, without names or figures.
    writePreviewHeading(catalogue::padded("Indeks", static_cast<std::size_t>(cards::intValue("DL_S", 20) + 1)) +
                        "Substytut");
    return Value();
  }, xbase::Reach::Program);
  table.add("ELINSUBI", [](xbase::Args& a) {
    // The first argument is the screen row; past the last record nothing is written.
    if (!substituteTable().eof()) writePreviewRow(static_cast<int>(a[0].numOr(0)), current("SWW") + " " + current("SUBSTYTUT"));
    return Value();
  }, xbase::Reach::Program);
  using xbase::Args;
  using xbase::Reach;
  // The last hook sets the order by product again, on which the register's scope by R_INDEKS_KC
  // depends.
  registerDictionaryHooks(table, kSuffix, {paint, prepare, form, write, {}, [] { substituteTable().setOrder(kByProduct); }});
  // The same check as in the form, callable by name; whether it looks for duplicates depends on
  // the register's current mode.
  table.add("FSUBI", [](Args&) { return Value(substituteAccepted(registerAdding())); }, Reach::Program);
  table.add("SUBWZAJ", [](Args&) {
    makeMutual();
    return Value();
  }, Reach::Program);
  table.add("SUBPRZEJDZ", [](Args&) {
    goToSubstitute();
    return Value();
  }, Reach::Program);
  // Makes both entry functions, which differ only in whether the caller's keys are switched off
  // during the run.
  const auto opened = [](bool keysOff) {
    return [keysOff](Args&) {
      console::Console* console = console::currentConsole();
      // Declared outside the inner block, so the table is still open while the guards in it are
      // undone. If it does not open, the function returns with the screen untouched.
      catalogue::TableUse substitutes(cards::kSubstitutesTable, "");
      if (console == nullptr || !substitutes) return Value();
      {
        // The inner block ends the run's private variables, key setting and saved screen before
        // the card is loaded again; prepareCardBuffers must meet the card's own R_SWW, not the
        // register's.
        const console::ScreenRegionGuard saved(console->screen(), console::Screen::kFull);
        const cards::CallerKeysOff callerKeys(console->keyboard(), keysOff);
        const xbase::Routine routine("SUBI1");
        xbase::context().memvars.declarePrivate("A_ZB", Value("SUBI"));
        runSubstitutes(*console);
      }
      // The register left SUBI selected and may have moved the card table, so the card's area is
      // selected first, then its buffers are filled and the card is painted from them.
      if (table::Table* cardTable = cards::tableOfAlias(cards::textValue("AKC"))) {
        cards::workAreas().select(cardTable->area());
        cards::prepareCardBuffers(false);
        cards::paintCard(*console);
      }
      return Value();
    };
  };
  table.add("SUBI1", opened(true), Reach::Program);
  table.add("SUBI", opened(false), Reach::Program);
}

}  // namespace gm::admin
