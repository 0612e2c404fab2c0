#include "form_fill.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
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

// How the message of a one-letter field lists the letters it takes.
constexpr const char* kOneOf = "oże być";

// The messages of checks that refuse a plausible value by the form's own
// rule: a code typed into a new record that another record holds already,
// a code the table it names does not hold (which a clerk may not add), a
// document number without the digits its numbering counts, an issue's
// price that comes from the delivery chosen, a warehouse that must differ
// from the document's own, an approved document's date later than the
// month its positions were posted in, a one-letter field that takes the
// letters its message lists.
constexpr const char* kOwnRuleRefusals[] = {"już jest",     "Jest już",     "już istnieje", "Brak kodu",
                                            "nie istnieje", "Brak klienta", "BRAK INDEKSU", "Brak takiego",
                                            "musi zawierać część numeryczną", "Proszę wybrać dostawę",
                                            "musi być różny",  "Nie można zmienić daty", kOneOf};

// The messages of checks that want a code no other record holds.
constexpr const char* kOnFileAlready[] = {"już istnieje", "już jest", "Jest już"};

// The questions a form asks as its record is saved, which a clerk answers
// as proposed (the record is right; a customer whose account number
// another one has is saved all the same).
constexpr const char* kSavingQuestions[] = {"Czy poprawnie?", "Zapisz duplikat"};

bool asksAsItSaves(const std::string& screen) {
  return std::any_of(std::begin(kSavingQuestions), std::end(kSavingQuestions),
                     [&](const char* question) { return screen.find(question) != std::string::npos; });
}

// Whether the message offers to add the code it did not find.
bool offersToAdd(const std::string& message) {
  return message.find("dopisać") != std::string::npos && message.find('?') != std::string::npos;
}

// Whether the message offers to take a code on file for what the field
// asks ("Taki klient jest już w zbiorze. Czy chcesz zakwalifikować go jako
// odbiorcę?").
bool offersToQualify(const std::string& message) { return message.find("zakwalifikować") != std::string::npos; }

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

// The field of the table whose file ends so, of its `n`th record (from 0).
std::string valueOf(const std::vector<ChangedRecord>& records, const std::string& file, const std::string& field,
                    int n = 0) {
  for (const ChangedRecord& record : records)
    if (record.table.ends_with(file))
      for (const StoredField& f : record.fields)
        if (f.def.name == field && n-- == 0) return trimmed(f.stored);
  return {};
}

// A field's value as the report gives it: a text trimmed, a number with
// its decimals.
std::string textOf(const xbase::Value& value) {
  if (!value.isNumber()) return trimmed(value.strOr(""));
  char number[32];
  std::snprintf(number, sizeof number, "%.4f", value.num());
  return number;
}

bool holdsAny(const std::string& text, std::initializer_list<const char*> parts) {
  return std::any_of(parts.begin(), parts.end(), [&](const char* part) { return text.find(part) != std::string::npos; });
}

// The text left of the field on its row of the screen, from the last gap
// of two blanks or a frame's line on: the label a panel writes for a field
// the form gives no prompt (lower case).
std::string labelLeftOf(const screen::FormField& field, const std::string& screen) {
  std::istringstream rows(screen);
  std::string row;
  for (int n = 0; n <= field.get->row() && std::getline(rows, row);) ++n;
  std::string left;  // the row up to the field's column, UTF-8
  int column = 0;
  for (std::size_t i = 0; i < row.size() && column < field.get->col(); ++column) {
    std::size_t length = 1;
    while (i + length < row.size() && (static_cast<unsigned char>(row[i + length]) & 0xC0) == 0x80) ++length;
    left += row.substr(i, length);
    i += length;
  }
  for (const char* line : {"│", "║"})
    if (const std::size_t at = left.rfind(line); at != std::string::npos) left = left.substr(at + std::strlen(line));
  // The last gap that a word follows ("Klient   :" is one label).
  for (std::size_t gap = left.rfind("  "); gap != std::string::npos && gap > 0; gap = left.rfind("  ", gap - 1))
    if (std::any_of(left.begin() + static_cast<std::ptrdiff_t>(gap), left.end(),
                    [](unsigned char c) { return std::isalpha(c); })) {
      left = left.substr(gap);
      break;
    }
  left = trimmed(left);
  std::transform(left.begin(), left.end(), left.begin(), [](unsigned char c) { return std::tolower(c); });
  return left;
}

FieldKind kindOf(const screen::FormField& field, const std::string& screen) {
  if (field.button) return FieldKind::None;
  const xbase::Value value = field.get->value();
  const std::string name = field.get->name();
  const std::string prompt = field.prompt.empty() ? labelLeftOf(field, screen)
                                                  : codepage::utf8FromPl852(codepage::lower(field.prompt));
  if (value.isDate()) return FieldKind::Date;
  if (value.isNumber()) {
    if (holdsAny(name, {"IL"}) || holdsAny(prompt, {"ilo"})) return FieldKind::Quantity;
    if (holdsAny(name, {"CEN", "WART"}) || holdsAny(prompt, {"cen", "wart"})) return FieldKind::Price;
    return FieldKind::Number;
  }
  if (!value.isChar()) return FieldKind::None;
  // A barcode stands for the index of the field after it: left empty.
  if (holdsAny(prompt, {"kod kres"})) return FieldKind::None;
  if (holdsAny(name, {"INDEKS", "SWW"}) || holdsAny(prompt, {"indeks", "ind."})) return FieldKind::Product;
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

// A number as a clerk types it: its digits, and its decimals after a
// comma where it has any.
std::string typedNumber(double number) {
  char text[48];
  std::snprintf(text, sizeof text, "%.4f", number);
  std::string typed = text;
  typed.erase(typed.find_last_not_of('0') + 1);
  if (typed.back() == '.') typed.pop_back();
  std::replace(typed.begin(), typed.end(), '.', ',');
  return typed;
}

// The digits a date is typed with, in the session's format.
std::string typedDate(const xbase::Date& day) {
  std::string text;
  for (char c : xbase::transform(xbase::Value(day), "").value_or(""))
    if (std::isdigit(static_cast<unsigned char>(c))) text += c;
  return text;
}

// The value a number or date field held before it was typed into, as
// typed and as reported.
std::pair<std::string, std::string> proposedOf(const xbase::Value& value) {
  if (value.isDate()) return {typedDate(value.date()), xbase::toDtos(value.date())};
  if (value.isNumber()) return {typedNumber(value.num()), typedNumber(value.num())};
  return {};
}

// The values a number or date field refused by its own rule, with no list
// to choose from, is tried with in turn: the value it was proposed with,
// then for a number the smallest positive and the largest its picture
// holds; none the one refused.
std::vector<std::pair<std::string, std::string>> fallbacksOf(const screen::FormField& field,
                                                             const std::pair<std::string, std::string>& proposed,
                                                             const std::string& refused) {
  std::vector<std::pair<std::string, std::string>> values{proposed};
  const std::string& mask = field.get->picture().mask;
  if (field.get->value().isNumber() && !mask.empty()) {
    const std::size_t point = mask.find('.');
    const auto places = [&](std::size_t from, std::size_t to) {
      return static_cast<std::size_t>(std::count_if(mask.begin() + static_cast<std::ptrdiff_t>(from),
                                                    mask.begin() + static_cast<std::ptrdiff_t>(to),
                                                    [](char c) { return c == '9' || c == '#'; }));
    };
    const std::size_t whole = places(0, point == std::string::npos ? mask.size() : point);
    const std::size_t decimals = point == std::string::npos ? 0 : places(point, mask.size());
    const std::string smallest = decimals == 0 ? "1" : "0," + std::string(decimals - 1, '0') + "1";
    const std::string largest = std::string(whole, '9') + (decimals == 0 ? "" : "," + std::string(decimals, '9'));
    values.push_back({smallest, smallest});
    if (whole > 0) values.push_back({largest, largest});
  }
  std::vector<std::pair<std::string, std::string>> tried;
  for (const auto& value : values)
    if (!value.first.empty() && value.second != refused && std::find(tried.begin(), tried.end(), value) == tried.end())
      tried.push_back(value);
  return tried;
}

bool takesDigitsOnly(const screen::FormField& field) {
  const std::string& mask = field.get->picture().mask;
  return !mask.empty() && mask.find_first_not_of("9#.,- ") == std::string::npos;
}

}  // namespace

PlausibleValues plausibleValues(const std::string& root) {
  const std::vector<ChangedRecord> records = TableImages().changedIn(TableImages::of(root));
  const std::string product = valueOf(records, "KC.DBF", "SWW");
  return PlausibleValues{product, std::string(product.size(), '9'), valueOf(records, "KLIENCI.DBF", "KLIENT"),
                         valueOf(records, "KM.DBF", "MAGAZYN"), valueOf(records, "KM.DBF", "MAGAZYN", 1)};
}

std::vector<FilledForm> filledForms(const std::string& report) {
  std::vector<FilledForm> forms(1);
  std::vector<std::size_t> open{0};  // the forms not ended yet, the innermost last
  std::istringstream lines(report);
  for (std::string line; std::getline(lines, line);) {
    if (line == kNextFormLine) {
      open = {forms.size()};
      forms.emplace_back();
    } else if (line.starts_with(kAddingLine)) {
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
      if (!t.value.empty()) typed.push_back(std::move(t));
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
  const auto endAll = [this] {
    for (; fillings_.size() > 1; fillings_.pop_back()) report_ << kEndedLine << "\n";
    if (fillings_.back().typedAny && fillings_.back().acted != nullptr) report_ << kEndedLine << "\n";
  };
  if (field == nullptr) {
    if (fillings_.back().typedAny && asksAsItSaves(screen)) return std::vector<int>{key::Enter};
    // No read goes on: the form was taken, or gone.
    endAll();
    return std::nullopt;
  }
  Filling& filling = fillings_.back();
  if (filling.acted != nullptr && field == filling.acted)
    return filling.fallback == Fallback::None ? refused(*field, screen) : fallBack(*field, screen);
  if (std::exchange(filling.offerTaken, false) && readHoldsAny({filling.acted})) {
    // The field that took the offer holds the code added or chosen.
    const screen::FormField& asked = *filling.acted;
    const std::string now = textOf(asked.get->value());
    if ((asked.get->value().isChar() || asked.get->value().isNumber()) && now != trimmed(filling.typed))
      reportTyped(asked, kindName(kindOf(asked, filling.before)), now);
  }
  if (filling.visited.contains(field)) {
    // The read ended: the form was taken, or gone.
    if (filling.typedAny && filling.acted != nullptr) report_ << kEndedLine << "\n";
    return std::nullopt;
  }
  if (filling.acted != nullptr && !readHoldsAny(filling.visited)) {
    // A new read: the form ended and another began (the next record's, or
    // the next form it opened).
    endAll();
    if (--formsLeft_ == 0) return std::nullopt;
    report_ << kNextFormLine << "\n";
    fillings_ = std::vector<Filling>(1);
  }
  Filling& now = fillings_.back();
  now.visited.insert(field);
  now.acted = field;
  now.retyped = false;
  now.before = screen;
  now.fallback = Fallback::None;
  now.proposed = field->get->value().isChar() ? trimmed(field->get->value().str()) : std::string();
  now.proposedTyped = proposedOf(field->get->value());
  now.valuesLeft.clear();
  return fill(*field, screen);
}

void FormFiller::reportTyped(const screen::FormField& field, const std::string& kind, const std::string& value) {
  report_ << kTypedLine << field.get->name() << "\t" << kind << "\t" << codepage::utf8FromPl852(value) << "\n";
}

std::vector<int> FormFiller::fill(screen::FormField& field, const std::string& screen, bool newCode) {
  const FieldKind kind = kindOf(field, screen);
  std::string text;  // PL852
  std::string reported;  // the value as the report gives it, where not the text
  switch (kind) {
    case FieldKind::Product: text = newCode ? values_.newProduct : values_.product; break;
    case FieldKind::Customer: text = values_.customer; break;
    case FieldKind::Warehouse: text = values_.warehouse; break;
    case FieldKind::Date: {
      const xbase::Date day = openMonthDay();
      text = typedDate(day);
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
    reportTyped(field, kindName(kind), reported.empty() ? text : reported);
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
  // The form of a code added from this one asks as it saves its record.
  if (asksAsItSaves(message)) return std::vector<int>{key::Enter};
  if (!filling.retyped && std::any_of(std::begin(kOnFileAlready), std::end(kOnFileAlready), [&](const char* rule) {
        return message.find(rule) != std::string::npos;
      })) {
    report_ << "refused as a code on file, " << field.get->name() << ": a new code typed\n";
    filling.retyped = true;
    std::vector<int> keys{key::Esc};  // the message goes
    for (int k : fill(field, filling.before, true)) keys.push_back(k);
    return keys;
  }
  if (!filling.offerTaken && offersToAdd(message)) {
    // Its proposed answer adds the code: the form of the new code opens.
    report_ << kAddingLine << message << "\n";
    filling.offerTaken = true;
    fillings_.emplace_back();
    return std::vector<int>{key::Enter};
  }
  if (!filling.offerTaken && offersToQualify(message)) {
    report_ << kQualifyingLine << message << "\n";
    filling.offerTaken = true;
    return std::vector<int>{key::Enter};
  }
  if (!filling.offerTaken && offersAChoice(message)) {
    report_ << kChoosingLine << message << "\n";
    filling.offerTaken = true;
    return std::vector<int>{key::Enter, key::Enter};
  }
  if (std::any_of(std::begin(kOwnRuleRefusals), std::end(kOwnRuleRefusals),
                  [&](const char* rule) { return message.find(rule) != std::string::npos; })) {
    if (!filling.offerTaken) {
      report_ << kFallingBackLine << field.get->name() << ":" << message << "\n";
      if (const std::optional<std::string> other = valueOnFile(field, message)) {
        // The message goes, and the field gets it instead.
        std::vector<int> keys{key::Esc, key::Home, key::CtrlY};
        for (unsigned char c : *other) keys.push_back(c);
        keys.push_back(key::Enter);
        reportTyped(field, kindName(kindOf(field, filling.before)), *other);
        filling.typed = *other;
        filling.fallback = Fallback::Proposed;
        return keys;
      }
      filling.fallback = Fallback::MessageGone;
      return std::vector<int>{key::Esc};
    }
    report_ << kStoppedLine << field.get->name() << ":" << message << "\n";
  } else {
    report_ << "FAULT the form refused the value typed into " << field.get->name() << ":" << message << "\n" << screen;
  }
  return std::nullopt;
}

std::optional<std::string> FormFiller::valueOnFile(const screen::FormField& field, const std::string& message) const {
  const Filling& filling = fillings_.back();
  if (kindOf(field, filling.before) == FieldKind::Warehouse && !values_.otherWarehouse.empty() &&
      filling.typed != values_.otherWarehouse)
    return values_.otherWarehouse;
  // "Może być + Przychód lub - Rozchód": the first.
  const std::size_t listed = message.find(std::string(kOneOf) + " ");
  if (field.get->value().isChar() && placesOf(field) == 1 && listed != std::string::npos) {
    const std::size_t first = message.find_first_not_of(' ', listed + std::strlen(kOneOf) + 1);
    if (first != std::string::npos) return message.substr(first, 1);
  }
  return std::nullopt;
}

std::optional<std::vector<int>> FormFiller::fallBack(screen::FormField& field, const std::string& screen) {
  Filling& filling = fillings_.back();
  switch (filling.fallback) {
    case Fallback::MessageGone:
      // The field as it was left by the message: Tab opens its lookup.
      filling.before = screen;
      filling.fallback = Fallback::LookupAsked;
      return std::vector<int>{key::Tab};
    case Fallback::LookupAsked:
      if (screen != filling.before) {
        // Its list opened: its first entry, which the field holds after it.
        filling.fallback = Fallback::LookupChosen;
        filling.offerTaken = true;
        return std::vector<int>{key::Enter};
      }
      break;
    case Fallback::LookupChosen:
      if (screen != filling.before || textOf(field.get->value()) != trimmed(filling.typed)) {
        // The field holds the entry chosen, and is left with it.
        const std::string chosen = textOf(field.get->value());
        reportTyped(field, kindName(kindOf(field, filling.before)), chosen);
        filling.typed = chosen;
        filling.before = screen;
        filling.offerTaken = false;
        filling.fallback = Fallback::Proposed;
        return std::vector<int>{key::Enter};
      }
      break;
    case Fallback::Proposed:
      // Refused again: a number or date is tried with its next value, if
      // any.
      if (!filling.valuesLeft.empty()) return typeNextValue(field, screen);
      filling.fallback = Fallback::None;
      filling.offerTaken = true;
      return refused(field, screen);
    case Fallback::None: break;
  }
  // No list to choose from: a field gets back what it was proposed with; a
  // number then the limits of its picture.
  if (field.get->value().isNumber() || field.get->value().isDate()) {
    filling.valuesLeft = fallbacksOf(field, filling.proposedTyped, filling.typed);
    if (!filling.valuesLeft.empty()) return typeNextValue(field, screen);
  }
  if (!field.get->value().isChar()) {
    report_ << kStoppedLine << field.get->name() << ": no value its lookup offers\n";
    return std::nullopt;
  }
  std::vector<int> keys{key::Home, key::CtrlY};
  for (unsigned char c : filling.proposed) keys.push_back(c);
  keys.push_back(key::Enter);
  reportTyped(field, kindName(kindOf(field, filling.before)), filling.proposed);
  filling.typed = filling.proposed;
  filling.fallback = Fallback::Proposed;
  return keys;
}

std::vector<int> FormFiller::typeNextValue(screen::FormField& field, const std::string& screen) {
  Filling& filling = fillings_.back();
  const auto [typed, reported] = filling.valuesLeft.front();
  filling.valuesLeft.erase(filling.valuesLeft.begin());
  if (filling.fallback == Fallback::Proposed) report_ << kFallingBackLine << field.get->name() << ": refused again\n";
  // The message goes first where one shows; the first digit typed clears
  // a number, a date is typed over from its start.
  std::vector<int> keys;
  if (screen != filling.before) keys.push_back(key::Esc);
  if (field.get->value().isDate()) keys.push_back(key::Home);
  for (unsigned char c : typed) keys.push_back(c);
  keys.push_back(key::Enter);
  reportTyped(field, kindName(kindOf(field, filling.before)), reported);
  filling.typed = reported;
  filling.fallback = Fallback::Proposed;
  return keys;
}

}  // namespace gm::e2e
