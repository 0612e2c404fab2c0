#include "warehouse/reports/filter_form.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/screen/colour_roles.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/get.h"
#include "platform/console/overlay.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "warehouse/documents/kind_symbols.h"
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
    auto bound = std::make_unique<Bound>();
    bound->name = name;
    const Value* current = xbase::context().memvars.find(name);
    bound->value = current != nullptr ? *current : Value(std::string());
    bound->field = std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, col, console::bindTo(bound->value), name, picture));
    bound->field->prompt = prompt;
    fields_.push_back(std::move(bound));
    return *fields_.back();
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
    for (const auto& bound : fields_) assignPublic(bound->name, bound->value);
  }

 private:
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
  const int height = 8 + (withReceivers ? 1 : 0) + (withMonth ? 1 : 0) + (withUnit ? 1 : 0);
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
  if (withMonth) form.add("F_RRMM", row++, 1, pl("Miesiąc magazynowy"), "9999");
  if (withUnit) {
    Bound& unit = form.add("NUMJM", row++, 1, "Wg JM:", "9");
    unit.field->get->setValid([](console::Get& get) {
      const double chosen = get.value().numOr(0);
      return chosen >= 1 && chosen <= 3;
    });
  }
  if (!form.read(console)) return false;
  form.publish();
  const documents::KindSymbols symbols = documents::KindSymbols::fromSession();
  assignPublic("F_RODZD", Value(symbols.codeOf(sessionText("F_RODZD", "  "))));
  for (const char* name : {"F_MAG_O", "F_MAG_D", "F_MAG_P"})
    assignPublic(name, Value(text_rule::warehouseCode(sessionText(name))));
  return true;
}

}  // namespace gm::reports
