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
#include "library/screen/lookup_list.h"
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
constexpr int kLastOldTransferYear = 2013;
constexpr std::size_t kSymbolWidth = 15;

std::string text(table::Table& t, const char* name) {
  const int field = t.layout().find(name);
  return field < 0 ? std::string() : std::string(t.field(field).strOr(""));
}

bool blank(table::Table& t, const char* name) { return trimmed(text(t, name)).empty(); }

void setText(table::Table& t, const char* name, const std::string& value) {
  if (const int field = t.layout().find(name); field >= 0) t.setField(field, Value(value));
}

std::string counted(long count, int width) {
  char number[32];
  std::snprintf(number, sizeof number, "%*ld", width, count);
  return number;
}

std::vector<std::uint32_t> recordsWhere(table::Table& t, const std::function<bool(table::Table&)>& wanted) {
  std::vector<std::uint32_t> records;
  for (t.first(); !t.eof(); t.skip(1))
    if (!t.deleted() && wanted(t)) records.push_back(t.recno());
  return records;
}

// Each record locked and changed; a record that cannot be locked, or that
// `change` leaves (false), is not counted.
long changeRecords(table::Table& t, const std::vector<std::uint32_t>& records,
                   const std::function<bool(table::Table&)>& change) {
  table::WorkAreas& areas = xbase::context().extension<table::WorkAreas>();
  const table::AreaSelection in(areas, t.area());
  long changed = 0;
  for (const std::uint32_t recno : records) {
    t.goTo(recno);
    if (!catalogue::lockCurrentRecord(false, true, true)) continue;
    if (change(t)) ++changed;
    t.flush();
    t.unlockRecord(recno);
  }
  return changed;
}

long changeWhere(table::Table& t, const std::function<bool(table::Table&)>& wanted,
                 const std::function<bool(table::Table&)>& change) {
  return changeRecords(t, recordsWhere(t, wanted), change);
}

bool upperCased(table::Table& t, std::initializer_list<const char*> fields) {
  for (const char* name : fields) setText(t, name, codepage::upper(text(t, name)));
  return true;
}

// The invoice of the number found in the invoices' order by number.
bool seekInvoice(table::Table& invoices, const std::string& number) {
  const int field = invoices.layout().find("FAKTURA");
  std::string key = catalogue::rightTrimmed(number);
  if (field >= 0) key.resize(static_cast<std::size_t>(invoices.layout().field(field).width), ' ');
  return invoices.seek(Value(key), false, false);
}

bool performAfterAsking(const char* question) {
  return catalogue::ask(polish(question), {"Rezygnacja", "Wykonaj"}) == 2;
}

}  // namespace

long fillWzReceivers(bool withPayer, bool withArchive) {
  catalogue::TableUse invoices(kInvoices, "");
  if (!invoices) return 0;
  invoices->setOrder(kKeyOrder);
  long changed = 0;
  std::vector<DocumentSet> sets{DocumentSet::Approved};
  if (withArchive) sets.push_back(DocumentSet::Archive);
  for (const DocumentSet set : sets) {
    catalogue::TableUse headers(documents::tablesOf(set).headers, "X");
    if (!headers) continue;
    changed += changeWhere(*headers, [&](table::Table& h) {
      return trimmed(text(h, "RODZDOK")) == "WZ" && !blank(h, "NRFAKTURY") && (blank(h, "ODBIORCA") || withPayer);
    }, [&](table::Table& h) {
      if (!seekInvoice(*invoices, text(h, "NRFAKTURY"))) return false;
      if (blank(h, "ODBIORCA")) setText(h, "ODBIORCA", text(*invoices, "ODBIORCA"));
      if (withPayer) setText(h, "OPIS", text(*invoices, "KLIENT"));
      return true;
    });
  }
  return changed;
}

long fillDeliveryNumbers() {
  long changed = 0;
  for (const DocumentSet set : {DocumentSet::Approved, DocumentSet::Working}) {
    const documents::SetTables tables = documents::tablesOf(set);
    catalogue::TableUse headers(tables.headers, "");
    catalogue::TableUse positions(tables.positions, "");
    if (!headers || !positions) continue;
    positions->setOrder(kKeyOrder);
    const catalogue::RecordMap<documents::DocumentKey> headerKeys(headers->layout());
    const catalogue::RecordMap<documents::DocumentKey> positionKeys(positions->layout());
    for (const std::uint32_t header : recordsWhere(*headers, [](table::Table& h) {
           return trimmed(text(h, "RODZDOK")) == "PZ" && !blank(h, "NRFAKTURY");
         })) {
      headers->goTo(header);
      const std::string key = headerKeys.read(*headers).text();
      const std::string delivery = text(*headers, "NRFAKTURY");
      std::vector<std::uint32_t> records;
      for (positions->seek(Value(key), false, false); !positions->eof() && positionKeys.read(*positions).text() == key;
           positions->skip(1))
        if (!positions->deleted() && blank(*positions, "NRFAKTURY")) records.push_back(positions->recno());
      changed += changeRecords(*positions, records, [&](table::Table& p) {
        setText(p, "NRFAKTURY", delivery);
        return true;
      });
    }
  }
  return changed;
}

long fillTransferNumbers() {
  catalogue::TableUse headers(documents::tablesOf(DocumentSet::Approved).headers, "");
  if (!headers) return 0;
  const int date = headers->layout().find("DATAD");
  const xbase::Date lastDay = xbase::Date::fromYmd(kLastOldTransferYear, 12, 31);
  return changeWhere(*headers, [&](table::Table& h) {
    if (date < 0 || trimmed(text(h, "RODZDOK")) != "MM" || !blank(h, "NRDOKMM")) return false;
    const Value dated = h.field(date);
    return dated.isDate() && !dated.date().empty() && dated.date() <= lastDay;
  }, [](table::Table& h) {
    setText(h, "NRDOKMM", text(h, "NRFAKTURY"));
    return true;
  });
}

std::pair<long, long> upperCaseAddresses() {
  std::pair<long, long> counts{0, 0};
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

long fillCountryCodes() {
  catalogue::TableUse customers(kCustomers, "");
  if (!customers) return 0;
  return changeWhere(*customers, [](table::Table& c) { return blank(c, "UE_KRAJ"); }, [](table::Table& c) {
    setText(c, "UE_KRAJ", "PL");
    return true;
  });
}

long changeSupplierSymbol(std::string_view from, std::string_view to) {
  catalogue::TableUse products(kProducts, "");
  if (!products) return 0;
  const std::string old = trimmed(from);
  const std::string replacement(to);
  return changeWhere(*products, [&](table::Table& p) { return trimmed(text(p, "DOSTAWCA")) == old; },
                     [&](table::Table& p) {
                       setText(p, "DOSTAWCA", replacement);
                       return true;
                     });
}

// PODPKL
void lookUpCustomer(Value& symbol) {
  console::Console* console = console::currentConsole();
  catalogue::TableUse customers(kCustomers, "");
  if (console == nullptr || !customers) return;
  screen::LookupOptions options;
  options.order = kKeyOrder;
  options.heading = std::string("Symbol") + std::string(kSymbolWidth - 6, ' ') + " Nazwa";
  options.key = trimmed(symbol.strOr(""));
  options.searchWidth = static_cast<int>(kSymbolWidth);
  table::Table& table = *customers;
  options.rowBlock = Value(xbase::nativeBlock([&table](std::span<Value>) {
    return Value(text(table, "KLIENT") + " " + text(table, "NAZWA1"));
  }));
  const int found = screen::lookupList(*console, *customers, options);
  if (found == 1 || found == 2) symbol = Value(text(*customers, "KLIENT"));
}

namespace {

void changeSupplierInForm() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  catalogue::TableUse customers(kCustomers, "");
  catalogue::TableUse products(kProducts, "");
  if (!customers || !products) return;
  Value from(std::string(kSymbolWidth, ' '));
  Value to(std::string(kSymbolWidth, ' '));
  screen::DialogForm form;
  form.text(from, 0, "Aktualny: ").valueRoutine = [&from](screen::FormField&, bool) { lookUpCustomer(from); };
  form.text(to, 1, "    Nowy: ").valueRoutine = [&to](screen::FormField&, bool) { lookUpCustomer(to); };
  const long count = form.read(*console, "", polish("Podaj symbol klienta")) ? changeSupplierSymbol(from.str(), to.str()) : 0;
  catalogue::ask(polish("Zmieniono symbol dostawcy z ") + from.str() + " na " + to.str() + " " + counted(count, 10) +
                     " razy",
                 {});
}

void fillWzReceiversInForm() {
  console::Console* console = console::currentConsole();
  if (console == nullptr) return;
  Value payer(false), archive(false);
  screen::DialogForm form;
  form.add(screen::makeCheckBox(console::bindTo(payer), 0, 0)).description =
      polish(" Przenieść także Płatnika z faktury jako Klienta na WZ");
  form.add(screen::makeCheckBox(console::bindTo(archive), 1, 0)).description = polish(" Dokumenty w archiwum");
  form.add(screen::makeOkButton({}, 2, 23));
  if (!form.read(*console, "",
                 polish(" Funkcja wstawi do dokumentu WZ Odbiorcę na podstawie faktury;w dokumentach z niewypełnionym "
                        "polem Odbiorca")))
    return;
  fillWzReceivers(payer.logical(), archive.logical());
  std::string done = polish("Uzupłeniono pole Odbiorca na WZ");
  if (payer.logical()) done += polish(";Wstawiono Płatnika z faktury jako Klienta na WZ");
  catalogue::ask(done, {});
}

}  // namespace

void registerRepairFunctions(xbase::FunctionTable& table) {
  using xbase::Args;
  using xbase::Reach;
  table.add("ODBDOFAK", [](Args&) {
    fillWzReceiversInForm();
    return Value();
  }, Reach::Program);
  table.add("WSTAWDOST", [](Args&) {
    if (performAfterAsking(" Funkcja wstawi nr dostawy z nagłówka do pozycji dokumentów roboczych i zatwierdzonych"))
      fillDeliveryNumbers();
    return Value();
  }, Reach::Program);
  table.add("NUMMM", [](Args&) {
    if (performAfterAsking(" Funkcja przeniesie nr dok. przeciwstawnego w dokumentach MM starszych niz 2013.12.31"))
      fillTransferNumbers();
    return Value();
  }, Reach::Program);
  table.add("DLITKL", [](Args&) {
    catalogue::ask(polish("Funkcja zamieni litery na wielkie w polach miasto, województwo, powiat i gmina; w pliku "
                          "Klienci i Kody pocztowe"),
                   {});
    const std::pair<long, long> counts = upperCaseAddresses();
    catalogue::ask(polish("zmieniono w klientach:") + counted(counts.first, 8), {});
    catalogue::ask(polish("zmieniono w kodach pocztowych:") + counted(counts.second, 8), {});
    return Value();
  }, Reach::Program);
  table.add("KODPLDOKL", [](Args&) {
    catalogue::ask(polish("Funkcja wstawi kod \"PL\" klientom z pustym kodem kraju; w pliku Klienci"), {});
    catalogue::ask(polish("wstawiono \"PL\":") + counted(fillCountryCodes(), 8), {});
    return Value();
  }, Reach::Program);
  table.add("ZMIASKLI", [](Args&) {
    changeSupplierInForm();
    return Value();
  }, Reach::Program);
  table.add("PODPKL", [](Args& a) {
    const std::string name(a[0].strOr(""));
    xbase::Value* field = xbase::context().memvars.find(name);
    if (field != nullptr) lookUpCustomer(*field);
    return Value(true);
  }, Reach::Program);
}

}  // namespace gm::admin
