/*
 * Asks for rates with console forms and hands back what was typed as plain values. ratePrompts
 * chooses between installed prompts and the console ones, both reached through one extension of
 * the current context. Each form binds its fields to local Values, so those locals and the fields
 * must outlive the formDialog call, after which the results are read from the locals. The
 * missing-rate form checks its fields and then the whole entry; the rate dialog instead recomputes
 * a derived field whenever one of its inputs is checked.
 */
#include "library/currencies/rate_prompts.h"

#include <functional>
#include <memory>
#include <vector>

#include "library/catalogue/dialogs.h"
#include "library/catalogue/text_utilities.h"
#include "library/currencies/currency_service.h"
#include "library/screen/alert.h"
#include "platform/console/get.h"
#include "platform/console/keys.h"
#include "platform/xbase/rounding.h"

namespace gm::currencies {
namespace {

using catalogue::polish;
using screen::FormField;

constexpr int kRateDecimals = 8;
// Home, PgDn, Up, End, Tab, PgUp, Down, F1: unbound while the form is open,
// with every F2-F10 key alone and with Shift, Ctrl and Alt (-1 to -39).
constexpr int kUnboundKeys[] = {1, 3, 5, 6, 9, 18, 24, 28};
constexpr int kLastFunctionKey = -39;

using Refusal = std::function<std::optional<std::string>(const xbase::Value&)>;

// The Get is bound to the caller's variable, not to a copy made here, so the variable must live as
// long as the field.
std::unique_ptr<FormField> field(int row, xbase::Value& variable, std::string name, std::string picture,
                                 std::string prompt, Refusal refusal = {}) {
  auto made = std::make_unique<FormField>(
      std::make_unique<console::Get>(row, 0, console::bindTo(variable), std::move(name), std::move(picture)));
  made->prompt = std::move(prompt);
  // The refusal is turned into the field's check: its text is shown to the user, and the value
  // passes only when there is no text. Fields made without a refusal can be given a check later,
  // as rateDialog does.
  if (refusal)
    made->get->setValid([refusal = std::move(refusal)](console::Get& get) {
      const std::optional<std::string> text = refusal(get.value());
      if (text) catalogue::ask(*text, {});
      return !text;
    });
  return made;
}

// The session's key handlers of the keys the form must not run, taken off
// for the form's life and given back however it ends.
class UnboundKeys {
 public:
  explicit UnboundKeys(console::Keyboard& keyboard) {
    for (int code : kUnboundKeys) unbound_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, nullptr));
    for (int code = -1; code >= kLastFunctionKey; --code)
      unbound_.push_back(std::make_unique<console::ScopedKeyBinding>(keyboard, code, nullptr));
  }

 private:
  std::vector<std::unique_ptr<console::ScopedKeyBinding>> unbound_;
};

// The pointers do not own the fields, so the source vector has to stay alive and unchanged while
// the dialog uses them.
std::vector<FormField*> pointers(const std::vector<std::unique_ptr<FormField>>& fields) {
  std::vector<FormField*> out;
  for (const auto& f : fields) out.push_back(f.get());
  return out;
}

class ConsoleRatePrompts final : public RatePrompts {
 public:
  RateAnswer missingRate(const RateRequest& request) override {
    console::Console* console = console::currentConsole();
    // A default answer has the kind Unavailable, which makes askMissingRate stop instead of
    // repeating its question.
    if (!console) return {};
    // It must be a named local: a temporary would give the keys back before the form opens.
    const UnboundKeys unbound(console->keyboard());
    xbase::Value day(request.date), buying(request.proposal.buying), selling(request.proposal.selling);
    xbase::Value average(request.proposal.average), unit(request.proposal.unit);
    const xbase::Date requested = request.date;
    const Refusal rate = [](const xbase::Value& v) { return rateValueRefusal(v.numOr(0)); };
    std::vector<std::unique_ptr<FormField>> fields;
    fields.push_back(field(0, day, "DATA", "@D", polish("kursy na dzień: "), [requested](const xbase::Value& v) {
      // A value that is not a date is passed on as an empty one, which the day check refuses.
      return rateDayRefusal(v.isDate() ? v.date() : xbase::Date(), requested);
    }));
    fields.push_back(field(1, buying, "KURS_ZAKUP", "999999.9999", "   kurs zakupu: ", rate));
    fields.push_back(field(2, selling, "KURS_SPRZE", "999999.9999", polish("kurs sprzedaży: "), rate));
    fields.push_back(field(3, average, "KURS_SRED", "999999.9999", polish("   kurs średni: "), rate));
    fields.push_back(field(4, unit, "JEDNOSTKA", "99999", "     jednostka: ",
                           [](const xbase::Value& v) { return rateUnitRefusal(v.numOr(0)); }));
    if (screen::formDialog(*console, request.text, pointers(fields), {}) == 0)
      return {RateAnswer::Kind::Escaped, {}};
    ExchangeRate entered{request.currency, day.isDate() ? day.date() : xbase::Date(), {}, buying.numOr(0),
                         selling.numOr(0), average.numOr(0), unit.numOr(0)};
    // The entry is checked once more as a whole, so Entered is returned only for rates that pass
    // the day, rate and unit checks together. A failing entry is reported as Escaped, and
    // askMissingRate then offers to repeat.
    if (rateEntryRefusal(entered, requested)) return {RateAnswer::Kind::Escaped, {}};
    return {RateAnswer::Kind::Entered, entered};
  }

  std::optional<double> rateDialog(const RateDialog& dialog) override {
    console::Console* console = console::currentConsole();
    if (!console) return std::nullopt;
    xbase::Value unit(1.0), rate(dialog.value), result(0.0);
    // The lookup needs both a currency and a day; with either missing, the rate can only be typed.
    const bool lookup = !catalogue::trimmed(dialog.currency).empty() && !dialog.date.empty();
    std::vector<std::unique_ptr<FormField>> fields;
    fields.push_back(field(0, unit, "JEDNOSTKA", "99999", "      Jednostka: "));
    fields.push_back(field(1, rate, "KURS", "9999999.9999", "           Kurs: "));
    fields.push_back(field(2, result, "WYNIK", "9999999.99999999", "Po przeliczeniu: "));
    FormField& shown = *fields[2];
    // The result is shown but cannot be entered, so its value comes from perUnit alone.
    shown.when = [](FormField&) { return false; };
    auto perUnit = [&] {
      const double per = unit.numOr(0);
      // A rate of 45 for 10 units gives 4.5. A unit of 0 gives 0 instead of a division by zero.
      result = xbase::Value(per == 0 ? 0.0 : xbase::xround(rate.numOr(0) / per, kRateDecimals));
    };
    // Runs once before the form opens, so the result already matches the starting rate.
    perUnit();
    // The check is used as a hook and accepts any value. It redraws the result itself, because the
    // cursor never enters that field.
    const console::Get::Check recompute = [&](console::Get&) {
      perUnit();
      shown.get->display(console->window(), console->colors());
      return true;
    };
    fields[0]->get->setValid(recompute);
    fields[1]->get->setValid(recompute);
    // fetchRate may in turn open the missing-rate form while this dialog is up. When it finds
    // nothing, the field keeps its value.
    if (lookup)
      fields[1]->valueRoutine = [&](FormField& f, bool) {
        if (const std::optional<double> found = fetchRate(dialog.currency, dialog.date, RateKind::Average))
          f.get->setValue(xbase::Value(*found));
      };
    screen::DialogOptions options;
    options.title = "Kurs";
    if (lookup) options.title += polish(" na dzień: ") + xbase::formatDate(dialog.date, xbase::context().settings.dateFormat);
    if (screen::formDialog(*console, "", pointers(fields), options) == 0) return std::nullopt;
    // The caller gets the computed rate per unit, not the rate as typed.
    return result.numOr(0);
  }
};

// The console prompts sit beside the pointer, so there is always an object to refer to when
// nothing is installed.
struct InstalledPrompts {
  explicit InstalledPrompts(xbase::Context&) {}
  RatePrompts* prompts = nullptr;
  ConsoleRatePrompts console;
};

}  // namespace

RatePrompts& ratePrompts() {
  InstalledPrompts& installed = xbase::context().extension<InstalledPrompts>();
  return installed.prompts ? *installed.prompts : installed.console;
}

// Null brings the console prompts back. Only the pointer is kept, so installed prompts must
// outlive their use in this context.
void setRatePrompts(RatePrompts* prompts) { xbase::context().extension<InstalledPrompts>().prompts = prompts; }

}  // namespace gm::currencies
