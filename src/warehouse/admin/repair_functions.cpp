/*
 * Changes many records of a table in one run, filling blank fields or bringing them to one form,
 * and reports the counts. The wanted records are first collected by number, then locked, changed
 * and released one at a time. RepairCount carries the changed and skipped records and whether the
 * tables opened, up to the closing message. The registered repairs check the user's right, ask or
 * show a form, run the change and tell the result; the customer lookup serves the supplier fields
 * of one such form.
 */
#include "warehouse/admin/repair_functions.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/lock_loop.h"
#include "library/catalogue/record_map.h"
#include "library/catalogue/text_utilities.h"
#include "library/screen/buttons.h"
#include "library/screen/dialog_form.h"
#include "library/screen/field_lookup.h"
#include "library/screen/form_objects.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/console/get.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/native_block.h"
#include "warehouse/documents/document_records.h"
#include "warehouse/documents/document_sets.h"

namespace gm::admin {

namespace {

using catalogue::polish;
using catalogue::trimmed;
using documents::DocumentSet;
using xbase::Value;

constexpr int kCustomers = 33, kInvoices = 36, kProducts = 71, kPostalCodes = 244;
constexpr int kKeyOrder = 1;         // documents: the document key; invoices: the number; customers: the symbol
// Transfers dated up to 31 December of this year are handled by fillTransferNumbers.
constexpr int kLastOldTransferYear = 2013;
constexpr std::size_t kSymbolWidth = 15;

// A field the table does not have reads as empty text, so blank() is true for it.
std::string text(table::Table& t, const char* name) {
  const int field = t.layout().find(name);
  return field < 0 ? std::string() : std::string(t.field(field).strOr(""));
}

bool blank(table::Table& t, const char* name) { return trimmed(text(t, name)).empty(); }

// A field the table does not have is passed over without a message.
void setText(table::Table& t, const char* name, const std::string& value) {
  if (const int field = t.layout().find(name); field >= 0) t.setField(field, Value(value));
}

// Right-aligned in the width, which pads but does not cut: 42 in width 8 has six blanks before it.
std::string counted(long count, int width) {
  char number[32];
  std::snprintf(number, sizeof number, "%*ld", width, count);
  return number;
}

// Gives record numbers, not a live position: a change to a field of the active key could move a
// record in the order and upset a walk that was still going on. Deleted records are left out. The
// table is left at its end.
std::vector<std::uint32_t> recordsWhere(table::Table& t, const std::function<bool(table::Table&)>& wanted) {
  std::vector<std::uint32_t> records;
  for (t.first(); !t.eof(); t.skip(1))
    if (!t.deleted() && wanted(t)) records.push_back(t.recno());
  return records;
}

// Each record locked and changed; a record that cannot be locked is
// counted as skipped, one that `change` leaves (false) not at all.
RepairCount changeRecords(table::Table& t, const std::vector<std::uint32_t>& records,
                          const std::function<bool(table::Table&)>& change) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  // lockCurrentRecord is given no table, so the table's area has to be the selected one; the
  // selection is held for the whole loop.
  const table::AreaSelection in(areas, t.area());
  RepairCount count;
  for (const std::uint32_t recno : records) {
    t.goTo(recno);
    if (!catalogue::lockCurrentRecord(false, true, true)) {
      ++count.skipped;
      continue;
    }
    if (change(t)) ++count.changed;
    // Written out before the lock is released, so that another user who gets the record next reads
    // the new contents.
    t.flush();
    t.unlockRecord(recno);
  }
  return count;
}

// The selection is complete before the first change, so `change` cannot influence which records
// are taken.
RepairCount changeWhere(table::Table& t, const std::function<bool(table::Table&)>& wanted,
                 const std::function<bool(table::Table&)>& change) {
  return changeRecords(t, recordsWhere(t, wanted), change);
}

// Whether any of the fields was not in upper case already.
bool upperCased(table::Table& t, std::initializer_list<const char*> fields) {
  bool changed = false;
  for (const char* name : fields) {
    const std::string was = text(t, name), upper = codepage::upper(was);
    if (upper == was) continue;
    setText(t, name, upper);
    changed = true;
  }
  return changed;
}

// The invoice of the number found in the invoices' order by number.
bool seekInvoice(table::Table& invoices, const std::string& number) {
  const int field = invoices.layout().find("FAKTURA");
  // The number may come from a field of another width, so its trailing blanks are dropped and the
  // key is brought to the width of FAKTURA: "F/12" in a field of 10 gets six blanks. The seek is
  // exact, and a found invoice becomes the current record.
  std::string key = catalogue::rightTrimmed(number);
  if (field >= 0) key.resize(static_cast<std::size_t>(invoices.layout().field(field).width), ' ');
  return invoices.seek(Value(key), false, false);
}

bool performAfterAsking(const char* question) {
  // Only the second button gives 2; any other answer leaves the data as it is.
  return catalogue::ask(polish(question), {"Rezygnacja", "Wykonaj"}) == 2;
}

// The line of a closing message that names the records left for a lock.
std::string skippedLine(const RepairCount& count) {
  return count.skipped == 0 ? std::string() : polish(";pominięto zablokowanych rekordów:") + counted(count.skipped, 8);
}

// The closing message: the lines, what was skipped, and a table that did
// not open.
void tellDone(const std::string& lines, const RepairCount& count) {
  std::string text = lines + skippedLine(count);
  if (!count.opened) text += polish(";Nie otwarto wszystkich zbiorów; część zmian nie została wykonana");
  catalogue::ask(text, {});
}

// The user holds the right of that level or is the administrator " 0";
// the user is told when not.
bool allowed(int level) {
  const session::UserSession& session = session::UserSession::current();
  if (session.isAdministrator() || session.right(level)) return true;
  catalogue::ask(polish(" Próba wejścia do funkcji przez osobę nieupoważnioną!!!"), {});
  return false;
}

}  // namespace

RepairCount& RepairCount::operator+=(const RepairCount& other) {
  changed += other.changed;
  skipped += other.skipped;
  // One table that did not open marks the whole sum, and later successes do not clear it.
  opened = opened && other.opened;
  return *this;
}

// Takes WZ headers that carry an invoice number. Without `withPayer` only those with a blank
// ODBIORCA are taken; with it the others are taken too, because their OPIS is to be written. If
// the invoices do not open, nothing is changed.
RepairCount fillWzReceivers(bool withPayer, bool withArchive) {
  catalogue::TableUse invoices(kInvoices, "");
  if (!invoices) return {0, 0, false};
  invoices->setOrder(kKeyOrder);
  RepairCount changed;
  std::vector<DocumentSet> sets{DocumentSet::Approved};
  if (withArchive) sets.push_back(DocumentSet::Archive);
  // A set whose headers do not open is noted in the result, and the loop goes on with the next
  // one.
  for (const DocumentSet set : sets) {
    catalogue::TableUse headers(documents::tablesOf(set).headers, "X");
    if (!headers) {
      changed.opened = false;
      continue;
    }
    changed += changeWhere(*headers, [&](table::Table& h) {
      return trimmed(text(h, "RODZDOK")) == "WZ" && !blank(h, "NRFAKTURY") && (blank(h, "ODBIORCA") || withPayer);
    }, [&](table::Table& h) {
      // The invoice found here is the record the lines below read from. A header whose invoice is
      // missing stays as it was and is not counted.
      if (!seekInvoice(*invoices, text(h, "NRFAKTURY"))) return false;
      // A receiver already entered is kept, while with `withPayer` OPIS is overwritten even when
      // filled. A header with ODBIORCA "ABC" therefore keeps it and still gets the invoice's
      // KLIENT in OPIS.
      if (blank(h, "ODBIORCA")) setText(h, "ODBIORCA", text(*invoices, "ODBIORCA"));
      if (withPayer) setText(h, "OPIS", text(*invoices, "KLIENT"));
      return true;
    });
  }
  return changed;
}

// Goes from each PZ header with a number to the positions of the same document and fills those
// whose own number is blank. The counts are of positions, not of documents.
RepairCount fillDeliveryNumbers() {
  RepairCount changed;
  for (const DocumentSet set : {DocumentSet::Approved, DocumentSet::Working}) {
    const documents::SetTables tables = documents::tablesOf(set);
    catalogue::TableUse headers(tables.headers, "");
    catalogue::TableUse positions(tables.positions, "");
    if (!headers || !positions) {
      changed.opened = false;
      continue;
    }
    // The document key order makes the positions of one document neighbours, which the walk below
    // depends on.
    positions->setOrder(kKeyOrder);
    // Headers and positions have different layouts, so each gets its own map; the keys read
    // through them are compared as text.
    const catalogue::RecordMap<documents::DocumentKey> headerKeys(headers->layout());
    const catalogue::RecordMap<documents::DocumentKey> positionKeys(positions->layout());
    for (const std::uint32_t header : recordsWhere(*headers, [](table::Table& h) {
           return trimmed(text(h, "RODZDOK")) == "PZ" && !blank(h, "NRFAKTURY");
         })) {
      headers->goTo(header);
      // Key and number are read before the positions are touched and serve the whole document.
      const std::string key = headerKeys.read(*headers).text();
      const std::string delivery = text(*headers, "NRFAKTURY");
      std::vector<std::uint32_t> records;
      // Stops at the first position with another key, or at the end of the table. A document
      // without positions fails the seek and gives an empty list.
      for (positions->seek(Value(key), false, false); !positions->eof() && positionKeys.read(*positions).text() == key;
           positions->skip(1))
        if (!positions->deleted() && blank(*positions, "NRFAKTURY")) records.push_back(positions->recno());
      // The numbers are collected first, as in changeWhere, so the changes do not disturb the
      // walk.
      changed += changeRecords(*positions, records, [&](table::Table& p) {
        setText(p, "NRFAKTURY", delivery);
        return true;
      });
    }
  }
  return changed;
}

// Copies NRFAKTURY into a blank NRDOKMM on MM headers. Filled numbers are kept, so running it
// again does not overwrite them.
RepairCount fillTransferNumbers() {
  catalogue::TableUse headers(documents::tablesOf(DocumentSet::Approved).headers, "");
  if (!headers) return {0, 0, false};
  const int date = headers->layout().find("DATAD");
  const xbase::Date lastDay = xbase::Date::fromYmd(kLastOldTransferYear, 12, 31);
  return changeWhere(*headers, [&](table::Table& h) {
    if (date < 0 || trimmed(text(h, "RODZDOK")) != "MM" || !blank(h, "NRDOKMM")) return false;
    const Value dated = h.field(date);
    // The kind of value is tested before the date is taken from it, and an empty date does not
    // qualify. The limit is inclusive: 2013-12-31 is taken, 2014-01-01 is not.
    return dated.isDate() && !dated.date().empty() && dated.date() <= lastDay;
  }, [](table::Table& h) {
    setText(h, "NRDOKMM", text(h, "NRFAKTURY"));
    return true;
  });
}

std::pair<RepairCount, RepairCount> upperCaseAddresses() {
  // Both counts start as "not opened" and are replaced once the table has been worked through, so
  // one table can succeed without the other.
  std::pair<RepairCount, RepairCount> counts{{0, 0, false}, {0, 0, false}};
  // The selection takes every record that is not deleted; upperCased then decides which ones count
  // as changed.
  const auto every = [](table::Table&) { return true; };
  if (catalogue::TableUse customers(kCustomers, ""); customers)
    counts.first = changeWhere(*customers, every, [](table::Table& c) {
      return upperCased(c, {"MIASTO", "WOJEW", "POWIAT", "GMINA", "AW_MIASTO"});
    });
  if (catalogue::TableUse codes(kPostalCodes, ""); codes)
    counts.second = changeWhere(*codes, every, [](table::Table& c) {
      return upperCased(c, {"MIASTO", "WOJEW", "POWIAT", "GMINA"});
    });
  return counts;
}

// Touches customers with a blank country code and leaves other codes alone, so a repeated run has
// nothing left to fill.
RepairCount fillCountryCodes() {
  catalogue::TableUse customers(kCustomers, "");
  if (!customers) return {0, 0, false};
  return changeWhere(*customers, [](table::Table& c) { return blank(c, "UE_KRAJ"); }, [](table::Table& c) {
    setText(c, "UE_KRAJ", "PL");
    return true;
  });
}

RepairCount changeSupplierSymbol(std::string_view from, std::string_view to) {
  catalogue::TableUse products(kProducts, "");
  if (!products) return {0, 0, false};
  const std::string old = trimmed(from);
  const std::string replacement(to);
  // Both sides are compared without surrounding blanks, so the padded text of a form field
  // matches; the case of letters has to agree. A blank `from` selects the cards that have no
  // supplier.
  return changeWhere(*products, [&](table::Table& p) { return trimmed(text(p, "DOSTAWCA")) == old; },
                     [&](table::Table& p) {
                       setText(p, "DOSTAWCA", replacement);
                       return true;
                     });
}

// PODPKL
void lookUpCustomer(screen::FormField& field) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse customers(kCustomers, "");
  if (console == nullptr || !customers) return;
  table::Table& table = *customers;
  screen::FieldLookup lookup;
  lookup.list.order = kKeyOrder;
  // "Symbol" and nine blanks fill the 15 characters of the symbol, so "Nazwa" stands over the
  // names.
  lookup.list.heading = std::string("Symbol") + std::string(kSymbolWidth - 6, ' ') + " Nazwa";
  lookup.list.searchWidth = static_cast<int>(kSymbolWidth);
  lookup.list.searchAsTyped = true;
  // The blocks refer to the open table and are used within this call, while `customers` still
  // holds it.
  lookup.list.rowBlock = Value(xbase::nativeBlock([&table](std::span<Value>) {
    return Value(text(table, "KLIENT") + " " + text(table, "NAZWA1"));
  }));
  lookup.value = [&table] { return Value(text(table, "KLIENT")); };
  screen::lookUpFieldValue(*console, table, field, lookup);
}

namespace {

// The right of the repairs that change whole tables, and of the supplier
// symbol's change in the product cards.
constexpr int kRepairLevel = 1;
constexpr int kSupplierChangeLevel = 2;

// An exact search for the whole symbol: it is padded to the width of KLIENT, so "ABC" does not
// find "ABCD". The customers are left in symbol order.
bool customerExists(table::Table& customers, const std::string& symbol) {
  const int field = customers.layout().find("KLIENT");
  std::string key = symbol;
  if (field >= 0) key.resize(static_cast<std::size_t>(customers.layout().field(field).width), ' ');
  customers.setOrder(kKeyOrder);
  return customers.seek(Value(key), false, false);
}

void changeSupplierInForm() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  catalogue::TableUse customers(kCustomers, "");
  catalogue::TableUse products(kProducts, "");
  if (!customers || !products) return;
  // The blanks give the fields their length of 15 characters.
  Value from(std::string(kSymbolWidth, ' '));
  Value to(std::string(kSymbolWidth, ' '));
  screen::DialogForm form;
  // Both fields offer the same customer list; the symbol can also be typed by hand.
  form.text(from, 0, "Aktualny: ").valueRoutine = [](screen::FormField& field, bool) { lookUpCustomer(field); };
  form.text(to, 1, "    Nowy: ").valueRoutine = [](screen::FormField& field, bool) { lookUpCustomer(field); };
  RepairCount count;
  if (form.read(*console, "", polish("Podaj symbol klienta"))) {
    // The new symbol has to be a customer's before a product card is touched. The old one is not
    // looked up, so a symbol whose customer is gone can still be replaced.
    if (!customerExists(*customers, trimmed(to.str()))) {
      catalogue::ask(polish("Brak klienta o symbolu ") + trimmed(to.str()) + polish(";symbol dostawcy nie został zmieniony"),
                     {});
      return;
    }
    count = changeSupplierSymbol(from.str(), to.str());
  }
  tellDone(polish("Zmieniono symbol dostawcy z ") + from.str() + " na " + to.str() + " " + counted(count.changed, 10) +
               " razy",
           count);
}

void fillWzReceiversInForm() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  // The check boxes write straight into these two values, which are read after the form has been
  // confirmed.
  Value payer(false), archive(false);
  screen::DialogForm form;
  form.add(screen::makeCheckBox(console::bindTo(payer), 0, 0)).description =
      polish(" Przenieść także Płatnika z faktury jako Klienta na WZ");
  form.add(screen::makeCheckBox(console::bindTo(archive), 1, 0)).description = polish(" Dokumenty w archiwum");
  form.add(screen::makeOkButton({}, 2, 23));
  // Leaving the form without OK ends the routine before a table is opened.
  if (!form.read(*console, "",
                 polish(" Funkcja wstawi do dokumentu WZ Odbiorcę na podstawie faktury;w dokumentach z niewypełnionym "
                        "polem Odbiorca")))
    return;
  const RepairCount count = fillWzReceivers(payer.logical(), archive.logical());
  // The first line depends on whether something was changed, and the payer line needs both the box
  // ticked and a change; the count follows in both cases.
  std::string done = polish(count.changed > 0 ? "Uzupłeniono pole Odbiorca na WZ" : "Nie uzupełniono pola Odbiorca na WZ");
  if (payer.logical() && count.changed > 0) done += polish(";Wstawiono Płatnika z faktury jako Klienta na WZ");
  tellDone(done + polish(";zmienionych dokumentów:") + counted(count.changed, 8), count);
}

// The routine run only for a user of the level, or the administrator.
xbase::NativeFunction guarded(int level, void (*routine)()) {
  return [level, routine](xbase::Args&) {
    if (allowed(level)) routine();
    return Value();
  };
}

}  // namespace

void registerRepairFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ODBDOFAK", guarded(kRepairLevel, fillWzReceiversInForm), Reach::Program);
  table.add("WSTAWDOST", guarded(kRepairLevel, [] {
    // The question comes before the tables are opened; a refusal leaves nothing to undo or report.
    if (!performAfterAsking(" Funkcja wstawi nr dostawy z nagłówka do pozycji dokumentów roboczych i zatwierdzonych"))
      return;
    const RepairCount count = fillDeliveryNumbers();
    tellDone(polish("wstawiono nr dostawy w pozycjach:") + counted(count.changed, 8), count);
  }), Reach::Program);
  table.add("NUMMM", guarded(kRepairLevel, [] {
    if (!performAfterAsking(" Funkcja przeniesie nr dok. przeciwstawnego w dokumentach MM starszych niz 2013.12.31"))
      return;
    const RepairCount count = fillTransferNumbers();
    tellDone(polish("przeniesiono nr dok. przeciwstawnego w dokumentach MM:") + counted(count.changed, 8), count);
  }), Reach::Program);
  table.add("DLITKL", guarded(kRepairLevel, [] {
    if (!performAfterAsking("Funkcja zamieni litery na wielkie w polach miasto, województwo, powiat i gmina; w pliku "
                            "Klienci i Kody pocztowe"))
      return;
    // The two tables are reported one after the other, each with its own skipped records and its
    // own note if it did not open.
    const auto [customers, codes] = upperCaseAddresses();
    tellDone(polish("zmieniono w klientach:") + counted(customers.changed, 8), customers);
    tellDone(polish("zmieniono w kodach pocztowych:") + counted(codes.changed, 8), codes);
  }), Reach::Program);
  table.add("KODPLDOKL", guarded(kRepairLevel, [] {
    if (!performAfterAsking("Funkcja wstawi kod \"PL\" klientom z pustym kodem kraju; w pliku Klienci")) return;
    const RepairCount count = fillCountryCodes();
    tellDone(polish("wstawiono \"PL\":") + counted(count.changed, 8), count);
  }), Reach::Program);
  // The supplier change asks for its own level, unlike the repairs above.
  table.add("ZMIASKLI", guarded(kSupplierChangeLevel, changeSupplierInForm), Reach::Program);
  table.add("PODPKL", [](Args& a) {
    // The result is true even when the argument is no form field and nothing is looked up.
    if (screen::FormField* field = screen::fieldOf(a[0])) lookUpCustomer(*field);
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::admin
