#include "warehouse/reports/filter_form.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/currencies/rate_table.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "library/screen/lookup_keys.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/reports/filter_lookups.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// One field of the form bound to a session value (a radio group: one
// value, a field per choice).
struct Bound {
  std::string name;
  Value value;
  std::unique_ptr<screen::FormField> field;
  std::vector<std::unique_ptr<screen::FormField>> otherChoices;
};

class Form {
 public:
  Bound& add(const std::string& name, int row, int col, const std::string& prompt, const std::string& picture = {}) {
    Bound& bound = value(name, Value(std::string()));
    bound.field = std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, col, console::bindTo(bound.value), name, picture));
    bound.field->prompt = prompt;
    bound.field->valueRoutine = filterFieldLookup(name);
    return bound;
  }

  // A drop-down list; `name` empty: a choice of the report kept apart from
  // the session values (read back from the returned value).
  Bound& addDropDown(const std::string& name, Value initial, int row, int col, const std::string& prompt,
                     screen::DropDownList list) {
    Bound& bound = value(name, std::move(initial));
    bound.field = screen::makeDropDown(std::move(list), console::bindTo(bound.value), row, col);
    bound.field->prompt = prompt;
    return bound;
  }

  // A check box over a logical value (`name` empty: a choice of the report).
  Bound& addCheckBox(const std::string& name, bool initial, int row, int col, const std::string& prompt,
                     const std::string& label = {}) {
    Bound& bound = value(name, Value(initial));
    bound.field = screen::makeCheckBox(console::bindTo(bound.value), row, col);
    bound.field->prompt = prompt;
    bound.field->description = label;
    return bound;
  }

  // A radio group of a choice of the report, two choices a row from
  // `row` under the prompt's end, each followed by its label; the value
  // holds the number chosen.
  Bound& addRadioGroup(Value initial, int row, int col, const std::string& prompt,
                       const std::vector<std::string>& labels, int count) {
    constexpr int kSecondColumn = 33;
    Bound& bound = value("", std::move(initial));
    for (int choice = 1; choice <= count; ++choice) {
      const int first = choice == 1 ? col : col + static_cast<int>(prompt.size()) + 1;
      auto field = screen::makeRadioButton(console::bindTo(bound.value), choice, row + (choice - 1) / 2,
                                           choice % 2 == 1 ? first : col + kSecondColumn);
      field->description = labels[static_cast<std::size_t>(choice - 1)];
      if (choice == 1) {
        field->prompt = prompt;
        bound.field = std::move(field);
      } else {
        bound.otherChoices.push_back(std::move(field));
      }
    }
    return bound;
  }

  // "od" copies into an empty "do"; "do" must not be below "od"; a "do"
  // accepted runs `accepted`. With `asKept`, each value typed is first put
  // in the form the tables keep (and shown so); the copy goes left-aligned,
  // so that a code typed over it replaces it whole.
  void pair(Bound& from, Bound& to, std::function<void()> accepted = {}, bool (*asKept)(Bound&) = nullptr) {
    from.field->get->setValid([&from, &to, asKept](console::Get&) {
      if (asKept) asKept(from);
      if (isEmpty(to.value)) {
        to.value = from.value;
        if (asKept) {
          const std::string kept(from.value.strOr(""));
          to.value = Value(catalogue::padded(catalogue::trimmed(kept), kept.size()));
        }
      }
      return true;
    });
    to.field->get->setValid([&from, &to, asKept, accepted = std::move(accepted)](console::Get&) {
      if (asKept) asKept(to);
      // Codes as kept compare whole (" 10" is above "  9"), other texts trimmed.
      const bool below = asKept ? codepage::compare(to.value.strOr(""), from.value.strOr("")) < 0 : less(to.value, from.value);
      if (!isEmpty(to.value) && !isEmpty(from.value) && below) return false;
      if (accepted) accepted();
      return true;
    });
  }

  // A warehouse code typed, right-aligned as the tables keep it and shown
  // so; a blank one stays. Always accepted.
  static bool warehouseAsKept(Bound& bound) {
    if (!isEmpty(bound.value)) {
      bound.value = Value(cards::warehouseCode(bound.value.strOr("")));
      bound.field->get->reset();
    }
    return true;
  }

  bool read(console::Console& console) {
    std::vector<screen::FormField*> fields;
    for (auto& bound : fields_) {
      fields.push_back(bound->field.get());
      for (auto& choice : bound->otherChoices) fields.push_back(choice.get());
    }
    return !screen::readForm(console, fields).escaped;
  }

  void publish() const {
    for (const auto& bound : fields_)
      if (!bound->name.empty()) assignPublic(bound->name, bound->value);
  }

 private:
  // A new bound value: the session's value of `name`, else `initial`.
  Bound& value(const std::string& name, Value initial) {
    auto bound = std::make_unique<Bound>();
    bound->name = name;
    const Value* current = name.empty() ? nullptr : xbase::context().memvars.find(name);
    bound->value = current != nullptr ? *current : std::move(initial);
    fields_.push_back(std::move(bound));
    return *fields_.back();
  }

  static bool isEmpty(const Value& value) {
    if (value.isDate()) return value.date().empty();
    return text_rule::trimmed(value.strOr("")).empty();
  }
  static bool less(const Value& a, const Value& b) {
    if (a.isDate() && b.isDate()) return a.date() < b.date();
    return codepage::compare(text_rule::trimmed(a.strOr("")), text_rule::trimmed(b.strOr(""))) < 0;
  }

  std::vector<std::unique_ptr<Bound>> fields_;
};

bool salesReport(const std::string& report) { return report.starts_with("7"); }

// The reports that offer the mask on the index.
bool indexMaskShown(const std::string& report) {
  const char first = report.empty() ? ' ' : report.front();
  return first == '1' || first == '5' || first == '6' || report == "21" || report == "41" || report == "71" ||
         report == "73" || report == "75" || report == "81";
}

// The report currency: a code and name of every currency of the table.
screen::DropDownList currencyChoices() {
  const currencies::CurrencyList list = currencies::currencyList(sessionText("WALWYDR"), false);
  screen::DropDownList choices;
  choices.labels = list.items;
  for (const std::string& code : list.codes) choices.values.emplace_back(code);
  choices.defaultPosition = list.initial;
  return choices;
}

// The kind field: empty (every kind), or the symbol of a kind offered in
// the set; another text offers the list titled "Rodz.dok." ("   Wszystkie
// dokumenty" and the kinds' names), Esc there refuses it. A kind sets its
// sign.
void checkKind(console::Console& console, Bound& kind, Bound& sign, bool approvedSet) {
  kind.field->get->setValid([&console, &kind, &sign, approvedSet](console::Get&) {
    const documents::KindSymbols symbols = documents::KindSymbols::fromSession();
    const std::string offered = symbols.offered(false, approvedSet);
    std::vector<std::string> codes;
    for (std::size_t i = 0; i + 1 < offered.size(); i += 2) codes.push_back(offered.substr(i, 2));
    const std::string typed = text_rule::trimmed(kind.value.strOr(""));
    std::string code = typed.empty() ? std::string() : symbols.codeOf(typed);
    if (!typed.empty() && std::find(codes.begin(), codes.end(), code) == codes.end()) {
      std::vector<screen::DialogItem> items{{pl("   Wszystkie dokumenty"), true, 1}};
      for (std::size_t i = 0; i < codes.size(); ++i)
        items.push_back({symbols.nameOf(codes[i]), true, static_cast<int>(i) + 2});
      screen::DialogOptions options;
      options.title = "Rodz.dok.";
      const int chosen = screen::listDialog(console, "", items, 1, options);
      if (chosen == 0) return false;
      code = chosen == 1 ? std::string() : codes[static_cast<std::size_t>(chosen - 2)];
      kind.value = Value(code.empty() ? std::string("  ") : symbols.symbolOf(code));
    }
    if (!code.empty()) sign.value = Value(signOfKind(code));
    return true;
  });
}

// A pair of dates: "od" copies into an empty "do"; reversed dates are
// refused with the message; a start date further back than the turnover
// kept warns that it is in the archive or was deleted.
void dateRange(Form& form, const char* fromName, const char* toName, const std::string& prompt, int row) {
  Bound& dateFrom = form.add(fromName, row, 1, prompt);
  Bound& dateTo = form.add(toName, row, 24, "do");
  form.pair(dateFrom, dateTo);
  dateTo.field->get->setValid([&dateFrom, &dateTo](console::Get&) {
    if (dateFrom.value.isDate() && dateTo.value.isDate() && !dateFrom.value.date().empty() &&
        !dateTo.value.date().empty() && dateTo.value.date() < dateFrom.value.date()) {
      catalogue::ask(pl("Zły zakres dat: data końcowa mniejsza od początkowej"), {});
      return false;
    }
    return true;
  });
  dateFrom.field->get->setValid([&dateFrom, &dateTo](console::Get&) {
    if (!dateFrom.value.isDate() || dateFrom.value.date().empty()) return true;
    const int daysBack = xbase::today().julian() - dateFrom.value.date().julian();
    if (const std::string warning = archiveWarning(daysBack, sessionNumber("MEMOMC", 0), sessionFlag("MEMARCH"));
        !warning.empty() && !sessionFlag("ARCH"))
      catalogue::ask(warning, {});
    if (!dateTo.value.isDate() || dateTo.value.date().empty()) dateTo.value = dateFrom.value;
    return true;
  });
}

// The radio group " Kolejność:" of 72, 73 and 75 on two rows; the value
// holds the ordering chosen.
Bound& orderingChoice(Form& form, const std::string& report, int current, int& row) {
  const std::vector<std::string> labels{report == "72" ? pl(" wg indeksów") : pl(" wg kontrahentów "),
                                        " wg wyniku brutto", pl(" wg marży"), " wg PKWiU"};
  Bound& ordering = form.addRadioGroup(Value(current), row, 1, pl(" Kolejność:"), labels, report == "72" ? 4 : 3);
  row += 2;
  return ordering;
}

}  // namespace

std::string signOfKind(std::string_view code) {
  if (code == "PZ" || code == "ZW" || code == "PW") return "+";
  if (code == "WZ" || code == "RW" || code == "WD") return "-";
  return " ";
}

std::string archiveWarning(int daysBack, int keptMonths, bool archived) {
  if (keptMonths == 0 || daysBack / 30 <= keptMonths) return {};
  char months[8];
  std::snprintf(months, sizeof months, "%02d", keptMonths % 100);
  return pl("Uwaga: Obroty sprzed ") + months + pl(" miesięcy") +
         (archived ? pl(" są w archiwum") : pl(" skasowano;zestawienie nie będzie kompletne"));
}

bool readFilterForm(console::Console& console, const std::string& report, bool approvedSet) {
  const char family = report.empty() ? ' ' : report.front();
  const bool sales = salesReport(report), deliveries = family == 'B', orders = family == '9';
  ReportChoices& choices = ReportChoices::current();
  // The warehouse the lookups of the form work in, as it was afterwards.
  xbase::Routine routine("WYDR_FL1");
  xbase::context().memvars.declarePrivate("R_MAGAZYN", Value(sessionText("R_MAGAZYN")));
  Form form;
  int row = 1;
  const std::string warehouse = text_rule::trimmed(sessionText("MEMKMNAZ", "Magazyn"));
  Bound& warehouseFrom = form.add("F_MAG_O", row, 1, warehouse.substr(0, 7) + " od");
  Bound& warehouseTo = form.add("F_MAG_D", row, 16, "do");
  form.pair(warehouseFrom, warehouseTo, [&warehouseFrom, &warehouseTo] {
    const std::string from = text_rule::trimmed(warehouseFrom.value.strOr(""));
    const std::string chosen = from.empty() ? text_rule::trimmed(warehouseTo.value.strOr("")) : from;
    xbase::context().memvars.assign("R_MAGAZYN", Value(cards::warehouseLimit(chosen)));
  }, Form::warehouseAsKept);
  Bound& counterWarehouse = form.add("F_MAG_P", row, 24, "Przec.");
  counterWarehouse.field->get->setValid([&counterWarehouse](console::Get&) { return Form::warehouseAsKept(counterWarehouse); });
  if (report == "91") form.addCheckBox("ZNAZWA", false, row, 40, "Nazwa ");
  ++row;
  Bound& indexFrom = form.add("F_SWW_O", row, 1, " Indeks od", "@S15");
  Bound& indexTo = form.add("F_SWW_D", row++, 29, "do", "@S15");
  form.pair(indexFrom, indexTo);
  form.add("F_SWWX", row++, 1, "Indeks zawiera ", "@S15");
  if (indexMaskShown(report)) form.add("MSWW", row++, 1, "Maska na Indeks ", "@S20");
  const bool unitShown = indexMaskShown(report) || report == "22" || report == "72";
  const bool unitOfQuantities = (report == "22" || report == "23") && sessionFlag("MKC_JM");
  if (unitShown) form.add("F_JEDN", row, 1, "Jedn. miary");
  // 22 asks the unit of its quantities beside the unit typed, 23 on a row of its own
  if (unitOfQuantities)
    form.addDropDown("NUMJM", Value(1), row, unitShown ? 25 : 8, "Wg JM:",
                     {{"Pierwszej", "Drugiej", "Trzeciej"}, {Value(1), Value(2), Value(3)}, 1});
  if (unitShown || unitOfQuantities) ++row;
  Bound* discount = nullptr;
  if (deliveries) {
    form.addCheckBox("LWARTB", true, row, 1, "", pl(" Wartość pozycji "));
    form.addCheckBox("LPW", false, row++, 25, "", " dokumenty PW ");
  } else {
    Bound& kind = form.add("F_RODZD", row, 1, "Rodz.dokumentu ", "@K@!");
    Bound& sign = form.add("F_PRZ", row, 19, "", "!");
    checkKind(console, kind, sign, approvedSet);
    if (sales) {
      kind.field->when = [](screen::FormField&) { return false; };
      sign.field->when = [](screen::FormField&) { return false; };
    }
    sign.field->get->setValid([](console::Get& get) {
      const std::string value(get.value().strOr(" "));
      return value == "+" || value == "-" || value == " " || value.empty();
    });
    form.add("F_ROP", row, 23, "Rodz.oper.", "!!!!");
    if (sales) discount = &form.addCheckBox("", choices.withDiscount, row, 41, "z rabatem ");
    ++row;
  }
  if (report == "91" || report == "92") {
    form.addCheckBox("BEZWZ", true, row, 1, "Bez:", " WZ");
    form.addCheckBox("BEZPZ", true, row, 13, "", " PZ");
    form.addCheckBox("BEZPW", true, row++, 20, "", " PW");
  }
  Bound& numberFrom = form.add("F_NRD_O", row, 1, "Nr dok. od", "@!");
  Bound& numberTo = form.add("F_NRD_D", row++, 24, "do", "@!");
  form.pair(numberFrom, numberTo);
  dateRange(form, "F_DAT_O", "F_DAT_D", "   Data od", row++);
  if (report == "C") form.add("DATAOST", row++, 1, "Ostatnia:");
  if (report == "D") dateRange(form, "F_DATW_O", "F_DATW_D", pl("  Ważny od"), row++);
  if (family == '1' || family == '2' || family == '3' || orders) {
    form.add("CNRZLOD", row, 1, "Nr zlec od");
    form.add("CNRZLDO", row++, 28, "do");
  }
  if (orders) form.add("CNRZLMAS", row++, 1, "Maska na Nr Zlec ", "@S14");
  form.add("F_KPRZ", row, 1, "Konto przec.");
  form.add("F_K4", row++, 28, "Konto4:");
  form.add("F_UW", row++, 1, "Uwaga zawiera");
  if (report == "53" || report == "63") form.add("S_MIASTO", row++, 1, "Miasto klienta", "@!");
  if (report != "D") {
    // a contractor wider than its 15 columns scrolls in them and is not copied into "do"
    const bool scrolled = sessionNumber("DL_O", 15) > 15;
    const char* picture = scrolled ? "@!@S15" : "@!";
    Bound& contractorFrom = form.add("F_KH", row, 1, " Klient od", picture);
    Bound& contractorTo = form.add("F_KH1", row++, 29, "do", picture);
    if (!scrolled) form.pair(contractorFrom, contractorTo);
  }
  if (family == '6' || sales) {
    form.add("F_KHZ", row, 1, "K.zawiera", "@S15");
    form.add("F_KHP", row++, 28, pl("Początek"), "@S15");
  }
  if (sales || report == "12" || report == "13") {
    form.add("F_ODBOD", row, 1, "Odbiorca od", "@S15");
    form.add("F_ODBDO", row++, 30, "do", "@S15");
  }
  if (sales && report != "72") form.add("TEAMKL", row++, 1, pl("Zespół:"));
  if (report == "12" || report == "13") form.add("F_ODBZA", row++, 1, "Odbiorca zawiera");
  if (approvedSet && report != "42" && report != "43") form.add("F_RRMM", row++, 1, pl("Miesiąc magazynowy"), "9999");
  if (report == "71") {
    form.add("F_NRFAKOD", row, 1, "Nr faktury od:");
    form.add("F_NRFAKDO", row++, 32, "do:");
  }
  Bound* newPage = nullptr;
  if (catalogue::TableUse(currencies::kCurrencyTable, "")) {
    form.addDropDown("WALWYDR", Value(sessionText("MKCWAL0", "PLN")), row, 1, "Waluta:", currencyChoices());
    if (report == "12") newPage = &form.addCheckBox("", choices.newPagePerWarehouse, row, 31, "nowa str.dla mag.");
    ++row;
  }
  if (report == "51" || report == "52" || report == "76")
    form.add("RODZAJZS", row++, 1, pl("Podaj rodzaj Sprzedaży/Zakupu:"), "!!!");
  Bound* priceKind = nullptr;
  if (report == "51" || report == "52" || report == "13")
    priceKind = &form.addDropDown("", Value(choices.priceKind == PriceKind::Selling ? 2 : 1), row++, 14,
                                  "Rodzaj ceny:", {{"Zakupu", pl("Sprzedaży")}, {Value(1), Value(2)}, 1});
  Bound* ordering = nullptr;
  if (report == "72" || report == "73" || report == "75") ordering = &orderingChoice(form, report, choices.ordering, row);
  if (report == "42" || report == "43") form.add("CMCPOCZ", row++, 1, pl("M-c początkowy"), "9999");

  // Framed from row 4, columns 8 to 65, as deep as its fields with a blank
  // row above them and one below where the screen has room.
  constexpr int kLastInsideRow = 23;
  console::Overlay box(console, {5, 9, std::min(5 + row, kLastInsideRow), 64}, screen::roleAttr("C_K"),
                       {true, pl("Warunki zestawienia")});
  // The fields look up by themselves: the keys' global lookup is off meanwhile.
  const screen::LookupKeysOff ownLookups(console.keyboard());
  if (!form.read(console)) return false;
  form.publish();
  if (discount != nullptr) choices.withDiscount = discount->value.logicalOr(true);
  if (newPage != nullptr) choices.newPagePerWarehouse = newPage->value.logicalOr(true);
  if (priceKind != nullptr) choices.priceKind = priceKind->value.numOr(1) == 2 ? PriceKind::Selling : PriceKind::Purchase;
  if (ordering != nullptr) choices.ordering = static_cast<int>(ordering->value.numOr(1));
  const documents::KindSymbols symbols = documents::KindSymbols::fromSession();
  assignPublic("F_RODZD", Value(deliveries ? std::string("  ") : symbols.codeOf(sessionText("F_RODZD", "  "))));
  if (deliveries) assignPublic("F_PRZ", Value(" "));
  for (const char* name : {"F_MAG_O", "F_MAG_D", "F_MAG_P"}) {
    assignPublic(name, Value(cards::warehouseLimit(sessionText(name))));
    choices.warehouses[name] = sessionText(name);
  }
  return true;
}

}  // namespace gm::reports
