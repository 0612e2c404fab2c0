#include "warehouse/reports/filter_form.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "library/catalogue/catalogue_table.h"
#include "library/catalogue/dialogs.h"
#include "library/currencies/currency_service.h"
#include "library/currencies/rate_table.h"
#include "library/screen/buttons.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/kind_symbols.h"
#include "warehouse/reports/report_choices.h"
#include "warehouse/reports/report_filter.h"
#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

// One field of the form bound to a session value.
struct Bound {
  std::string name;
  Value value;
  std::unique_ptr<screen::FormField> field;
};

class Form {
 public:
  Bound& add(const std::string& name, int row, int col, const std::string& prompt, const std::string& picture = {}) {
    Bound& bound = value(name, Value(std::string()));
    bound.field = std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, col, console::bindTo(bound.value), name, picture));
    bound.field->prompt = prompt;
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

  // A check box over a logical choice of the report.
  Bound& addCheckBox(bool initial, int row, int col, const std::string& prompt) {
    Bound& bound = value("", Value(initial));
    bound.field = screen::makeCheckBox(console::bindTo(bound.value), row, col);
    bound.field->prompt = prompt;
    return bound;
  }

  // "od" copies into an empty "do"; "do" must not be below "od".
  void pair(Bound& from, Bound& to) {
    from.field->get->setValid([&from, &to](console::Get&) {
      if (isEmpty(to.value)) to.value = from.value;
      return true;
    });
    to.field->get->setValid([&from, &to](console::Get&) {
      if (isEmpty(to.value) || isEmpty(from.value)) return true;
      return !less(to.value, from.value);
    });
  }

  bool read(console::Console& console) {
    std::vector<screen::FormField*> fields;
    for (auto& bound : fields_) fields.push_back(bound->field.get());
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

}  // namespace

std::string archiveWarning(int daysBack, int keptMonths, bool archived) {
  if (keptMonths == 0 || daysBack / 30 <= keptMonths) return {};
  char months[8];
  std::snprintf(months, sizeof months, "%02d", keptMonths % 100);
  return pl("Uwaga: Obroty sprzed ") + months + pl(" miesięcy") +
         (archived ? pl(" są w archiwum") : pl(" skasowano;zestawienie nie będzie kompletne"));
}

bool readFilterForm(console::Console& console, const std::string& report, bool approvedSet) {
  const bool withReceivers = salesReport(report) || report == "12" || report == "13";
  const bool withMonth = approvedSet && report != "42" && report != "43";
  const bool withUnit = (report == "22" || report == "23") && sessionFlag("MKC_JM");
  const bool withIndexMask = indexMaskShown(report);
  const bool withOrderMask = report.starts_with("9");
  const bool withPriceKind = report == "51" || report == "52" || report == "13";
  const bool withCurrency = static_cast<bool>(catalogue::TableUse(currencies::kCurrencyTable, ""));
  const int height = 8 + (withReceivers ? 1 : 0) + (withMonth ? 1 : 0) + (withUnit ? 1 : 0) + (withIndexMask ? 1 : 0) +
                     (withOrderMask ? 1 : 0) + (withPriceKind ? 1 : 0) + (withCurrency ? 1 : 0) +
                     (salesReport(report) ? 1 : 0);
  console::Overlay box(console, {4, 8, 4 + height, 65}, screen::roleAttr("C_K"), {true, pl("Warunki zestawienia")});
  Form form;
  int row = 1;
  const std::string warehouse = text_rule::trimmed(sessionText("MEMKMNAZ", "Magazyn"));
  Bound& warehouseFrom = form.add("F_MAG_O", row, 1, warehouse.substr(0, 7) + " od");
  Bound& warehouseTo = form.add("F_MAG_D", row, 16, "do");
  form.pair(warehouseFrom, warehouseTo);
  form.add("F_MAG_P", row++, 24, "Przec.");
  Bound& indexFrom = form.add("F_SWW_O", row, 1, " Indeks od", "@S15");
  Bound& indexTo = form.add("F_SWW_D", row++, 29, "do", "@S15");
  form.pair(indexFrom, indexTo);
  form.add("F_SWWX", row++, 1, "Indeks zawiera ", "@S15");
  if (withIndexMask) form.add("MSWW", row++, 1, "Maska na Indeks ", "@S20");
  Bound& kind = form.add("F_RODZD", row, 1, "Rodz.dokumentu ", "@K@!");
  Bound& sign = form.add("F_PRZ", row++, 19, "", "!");
  if (salesReport(report)) {
    kind.field->when = [](screen::FormField&) { return false; };
    sign.field->when = [](screen::FormField&) { return false; };
  }
  sign.field->get->setValid([](console::Get& get) {
    const std::string value(get.value().strOr(" "));
    return value == "+" || value == "-" || value == " " || value.empty();
  });
  ReportChoices& choices = ReportChoices::current();
  Bound* discount = salesReport(report) ? &form.addCheckBox(choices.withDiscount, row++, 16, "z rabatem ") : nullptr;
  Bound& numberFrom = form.add("F_NRD_O", row, 1, "Nr dok. od", "@!");
  Bound& numberTo = form.add("F_NRD_D", row++, 24, "do", "@!");
  form.pair(numberFrom, numberTo);
  Bound& dateFrom = form.add("F_DAT_O", row, 1, "   Data od");
  Bound& dateTo = form.add("F_DAT_D", row++, 24, "do");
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
  Bound& contractorFrom = form.add("F_KH", row, 1, " Klient od", "@!@S15");
  Bound& contractorTo = form.add("F_KH1", row++, 29, "do", "@!@S15");
  form.pair(contractorFrom, contractorTo);
  if (withReceivers) {
    form.add("F_ODBOD", row, 1, "Odbiorca od");
    form.add("F_ODBDO", row++, 30, "do");
  }
  if (withOrderMask) form.add("CNRZLMAS", row++, 1, "Maska na Nr Zlec ", "@S14");
  if (withMonth) form.add("F_RRMM", row++, 1, pl("Miesiąc magazynowy"), "9999");
  if (withUnit)
    form.addDropDown("NUMJM", Value(1), row++, 8, "Wg JM:",
                     {{"Pierwszej", "Drugiej", "Trzeciej"}, {Value(1), Value(2), Value(3)}, 1});
  Bound* newPage = nullptr;
  if (withCurrency) {
    form.addDropDown("WALWYDR", Value(sessionText("MKCWAL0", "PLN")), row, 9, "Waluta:", currencyChoices());
    if (report == "12") newPage = &form.addCheckBox(choices.newPagePerWarehouse, row, 52, "nowa str.dla mag.");
    ++row;
  }
  Bound* priceKind = nullptr;
  if (withPriceKind)
    priceKind = &form.addDropDown("", Value(choices.priceKind == PriceKind::Selling ? 2 : 1), row++, 14,
                                  "Rodzaj ceny:", {{"Zakupu", pl("Sprzedaży")}, {Value(1), Value(2)}, 1});
  if (!form.read(console)) return false;
  form.publish();
  if (discount != nullptr) choices.withDiscount = discount->value.logicalOr(true);
  if (newPage != nullptr) choices.newPagePerWarehouse = newPage->value.logicalOr(true);
  if (priceKind != nullptr) choices.priceKind = priceKind->value.numOr(1) == 2 ? PriceKind::Selling : PriceKind::Purchase;
  const documents::KindSymbols symbols = documents::KindSymbols::fromSession();
  assignPublic("F_RODZD", Value(symbols.codeOf(sessionText("F_RODZD", "  "))));
  for (const char* name : {"F_MAG_O", "F_MAG_D", "F_MAG_P"})
    assignPublic(name, Value(text_rule::warehouseCode(sessionText(name))));
  return true;
}

}  // namespace gm::reports
