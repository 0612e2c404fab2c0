#include "warehouse/reports/stock_cards/stock_report_form.h"

#include <list>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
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

namespace gm::reports::stock_cards {

namespace {

using xbase::Value;

std::string pl(const char* utf8) { return codepage::pl852(utf8); }

bool blank(const Value& value) { return value.isText() && text_rule::trimmed(value.str()).empty(); }

// The form's fields, each editing a copy of its session value that is
// published only when the form is confirmed.
class OptionFields {
 public:
  screen::FormField& add(const char* name, int row, int col, const std::string& prompt, const char* picture = "") {
    Entry& entry = entries_.emplace_back();
    entry.name = name;
    const Value* current = xbase::context().memvars.find(name);
    entry.value = current != nullptr ? *current : Value(std::string());
    entry.field = std::make_unique<screen::FormField>(
        std::make_unique<console::Get>(row, col, console::bindTo(entry.value), name, picture));
    entry.field->prompt = prompt;
    return *entry.field;
  }
  Value& value(const char* name) {
    for (Entry& entry : entries_)
      if (entry.name == name) return entry.value;
    throw std::logic_error("no such option field");
  }
  bool read(console::Console& console) {
    std::vector<screen::FormField*> fields;
    for (Entry& entry : entries_) fields.push_back(entry.field.get());
    return !screen::readForm(console, fields).escaped;
  }
  void publish() const {
    for (const Entry& entry : entries_) assignPublic(entry.name, entry.value);
  }

 private:
  struct Entry {
    std::string name;
    Value value;
    std::unique_ptr<screen::FormField> field;
  };
  std::list<Entry> entries_;  // stable addresses: the Gets bind to the values
};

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
  screen::FormField& kind = form.add("A_RODZST", row, 1, pl("Stan:       "), "!");
  kind.get->setValid([](console::Get& get) {
    const std::string letter(get.value().strOr(""));
    return letter.size() == 1 && std::string_view("AKMRS").find(letter[0]) != std::string_view::npos;
  });
}

}  // namespace

bool readOptionForm(console::Console& console, char report, char variant, const MenuSetting& setting) {
  const bool warehouses = !setting.productFile;
  const bool stockKind = report == '1' && variant <= '3';
  const bool reservations = report == '8' && warehouses && setting.output == Output::Printer;
  const int height = 7 + (warehouses ? 1 : 0) + (setting.productFile ? 2 : 0) + (stockKind ? 1 : 0) +
                     (reservations ? 1 : 0);
  const int width = setting.productFile ? 65 : 50;
  console::Overlay box(console, {4, 2, 4 + height, 2 + width}, screen::roleAttr("C_K"), {true, ""});
  OptionFields form;
  int row = 1;
  if (warehouses) addWarehouseRange(form, row++);
  addIndexRange(form, row);
  row += 2;
  form.add("A_SWWX", row++, 1, "Indeks zawiera ", "@S20");
  form.add("MSWX", row++, 1, "Maska na Indeks", "@S20");
  form.add("F_JEDN", row++, 1, "Jedn.miary     ");
  if (setting.productFile) {
    form.add("A_NAZWA1", row++, 1, "Nazwa          ", "@S40");
    form.add("A_NAZWA2", row++, 1, "Nazwa zawiera  ");
  }
  if (stockKind) addStockKind(form, row++);
  form.add("A_STAN0", row++, 1, pl(" Drukować stany zerowe "), "Y");
  if (reservations) form.add("A_REZ0", row++, 1, pl(" Drukować stany zarezerwowane zerowe "), "Y");
  if (!form.read(console)) return false;
  form.publish();
  // The boxes become the "T" / "N" flags the report reads.
  for (const char* name : {"A_STAN0", "A_REZ0"}) {
    const Value* box = xbase::context().memvars.find(name);
    assignPublic(name, Value(box != nullptr && box->logicalOr(false) ? "T" : "N"));
  }
  return true;
}

}  // namespace gm::reports::stock_cards
