#include "warehouse/reports/stock_cards/stock_report_form.h"

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/currencies/currency_service.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/session/session_user.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/xbase/context.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"
#include "warehouse/reports/stock_cards/stock_report_options.h"

namespace gm::reports::stock_cards {

namespace {

using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

bool blank(const Value& value) { return value.isText() && text_rule::trimmed(value.str()).empty(); }

// The form's fields, each editing a copy of its session value that is
// published only when the form is confirmed (the radio buttons of a group
// share one).
class OptionFields {
 public:
  using Maker = std::function<std::unique_ptr<screen::FormField>(console::GetBinding)>;

  screen::FormField& add(const char* name, int row, int col, const std::string& prompt, const char* picture = "") {
    return addMade(name, prompt, [&](console::GetBinding binding) {
      return std::make_unique<screen::FormField>(std::make_unique<console::Get>(row, col, binding, name, picture));
    });
  }
  screen::FormField& addMade(const char* name, const std::string& prompt, const Maker& make) {
    fields_.push_back(make(console::bindTo(value(name))));
    fields_.back()->prompt = prompt;
    return *fields_.back();
  }
  // The edited copy of the session value, made on first use.
  Value& value(const char* name) {
    for (Entry& entry : entries_)
      if (entry.name == name) return entry.value;
    const Value* current = xbase::context().memvars.find(name);
    entries_.push_back({name, current != nullptr ? *current : Value(std::string())});
    return entries_.back().value;
  }
  // The row of the lowest field.
  int lastRow() const {
    int last = 0;
    for (const auto& field : fields_) last = std::max(last, field->get->row());
    return last;
  }
  bool read(console::Console& console) {
    std::vector<screen::FormField*> fields;
    for (const auto& field : fields_) fields.push_back(field.get());
    return !screen::readForm(console, fields).escaped;
  }
  void publish() const {
    for (const Entry& entry : entries_) assignPublic(entry.name, entry.value);
  }

 private:
  struct Entry {
    std::string name;
    Value value;
  };
  std::list<Entry> entries_;  // stable addresses: the fields bind to the values
  std::vector<std::unique_ptr<screen::FormField>> fields_;
};

void addDropDown(OptionFields& form, const char* name, int row, const std::string& prompt,
                 screen::DropDownList list) {
  form.addMade(name, prompt, [&](console::GetBinding binding) {
    return screen::makeDropDown(std::move(list), binding, row, 1);
  });
}

screen::FormField& addCheckBox(OptionFields& form, const char* name, int row, const std::string& label, int col = 1) {
  screen::FormField& box = form.addMade(
      name, "", [&](console::GetBinding binding) { return screen::makeCheckBox(binding, row, col); });
  box.description = label;
  return box;
}

void addWarehouseRange(OptionFields& form, int row) {
  screen::FormField& from = form.add("F_MAG_O", row, 1, pl("Mag.       od  "));
  form.add("F_MAG_D", row, 22, "do  ");
  Value& to = form.value("F_MAG_D");
  from.get->setValid([&to](console::Get& get) {
    if (blank(get.value())) {
      if (session::UserSession::current().right(2)) return true;
      catalogue::ask(pl("Wybierz magazyn"), {});
      return false;
    }
    to = get.value();
    return true;
  });
}

void addIndexRange(OptionFields& form, int row) {
  form.add("A_SWW1", row, 1, pl("Indeks     od  "), "@S20");
  screen::FormField& to = form.add("A_SWW2", row + 1, 1, pl("           do  "), "@S20");
  Value& from = form.value("A_SWW1");
  to.get->setValid([&from](console::Get& get) {
    if (blank(get.value())) {
      get.setValue(from);
      get.reset();
      return true;
    }
    if (blank(from) || codepage::compare(text_rule::trimmed(get.value().str()), text_rule::trimmed(from.str())) >= 0)
      return true;
    catalogue::ask(pl("Wielkość \"do\" mniejsza od wielkości \"od\""), {});
    return false;
  });
}

void addStockKind(OptionFields& form, int row) {
  screen::DropDownList list;
  list.labels = {"Aktualny", pl("Końcowy miesiąca"), pl("Początek m-ca"), pl("Początek roku"), pl("Do sprzedaży")};
  for (const char* letter : {"A", "K", "M", "R", "S"}) list.values.emplace_back(letter);
  list.defaultPosition = 1;
  addDropDown(form, "A_RODZST", row, "Stan:       ", std::move(list));
}

// The card price and each price level switched on, as the expressions kept
// in CENAW.
void addPriceKind(OptionFields& form, int row) {
  screen::DropDownList list;
  list.labels.push_back("Kartotekowa");
  list.values.emplace_back("cenaakt");
  static constexpr const char* kSwitches[] = {"MEMCENAZ", "MEMCENAB", "MEMCENAH", "MEMCENAD", "MEMCENAM"};
  static constexpr const char* kFields[] = {"cenaza", "cenahb", "cenah", "cenad", "cenam"};
  for (int level = 0; level < 5; ++level) {
    if (!sessionFlag(kSwitches[level])) continue;
    list.labels.push_back(text_rule::trimmed(sessionText(std::string("MKCCENA") + "12346"[level])));
    list.values.emplace_back(std::string("KC->") + kFields[level]);
  }
  list.defaultPosition = 1;
  addDropDown(form, "CENAW", row, "Rodzaj ceny:", std::move(list));
}

// The order of the lines: by index or by name (applied on the product
// file), or by kind of goods.
void addOrder(OptionFields& form, int row, bool byKind) {
  screen::DropDownList list;
  list.labels = {"Wg indeksu", "Wg nazwy"};
  list.values = {Value("1"), Value("2")};
  if (byKind) {
    list.labels.emplace_back("Wg rodzaju");
    list.values.emplace_back("3");
  }
  list.defaultPosition = 1;
  addDropDown(form, "WSORT", row, pl("Kolejność:  "), std::move(list));
}

// Radio buttons of one choice numbered from 1: a row each, or side by side
// on one row after a prompt.
void addRadios(OptionFields& form, const char* name, int row, const std::vector<std::string>& texts) {
  for (int choice = 1; choice <= static_cast<int>(texts.size()); ++choice) {
    screen::FormField& radio = form.addMade(name, "", [&](console::GetBinding binding) {
      return screen::makeRadioButton(binding, choice, row + choice - 1, 1);
    });
    radio.description = texts[static_cast<std::size_t>(choice - 1)];
  }
}
void addRadioRow(OptionFields& form, const char* name, int row, const std::string& prompt,
                 const std::vector<std::string>& texts) {
  int col = 1;
  for (int choice = 1; choice <= static_cast<int>(texts.size()); ++choice) {
    const std::string& text = texts[static_cast<std::size_t>(choice - 1)];
    screen::FormField& radio = form.addMade(name, choice == 1 ? prompt : "", [&](console::GetBinding binding) {
      return screen::makeRadioButton(binding, choice, row, col);
    });
    radio.description = text;
    col += static_cast<int>(radio.prompt.size() + 3 + text.size()) + 1;
  }
}

// The currency the report shows its money in: each of the currency table.
void addCurrency(OptionFields& form, int row) {
  const currencies::CurrencyList currencies = currencies::currencyList(sessionText("WALWYDR"), false);
  screen::DropDownList list;
  list.labels = currencies.items;
  for (const std::string& code : currencies.codes) list.values.emplace_back(code);
  list.defaultPosition = currencies.initial;
  addDropDown(form, "WALWYDR", row, "Waluta:     ", std::move(list));
}

// Report 5 variant 2: the deepest group, one of the lengths of MEMGRUPY or
// the whole index; a bad length there is said once.
void addIndexGroup(OptionFields& form, int row) {
  const int width = sessionNumber("DL_S", 15);
  const GroupLevels levels = groupLevels(sessionText("MEMGRUPY"), width);
  if (levels.bad) catalogue::ask(pl("Złe parametry  agregacji "), {});
  screen::DropDownList list;
  for (int length : levels.lengths) {
    list.labels.push_back(length == width ? pl("Całe pole") : std::to_string(length));
    list.values.emplace_back(length == width ? 0 : length);
  }
  list.defaultPosition = static_cast<int>(list.labels.size());
  addDropDown(form, "A_GRUPA", row, pl("Podaj grupę indeksu:"), std::move(list));
}

// The unit the report counts in; the stock per index prints another
// unit's remainder in the basic one when asked.
void addUnitOfReport(OptionFields& form, int row, bool remainder) {
  screen::DropDownList list;
  list.labels = {"podstawowej", "drugiej", "trzeciej"};
  list.values = {Value(1), Value(2), Value(3)};
  list.defaultPosition = 1;
  addDropDown(form, "L_JM", row, "Wg jednostki miary: ", std::move(list));
  if (!remainder) return;
  // the basic unit has no remainder
  const Value& unit = form.value("L_JM");
  addCheckBox(form, "L_RESZTA", row, " reszta", 36).when = [&unit](screen::FormField&) { return unit.numOr(1) > 1; };
}

// Report 9: the month whose end is reported, before the cards' month.
void addChosenMonth(OptionFields& form, int row) {
  screen::FormField& month = form.add("WYBR_MC", row, 1, "wybrany m-c:   ", "9999");
  month.get->setValid([](console::Get& get) {
    const std::string refusal = chosenMonthRefusal(get.value().strOr(""), sessionText("MKCMC", "0001"));
    if (refusal.empty()) return true;
    catalogue::ask(refusal, {});
    return false;
  });
}

// Report 2: the day before which a last movement leaves the card out
// (five years before the day from which no movement is sought).
void addSkipDay(OptionFields& form, int row) {
  const Value& from = form.value("E_DATA1");
  if (from.isDate()) form.value("DAT1") = Value(xbase::Date::fromJulian(from.date().julian() - 1825));
  form.add("DAT1", row, 1, pl("pomiń przed    "));
}

// Report B variant 2: the stock day (in the cards' year), the archived
// turnover and the order.
void addPkwiuDay(OptionFields& form, int row) {
  screen::FormField& day = form.add("DATADO", row, 1, pl("Stan na dzień: "));
  day.get->setValid([](console::Get& get) {
    const std::string refusal =
        stockDayRefusal(get.value().isDate() ? get.value().date() : xbase::Date(), sessionText("MKCMC", "0001"));
    if (refusal.empty()) return true;
    catalogue::ask(refusal, {});
    return false;
  });
  addCheckBox(form, "A_ARCH", row + 1, "Obroty w archiwum ");
  addOrder(form, row + 2, false);
}

// Report D: the deliveries counted, the delivery day, the quiet time and
// the slow lots.
void addRotation(OptionFields& form, int row, bool printer) {
  if (printer) addRadioRow(form, "A_DOST", row, "Dostawy: ", {pl("całość w magazynie"), "wszystkie"});
  row += printer ? 1 : 0;
  form.add("DAT1", row, 1, "Dostawa po   : ");
  form.add("DAT2", row + 1, 1, "Brak ruchu od: ");
  form.add("DAT3", row + 1, 28, " do:");
  addCheckBox(form, "A_ZALEG", row + 2, pl(" drukuj zalegające dostawy"));
}

// The product's name: short, or whole with its second line.
void addNameChoice(OptionFields& form, int row) {
  addRadioRow(form, "A_NAZWA", row, pl("Nazwa towaru: "), {pl("krótka"), pl("cała")});
}

// The fields of the report, in their order, each where its condition holds.
struct FormShape {
  bool summary, unit, unitOfReport, remainder, indexGroup, currency, kindOfGoods, order, orderByKind, mainSupplier, pkwiu, month, warehouses, skipDay, location, productFile, priceKind, stockKind, margin, reservations, zeroStocks, pkwiuTurnover, rotation, nameChoice, totalsOnly, leftMargin;

  FormShape(char report, char variant, const MenuSetting& s)
      : summary(s.output == Output::Screen && std::string_view("34689BCE").find(report) == std::string_view::npos),
        unit(report != 'C' && !(report == 'A' && !s.productFile)),
        unitOfReport((s.productFile && report == '1' && (variant == '4' || variant == '5')) ||
                     (report == '1' && variant == '3' && sessionFlag("MKC_JM"))),
        remainder(report == '1' && variant == '3' && sessionFlag("MKC_JM")),
        indexGroup(report == '5' && variant == '2'),
        currency(currencies::currencyTableAvailable() && report != '8' && report != '9' &&
                 report != 'A'),
        kindOfGoods(s.productFile && report != 'F'),
        order(report != '5' && report != 'B' && report != 'F'),
        orderByKind(s.productFile && report == '1' && (variant == '4' || variant == '5')),
        mainSupplier(s.output == Output::Printer &&
                     ((report == '1' && variant == '3') || report == '2' || report == '3' || report == 'C')),
        pkwiu(report == 'B'),
        month(report == '9'),
        warehouses(!s.productFile),
        skipDay(report == '2'),
        location(report == 'A' && !s.productFile),
        productFile(s.productFile),
        priceKind(report == '1' || report == '6' || report == '7'),
        stockKind(report == '1' && variant <= '3'),
        margin(report == 'A' && s.productFile && s.output == Output::Printer),
        reservations(report == '8' && !s.productFile && s.output == Output::Printer),
        zeroStocks(report != 'C' && !((report == '9' || report == 'E') && s.output == Output::Screen) &&
                   !(report == 'B' && !(variant == '2' && sessionNumber("A_GRUPB", 1) == 1 &&
                                        sessionNumber("A_DOKB", 2) == 2))),
        pkwiuTurnover(report == 'B' && variant == '2'),
        rotation(report == 'D'),
        nameChoice(s.output != Output::Screen && std::string_view("7BCF").find(report) == std::string_view::npos &&
                   (report != '1' || variant == '3')),
        totalsOnly(report == '9' && s.output != Output::Screen),
        leftMargin(report == '6') {}
};

// The form's frame: from row 4, as wide as the card table asks, as deep as
// its fields with a blank row above and below them.
console::Rect formFrameInside(const OptionFields& form, const MenuSetting& setting) {
  constexpr int kTop = 5, kLeft = 3;
  const int width = setting.productFile ? 65 : 50;
  return {kTop, kLeft, kTop + form.lastRow() + 1, kLeft + width - 3};
}

// Reports 2, E and Z ask their day in a box after the report menu, report 2
// also which movements it seeks; false on Esc.
bool readDayBox(console::Console& console, char report) {
  OptionFields form;
  if (report == '2') {
    form.add("E_DATA1", 1, 1, "Od dnia: ");
    addRadios(form, "N_RUCH", 2, {"Tylko rozchody       ", "Tylko przychody      ", "Przychody i Rozchody "});
  } else {
    form.add(report == 'Z' ? "DATADO" : "E_DATA1", 1, 1, report == 'Z' ? "Dnia: " : pl("na dzień: "));
  }
  const console::Overlay box(console, {9, 21, 9 + form.lastRow() + 1, 50}, screen::roleAttr("C_K"), {true, ""});
  if (!form.read(console)) return false;
  form.publish();
  return true;
}

}  // namespace

bool readReportDay(console::Console& console, char report) {
  return std::string_view("2EZ").find(report) == std::string_view::npos || readDayBox(console, report);
}

bool readOptionForm(console::Console& console, char report, char variant, const MenuSetting& setting) {
  if (report == 'Z') return true;
  const FormShape shape(report, variant, setting);
  OptionFields form;
  int row = 1;
  if (shape.warehouses) addWarehouseRange(form, row++);
  addIndexRange(form, row);
  row += 2;
  form.add("A_SWWX", row++, 1, "Indeks zawiera ", "@S20");
  form.add("MSWX", row++, 1, "Maska na Indeks", "@S20");
  if (shape.location) form.add("F_LOK", row++, 1, "Lokalizacja    ", "@!");
  if (shape.unit) form.add("F_JEDN", row++, 1, "Jedn.miary     ");
  if (shape.productFile) {
    form.add("A_NAZWA1", row++, 1, "Nazwa          ", "@S40");
    form.add("A_NAZWA2", row, 1, "Nazwa zawiera  ");
    // the empty CN code box beside the text of the name, which is short
    if (shape.kindOfGoods) addCheckBox(form, "A_PUSTYCN", row, " pusty Kod CN", 40);
    ++row;
  }
  if (shape.kindOfGoods) form.add("A_RODZT", row++, 1, "Rodzaj towaru  ", "@!").description = " (= lub maska z ?)";
  if (shape.order) addOrder(form, row++, shape.orderByKind);
  if (shape.pkwiu) {
    form.add("A_KU1", row++, 1, "PKWiU   od:    ", "@!");
    form.add("A_KU2", row++, 1, "PKWiU   do:    ", "@!");
  }
  if (shape.pkwiuTurnover) {
    addPkwiuDay(form, row);
    row += 3;
  }
  if (shape.currency) addCurrency(form, row++);
  if (shape.priceKind) addPriceKind(form, row++);
  if (shape.stockKind) addStockKind(form, row++);
  if (shape.indexGroup) addIndexGroup(form, row++);
  if (shape.zeroStocks) addCheckBox(form, "A_STAN0", row++, pl(" Drukować stany zerowe "));
  if (shape.reservations) addCheckBox(form, "A_REZ0", row++, pl(" Drukować stany zarezerwowane zerowe "));
  if (shape.summary) addCheckBox(form, "E_PODSUM", row++, " Podsumowanie na ekranie");
  if (shape.unitOfReport) addUnitOfReport(form, row++, shape.remainder);
  if (shape.month) addChosenMonth(form, row++);
  if (shape.totalsOnly) addCheckBox(form, "A_TPODS", row++, " Tylko podsumowanie");
  if (shape.mainSupplier) form.add("A_GLDOST", row++, 1, pl("Główny dostawca"), "@!");
  if (shape.nameChoice) addNameChoice(form, row++);
  if (shape.leftMargin) addCheckBox(form, "A_MARGL", row++, " margines z lewej");
  if (shape.margin) form.add("NMARZA", row++, 1, pl("Marże większe niż:"), "@E 999.99");
  if (shape.pkwiuTurnover) addRadioRow(form, "A_RODZB", row++, "", {"Dok.wszystkie ", "Tylko PW ", "Tylko WZ "});
  if (shape.rotation) {
    const bool printer = setting.output == Output::Printer;
    addRotation(form, row, printer);
    row += printer ? 4 : 3;
  }
  if (shape.skipDay) addSkipDay(form, row++);
  const console::Overlay box(console, formFrameInside(form, setting), screen::roleAttr("C_K"), {true, ""});
  if (!form.read(console)) return false;
  form.publish();
  // The boxes become the "T" / "N" flags the report reads.
  for (const char* name :
       {"A_STAN0", "A_REZ0", "A_PUSTYCN", "E_PODSUM", "A_ARCH", "A_ZALEG", "L_RESZTA", "A_TPODS", "A_MARGL"}) {
    const Value* box = xbase::context().memvars.find(name);
    assignPublic(name, Value(box != nullptr && box->logicalOr(false) ? "T" : "N"));
  }
  return true;
}

}  // namespace gm::reports::stock_cards
