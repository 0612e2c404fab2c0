#include "form_fill.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "library/screen/form_field.h"
#include "library/screen/form_reader.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/keys.h"
#include "platform/xbase/clock.h"
#include "platform/xbase/context.h"
#include "platform/xbase/picture.h"
#include "table_images.h"

namespace gm::e2e {
namespace {

namespace key = console::key;

// The messages of checks that refuse a plausible value by the form's own
// rule: a code typed into a new record that another record holds already,
// or a code the table it names does not hold (which a clerk may not add).
constexpr const char* kOwnRuleRefusals[] = {"już jest",     "Jest już",     "już istnieje", "Brak kodu",
                                            "nie istnieje", "Brak klienta", "BRAK INDEKSU", "Brak takiego"};

// The messages of checks that want a code no other record holds.
constexpr const char* kOnFileAlready[] = {"już istnieje", "już jest", "Jest już"};

// Whether the message offers to add the code it did not find.
bool offersToAdd(const std::string& message) {
  return message.find("dopisać") != std::string::npos && message.find('?') != std::string::npos;
}

// Whether the message offers to choose a code from a list instead.
bool offersAChoice(const std::string& message) { return message.find("Wybierz") != std::string::npos; }

// Whether the innermost read has one of the fields.
bool readHoldsAny(const std::set<const screen::FormField*>& fields) {
  for (int n = 1; screen::readField(n) != nullptr; ++n)
    if (fields.contains(screen::readField(n))) return true;
  return false;
}

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The first record's field of the table whose file ends so.
std::string firstValue(const std::vector<ChangedRecord>& records, const std::string& file, const std::string& field) {
  for (const ChangedRecord& record : records)
    if (record.table.ends_with(file))
      for (const StoredField& f : record.fields)
        if (f.def.name == field) return trimmed(f.stored);
  return {};
}

bool holdsAny(const std::string& text, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return text.find(part) != std::string::npos; });
}

FieldKind kindOf(const screen::FormField& field) {
  if (field.button) return FieldKind::None;
  const xbase::Value value = field.get->value();
  const std::string name = field.get->name();
  const std::string prompt = codepage::utf8FromPl852(codepage::lower(field.prompt));
  if (value.isDate()) return FieldKind::Date;
  if (value.isNumber()) {
    if (holdsAny(name, {"IL"}) || holdsAny(prompt, {"ilo"})) return FieldKind::Quantity;
    if (holdsAny(name, {"CEN", "WART"}) || holdsAny(prompt, {"cen", "wart"})) return FieldKind::Price;
    return FieldKind::Number;
  }
  if (!value.isChar()) return FieldKind::None;
  if (holdsAny(name, {"INDEKS", "SWW"}) || holdsAny(prompt, {"indeks"})) return FieldKind::Product;
  if (holdsAny(name, {"KLIENT", "KONTR", "DOSTAW", "ODBIOR", "CENTRALA"}) ||
      holdsAny(prompt, {"klient", "kontrahent", "dostawc", "odbiorc", "centrala"}))
    return FieldKind::Customer;
  if (holdsAny(name, {"MAG"}) || holdsAny(prompt, {"magazyn"})) return FieldKind::Warehouse;
  if (holdsAny(name, {"TELEX", "MAIL"}) || holdsAny(prompt, {"mail"})) return FieldKind::Email;
  return FieldKind::Text;
}

const char* kindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Product: return "product";
    case FieldKind::Customer: return "customer";
    case FieldKind::Warehouse: return "warehouse";
    case FieldKind::Date: return "date";
    case FieldKind::Quantity: return "quantity";
    case FieldKind::Price: return "price";
    case FieldKind::Number: return "number";
    case FieldKind::Email: return "e-mail";
    case FieldKind::Text: return "text";
    case FieldKind::None: break;
  }
  return "none";
}

// A day of the open month (the session's MC, "yymm"): today when the
// month is today's, else its fifteenth.
xbase::Date openMonthDay() {
  const xbase::Date today = xbase::today();
  const xbase::Value* month = xbase::context().memvars.find("MC");
  if (month == nullptr || !month->isChar() || month->str().size() < 4) return today;
  const int year = 2000 + std::stoi(month->str().substr(0, 2));
  const int number = std::stoi(month->str().substr(2, 2));
  if (today.year() == year && today.month() == number) return today;
  return xbase::Date::fromYmd(year, number, 15);
}

// How many characters the field takes (its template's input places).
int placesOf(const screen::FormField& field) {
  const std::string& mask = field.get->picture().mask;
  if (mask.empty()) return static_cast<int>(field.get->value().str().size());
  return static_cast<int>(std::count_if(mask.begin(), mask.end(), [](char c) {
    return std::string_view("X9AN!#LY").find(static_cast<char>(std::toupper(static_cast<unsigned char>(c)))) !=
           std::string_view::npos;
  }));
}

// A one-letter "T"/"N" answer, which takes those two letters only.
bool isYesNoFlag(const screen::FormField& field) {
  const std::string value(field.get->value().strOr(""));
  return placesOf(field) == 1 && (value == "T" || value == "N");
}

bool takesDigitsOnly(const screen::FormField& field) {
  const std::string& mask = field.get->picture().mask;
  return !mask.empty() && mask.find_first_not_of("9#.,- ") == std::string::npos;
}

}  // namespace

PlausibleValues plausibleValues(const std::string& root) {
  const std::vector<ChangedRecord> records = TableImages().changedIn(TableImages::of(root));
  const std::string product = firstValue(records, "KC.DBF", "SWW");
  return PlausibleValues{product, std::string(product.size(), '9'), firstValue(records, "KLIENCI.DBF", "KLIENT"),
                         firstValue(records, "KM.DBF", "MAGAZYN")};
}

std::vector<FilledForm> filledForms(const std::string& report) {
  std::vector<FilledForm> forms(1);
  std::vector<std::size_t> open{0};  // the forms not ended yet, the innermost last
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(kAddingLine)) {
      open.push_back(forms.size());
      forms.emplace_back();
    } else if (line == kEndedLine) {
      forms[open.back()].ended = true;
      if (open.size() == 1) continue;
      // The code's form may edit the variable of the field that asked for
      // the code: that field holds what was typed there last.
      const std::vector<TypedValue>& added = forms[open.back()].typed;
      open.pop_back();
      for (TypedValue& asking : forms[open.back()].typed)
        for (const TypedValue& t : added)
          if (t.field == asking.field) asking.value = t.value;
    } else if (line.starts_with(kTypedLine)) {
      std::istringstream parts(line.substr(std::string(kTypedLine).size()));
      TypedValue t;
      std::getline(parts, t.field, '\t');
      std::getline(parts, t.kind, '\t');
      std::getline(parts, t.value, '\t');
      t.value = codepage::pl852(t.value);
      std::vector<TypedValue>& typed = forms[open.back()].typed;
      std::erase_if(typed, [&](const TypedValue& earlier) { return earlier.field == t.field; });
      typed.push_back(std::move(t));
    }
  }
  return forms;
}

std::optional<std::vector<int>> FormFiller::next(const std::string& screen) {
  screen::FormField* field = screen::activeField();
  if (fillings_.size() > 1 && field != nullptr && readHoldsAny(fillings_[fillings_.size() - 2].visited)) {
    // The added code's form is over, and the form that offered it reads on.
    report_ << kEndedLine << "\n";
    fillings_.pop_back();
  }
  // The form ended, and so did the forms that offered to add its code
  // (their last field asked for it).
  const auto allEnded = [this] {
    for (; fillings_.size() > 1; fillings_.pop_back()) report_ << kEndedLine << "\n";
    if (fillings_.back().typedAny && fillings_.back().acted != nullptr) report_ << kEndedLine << "\n";
    return std::nullopt;
  };
  // No read goes on: the form was taken, or gone.
  if (field == nullptr) return allEnded();
  Filling& filling = fillings_.back();
  if (filling.acted != nullptr && field == filling.acted) return refused(*field, screen);
  if (std::exchange(filling.offerTaken, false) && readHoldsAny({filling.acted})) {
    // The field that took the offer holds the code added or chosen.
    const screen::FormField& asked = *filling.acted;
    const std::string now = trimmed(asked.get->value().strOr(""));
    if (asked.get->value().isChar() && now != trimmed(filling.typed))
      report_ << kTypedLine << asked.get->name() << "\t" << kindName(kindOf(asked)) << "\t"
              << codepage::utf8FromPl852(now) << "\n";
  }
  if (filling.visited.contains(field)) {
    // The read ended: the form was taken, or gone.
    if (filling.typedAny && filling.acted != nullptr) report_ << kEndedLine << "\n";
    return std::nullopt;
  }
  // A new read: the form ended and another began (the next record's).
  if (filling.acted != nullptr && !readHoldsAny(filling.visited)) return allEnded();
  filling.visited.insert(field);
  filling.acted = field;
  filling.retyped = false;
  filling.before = screen;
  return fill(*field);
}

std::vector<int> FormFiller::fill(screen::FormField& field, bool newCode) {
  const FieldKind kind = kindOf(field);
  std::string text;  // PL852
  std::string reported;  // the value as the report gives it, where not the text
  switch (kind) {
    case FieldKind::Product: text = newCode ? values_.newProduct : values_.product; break;
    case FieldKind::Customer: text = values_.customer; break;
    case FieldKind::Warehouse: text = values_.warehouse; break;
    case FieldKind::Date: {
      const xbase::Date day = openMonthDay();
      for (char c : xbase::transform(xbase::Value(day), "").value_or(""))
        if (std::isdigit(static_cast<unsigned char>(c))) text += c;
      reported = xbase::toDtos(day);
      break;
    }
    case FieldKind::Quantity: text = "3"; break;
    case FieldKind::Price: text = "12,5"; break;
    case FieldKind::Number: text = "1"; break;
    case FieldKind::Email: text = "biuro@proba.pl"; break;
    case FieldKind::Text:
      text = isYesNoFlag(field) ? "N" : takesDigitsOnly(field) ? "1" : codepage::pl852("Próba");
      text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::max(placesOf(field), 0))));
      break;
    case FieldKind::None: break;
  }
  // A code no record holds, as long as the field takes, of nines (which a
  // text field takes too).
  if (newCode && kind != FieldKind::Product && !text.empty() && !field.get->value().isNumber() &&
      !field.get->value().isDate())
    text = std::string(static_cast<std::size_t>(std::max(placesOf(field), 1)), '9');
  std::vector<int> keys;
  if (kind != FieldKind::None && !text.empty()) {
    if (kind != FieldKind::Date && !field.get->value().isNumber()) keys = {key::Home, key::CtrlY};
    if (kind == FieldKind::Date) keys = {key::Home};
    for (unsigned char c : text) keys.push_back(c);
    fillings_.back().typedAny = true;
    fillings_.back().typed = reported.empty() ? text : reported;
    report_ << kTypedLine << field.get->name() << "\t" << kindName(kind) << "\t"
            << codepage::utf8FromPl852(reported.empty() ? text : reported) << "\n";
  }
  keys.push_back(key::Enter);
  return keys;
}

std::optional<std::vector<int>> FormFiller::refused(screen::FormField& field, const std::string& screen) {
  Filling& filling = fillings_.back();
  // The message is what the screen shows now that it did not before.
  std::istringstream now(screen), was(filling.before);
  std::string message;
  for (std::string line, old; std::getline(now, line);) {
    std::getline(was, old);
    if (line != old) message += " " + trimmed(line);
  }
  if (!filling.retyped && std::any_of(std::begin(kOnFileAlready), std::end(kOnFileAlready), [&](const char* rule) {
        return message.find(rule) != std::string::npos;
      })) {
    report_ << "refused as a code on file, " << field.get->name() << ": a new code typed\n";
    filling.retyped = true;
    std::vector<int> keys{key::Esc};  // the message goes
    for (int k : fill(field, true)) keys.push_back(k);
    return keys;
  }
  if (!filling.offerTaken && offersToAdd(message)) {
    // Its proposed answer adds the code: the form of the new code opens.
    report_ << kAddingLine << message << "\n";
    filling.offerTaken = true;
    fillings_.emplace_back();
    return std::vector<int>{key::Enter};
  }
  if (!filling.offerTaken && offersAChoice(message)) {
    report_ << kChoosingLine << message << "\n";
    filling.offerTaken = true;
    return std::vector<int>{key::Enter, key::Enter};
  }
  if (std::any_of(std::begin(kOwnRuleRefusals), std::end(kOwnRuleRefusals),
                  [&](const char* rule) { return message.find(rule) != std::string::npos; }))
    report_ << kStoppedLine << field.get->name() << ":" << message << "\n";
  else
    report_ << "FAULT the form refused the value typed into " << field.get->name() << ":" << message << "\n" << screen;
  return std::nullopt;
}

}  // namespace gm::e2e
