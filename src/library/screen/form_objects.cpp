/*
 * Turns xBase calls into form fields and reads. The constructors build a FormField, wrap it in a
 * shared FieldObject and store the caller's code blocks in it as callbacks; READMODAL takes the
 * fields out of such objects again and hands them to readForm. While a read runs, the remaining
 * functions reach its fields through the reader's stack or through a field object passed to them.
 * The format block is kept in the screen state between calls.
 */
#include "library/screen/form_objects.h"

#include <algorithm>
#include <cmath>

#include "library/screen/buttons.h"
#include "library/screen/combo_field.h"
#include "library/screen/field_checks.h"
#include "library/screen/form_reader.h"
#include "library/screen/screen_state.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/console/console.h"
#include "platform/xbase/functions.h"
#include "platform/xbase/operators.h"
#include "platform/xbase/utility.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Get;
using xbase::Value;

constexpr std::size_t kNameLength = 10;

// Anything that is not a block gives NIL, so callers put their default on the result (`logicalOr`,
// `strOr`) instead of testing the block first.
Value callBlock(const Value& block, xbase::ValueList args = {}) {
  return block.isBlock() ? block.block()->call(std::span<Value>(args)) : Value();
}

// The variable name as a field keeps it: upper case, after "->", before "[", 10 characters.
std::string fieldName(std::string_view name) {
  // "KLIENT->NAZWA_FIRMY[2]" loses the alias, then the index, and is cut from 11 characters to
  // "NAZWA_FIRM". A name without "[" stays whole, as `substr` accepts npos.
  if (const auto arrow = name.find("->"); arrow != std::string_view::npos) name.remove_prefix(arrow + 2);
  name = name.substr(0, name.find('['));
  return codepage::upper(name.substr(0, std::min(name.size(), kNameLength)));
}

// The back link is weak because the object owns the field; ownerOf follows it to give xBase code
// the same object again.
std::shared_ptr<FieldObject> wrap(std::unique_ptr<FormField> field) {
  auto object = std::make_shared<FieldObject>(std::move(field));
  object->field().owner = object;
  return object;
}

// NIL also for a field that no field object holds, or whose object is gone.
Value ownerOf(const FormField* field) {
  if (field == nullptr) return Value();
  xbase::ObjectRef owner = field->owner.lock();
  return owner ? Value(std::move(owner)) : Value();
}

// Pre and post blocks get (field object, flag); an absent block allows.
void attachChecks(FieldObject& object, const Value& pre, const Value& post) {
  // The callbacks live inside the object they point to, so a raw pointer is enough, and a shared
  // one would keep the object alive for ever. `self()` needs an object already under shared
  // ownership, hence wrap comes first.
  FieldObject* self = &object;
  // The pre block goes into the field, not the Get, because readForm installs its own `when` there
  // and clears it afterwards. A result that is not logical allows.
  if (pre.isBlock())
    object.field().when = [self, pre](FormField&) { return callBlock(pre, {self->self(), false}).logicalOr(true); };
  if (post.isBlock())
    object.field().get->setValid([self, post](Get&) { return callBlock(post, {self->self(), false}).logicalOr(true); });
}

// Reads five arguments in a row from `first`: help topic, prompt, description, valid-key block and
// value block.
void prepareCargo(FieldObject& object, const xbase::Args& a, std::size_t first) {
  FormField& field = object.field();
  field.helpName = a[first].isText() ? a[first].str() : field.get->name();
  field.prompt = std::string(a[first + 1].strOr(""));
  field.description = std::string(a[first + 2].strOr(""));
  FieldObject* self = &object;
  // Here an empty result rejects the key, so a block returning NIL refuses, unlike the pre and
  // post blocks, where NIL allows.
  if (const Value validKey = a[first + 3]; validKey.isBlock())
    field.validKey = [self, validKey](FormField&) { return !xbase::isEmpty(callBlock(validKey, {self->self()})); };
  // The block's result is dropped: to change the field it has to assign the value itself.
  if (const Value value = a[first + 4]; value.isBlock())
    field.valueRoutine = [self, value](FormField&, bool asDefault) { callBlock(value, {self->self(), asDefault}); };
}

// The field is placed at the window's cursor, which then moves behind it, so calls in a row line
// up: a field 8 wide at column 10 leaves the cursor at column 18.
Value normalGet(xbase::Args& a) {
  Console* console = console::currentConsole();
  const int row = console ? console->window().cursorRow() : 0;
  const int col = console ? console->window().cursorCol() : 0;
  auto object = wrap(std::make_unique<FormField>(
      std::make_unique<Get>(row, col, blockBinding(a[0]), fieldName(a[1].strOr("")), std::string(a[2].strOr("")))));
  // The post block comes before the pre block in this argument list; in ALERTGET the pre block is
  // first.
  attachChecks(*object, a[4], a[3]);
  if (console) console->window().setCursor(row, col + object->field().get->width());
  return object->self();
}

Value alertGet(xbase::Args& a) {
  auto object = wrap(std::make_unique<FormField>(std::make_unique<Get>(
      static_cast<int>(a[9].numOr(0)), static_cast<int>(a[10].numOr(0)), blockBinding(a[0]),
      fieldName(a[1].strOr("")), std::string(a[2].strOr("")))));
  attachChecks(*object, a[3], a[4]);
  prepareCargo(*object, a, 7);
  // Has to follow prepareCargo, which sets prompt and description from arguments 8 and 9, the
  // latter being the row here.
  object->field().prompt = std::string(a[5].strOr(""));
  object->field().description = std::string(a[6].strOr(""));
  return object->self();
}

Value buttonNew(xbase::Args& a) {
  const Value caption = a[0];
  // Evaluated each time the text is asked for, so a block caption can follow changing data. Plain
  // text is put in brackets, "OK" giving "[OK]"; a block's text is taken as it is.
  std::function<std::string()> display = [caption] {
    if (caption.isBlock()) return std::string(callBlock(caption).strOr(""));
    return caption.isText() ? "[" + caption.str() + "]" : std::string("[UNKNOWN]");
  };
  // Clamped before it is used as a ButtonKind: 9 becomes 7 (Label), -1 and a missing kind become 0
  // (Action).
  const auto kind = static_cast<ButtonKind>(std::clamp(static_cast<int>(a[5].numOr(0)), 0, 7));
  const int row = static_cast<int>(a[3].numOr(0));
  const int col = static_cast<int>(a[4].numOr(0));
  auto object = wrap(kind == ButtonKind::Combo ? makeComboField(display, {}, std::string(a[10].strOr("")), row, col)
                                               : makeButton(kind, display, {}, row, col));
  // The button is made with an empty action because the callbacks need the object, which exists
  // only after wrap.
  FieldObject* self = object.get();
  // A combo's block decides whether the field may be left, .F. keeping it; for other kinds the
  // result is ignored.
  if (const Value action = a[1]; action.isBlock() && kind == ButtonKind::Combo)
    object->field().comboEdit = [self, action](FormField&) { return callBlock(action, {self->self()}).logicalOr(true); };
  else if (action.isBlock())
    object->field().action = [self, action](FormField&) { callBlock(action, {self->self()}); };
  object->field().helpName = std::string(a[2].strOr(""));
  object->field().current = a[8];
  attachChecks(*object, a[6], a[7]);
  return object->self();
}

// BUTTONOK / BUTTONCANCEL: the fixed button with the caller's action.
Value fixedButton(xbase::Args& a, ButtonKind kind) {
  const Value action = a[0];
  auto field = kind == ButtonKind::Ok ? makeOkButton({}, static_cast<int>(a[2].numOr(0)), static_cast<int>(a[3].numOr(0)))
                                      : makeCancelButton({}, static_cast<int>(a[2].numOr(0)), static_cast<int>(a[3].numOr(0)));
  auto object = wrap(std::move(field));
  FieldObject* self = object.get();
  // The block need not end the form: after the action the reader itself kills the read for Cancel
  // and sets the Write exit for Ok.
  if (action.isBlock()) object->field().action = [self, action](FormField&) { callBlock(action, {self->self()}); };
  object->field().helpName = std::string(a[1].strOr(""));
  attachChecks(*object, a[4], Value());
  return object->self();
}

// Falls back to the current field of the innermost read; nullptr when there is none.
FormField* argumentField(const xbase::Args& a) {
  FormField* field = fieldOf(a[0]);
  return field != nullptr ? field : activeField();
}

}  // namespace

console::GetBinding blockBinding(const Value& block) {
  // Each function holds its own copy of the block value. If it is not a block, the field reads NIL
  // and writes do nothing.
  return console::GetBinding{[block] { return callBlock(block); }, [block](const Value& v) { callBlock(block, {v}); }};
}

// The pointer is borrowed from the object and is valid only while something holds that object.
FormField* fieldOf(const Value& value) {
  if (!value.isObject()) return nullptr;
  auto* object = dynamic_cast<FieldObject*>(value.object().get());
  return object != nullptr ? &object->field() : nullptr;
}

// Skipped elements take no number: in {f1, NIL, f2} the second field is f2, which is how
// GETFROMLIST and SETNEXTPOS count.
std::vector<FormField*> fieldsOf(const Value& array) {
  std::vector<FormField*> fields;
  if (!array.isArray()) return fields;
  for (const Value& element : array.array())
    if (FormField* field = fieldOf(element)) fields.push_back(field);
  return fields;
}

void registerFormFunctions(xbase::FunctionTable& table) {
  using xbase::Reach;
  table.add("NORMALGET", normalGet, Reach::Program);
  table.add("GETNEW", normalGet, Reach::Program);
  table.add("ALERTGET", alertGet, Reach::Program);
  table.add("GETCARGOPREPARE", [](xbase::Args& a) {
    if (a[0].isObject())
      if (auto* object = dynamic_cast<FieldObject*>(a[0].object().get())) prepareCargo(*object, a, 1);
    // The object is changed in place and the first argument returned whatever it is, so the call
    // can stand inside an expression.
    return a[0];
  }, Reach::Program);
  table.add("BUTTONNEW", buttonNew, Reach::Program);
  table.add("BUTTONOK", [](xbase::Args& a) { return fixedButton(a, ButtonKind::Ok); }, Reach::Program);
  table.add("BUTTONCANCEL", [](xbase::Args& a) { return fixedButton(a, ButtonKind::Cancel); }, Reach::Program);
  table.add("__SETFORMAT", [](xbase::Args& a) {
    // Any argument but a block removes the one set before.
    screenState().formatBlock = a[0].isBlock() ? a[0] : Value();
    return Value();
  }, Reach::Program);
  table.add("READMODAL", [](xbase::Args& a) {
    Console* console = console::currentConsole();
    if (console == nullptr) return Value(false);
    // Works on a copy, so the block may itself call __SETFORMAT while it runs. It stays set for
    // later reads.
    if (const Value format = screenState().formatBlock; format.isBlock()) callBlock(format);
    const FormOptions options{static_cast<int>(a[1].numOr(0)), static_cast<int>(a[2].numOr(0)),
                              !xbase::isEmpty(a[4])};
    // Only the updated flag is passed on; leaving with Esc is not reported separately.
    return Value(readForm(*console, fieldsOf(a[0]), options).updated);
  }, Reach::Program);
  const auto kill = [](xbase::Args&) {
    killRead();
    return Value();
  };
  table.add("READKILL", kill, Reach::Program);
  table.add("__KILLREAD", kill, Reach::Program);
  table.add("UPDATED", [](xbase::Args&) { return Value(lastReadUpdated()); }, Reach::Program);
  table.add("GETACTIVE", [](xbase::Args&) { return ownerOf(activeField()); }, Reach::Program);
  table.add("GETFROMLIST", [](xbase::Args& a) { return ownerOf(readField(static_cast<int>(a[0].numOr(0)))); },
            Reach::Program);
  // Goes through the reader's jump, so with the check flag on, a failing field on the way is
  // entered instead of the one asked for.
  table.add("SETNEXTPOS", [](xbase::Args& a) {
    jumpToField(static_cast<int>(a[0].numOr(0)));
    return Value();
  }, Reach::Program);
  // One body serves both settings through the member pointer. The old value is returned so that a
  // caller can put it back; without a logical argument the call only reads.
  const auto editSwitch = [](bool console::EditSettings::*setting) {
    return [setting](xbase::Args& a) {
      Console* console = console::currentConsole();
      if (console == nullptr) return Value(false);
      bool& value = console->editSettings().*setting;
      const bool previous = value;
      if (a[0].isLogical()) value = a[0].logical();
      return Value(previous);
    };
  };
  table.add("READEXIT", editSwitch(&console::EditSettings::exitAtEdges), Reach::Program);
  table.add("READINSERT", editSwitch(&console::EditSettings::insert), Reach::Program);
  table.add("ZAOKVALID", [](xbase::Args& a) {
    FormField* field = fieldOf(a[0]);
    if (field == nullptr || field->get->value().numOr(0) <= 0) return Value(false);
    // Rounds up to a power of ten: 250 has logarithm 2.398, raised to 3, giving 1000. The small
    // subtraction keeps exact powers in place when the logarithm comes out a hair too high, so
    // 1000 stays 1000.
    const double power = std::pow(10.0, std::ceil(std::log10(field->get->value().num()) - 1e-9));
    field->get->setValue(power);
    if (field->get->hasFocus()) field->get->reset();
    if (Console* console = console::currentConsole()) field->get->display(console->window(), console->colors());
    return Value(true);
  }, Reach::Program);
  table.add("RANGECHECK", [](xbase::Args& a) {
    const FormField* field = fieldOf(a[0]);
    // An unchanged field passes whatever it holds, so a value already out of range does not stop
    // the user from moving on.
    if (field == nullptr || !field->get->changed()) return Value(true);
    const Value value = field->get->value();
    return Value(xbase::opGreaterEqual(value, a[2]) && xbase::opLessEqual(value, a[3]));
  }, Reach::Program);
  table.add("NKONTRW", [](xbase::Args& a) {
    Console* console = console::currentConsole();
    FormField* field = argumentField(a);
    if (console == nullptr || field == nullptr) return Value(true);
    // The block can check something derived from the field's value instead of the value itself.
    const Value value = a[1].isBlock() ? callBlock(a[1], {field->get->value()}) : field->get->value();
    std::string message(a[2].strOr(""));
    // Only a check through a block gets this default text; without one an empty message goes to
    // checkFilled as it is.
    if (message.empty() && a[1].isBlock()) message = codepage::pl852("Wprowadzono błędne/niepełne dane!");
    return Value(checkFilled(*console, value, message));
  }, Reach::Program);
  table.add("NKONTRS", [](xbase::Args& a) {
    Console* console = console::currentConsole();
    FormField* field = argumentField(a);
    if (console == nullptr || field == nullptr) return Value(true);
    // A value that is not text is checked as an empty string.
    return Value(checkCharacters(*console, field->get->value().strOr(""), a[1].strOr("")));
  }, Reach::Program);
}

}  // namespace gm::screen
