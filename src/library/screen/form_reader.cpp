#include "library/screen/form_reader.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "library/screen/colour_roles.h"
#include "library/screen/combo_field.h"
#include "library/screen/field_clipboard.h"
#include "library/screen/field_key_help.h"
#include "library/screen/frame.h"
#include "library/screen/help_texts.h"
#include "platform/codepage/pl852.h"
#include "platform/console/keys.h"
#include "platform/console/read_loop.h"

namespace gm::screen {

namespace {

using console::Console;
using console::Get;
using console::GetExit;
using console::ReadState;
using console::Rect;
using console::Screen;
namespace key = console::key;

// The reads in progress, innermost last, and the last read's result.
struct ReaderStack {
  explicit ReaderStack(xbase::Context&) {}
  std::vector<ReadState*> reads;
  std::vector<const std::vector<FormField*>*> forms;
  std::vector<std::function<void(int)>> jumps;
  bool lastUpdated = false;
};

ReaderStack& readers() { return xbase::context().extension<ReaderStack>(); }

bool isEditingKey(int code) {
  switch (code) {
    case key::Left: case key::Right: case key::Home: case key::End: case key::CtrlLeft: case key::CtrlRight:
    case key::Backspace: case key::CtrlBackspace: case key::Del: case key::CtrlDel: case key::CtrlY: case key::CtrlU:
      return true;
    default: return code >= 32 && code <= 255;
  }
}

bool pressesOnSpace(ButtonKind kind) {
  return kind == ButtonKind::CheckBox || kind == ButtonKind::DropDown || kind == ButtonKind::Radio;
}

class FormKeys {
 public:
  FormKeys(Console& console, const std::vector<FormField*>& fields, std::vector<TopicHelp>& help, bool check)
      : console_(console), fields_(fields), help_(help), check_(check) {}

  bool operator()(ReadState& state, Get&, int code) {
    const std::size_t index = static_cast<std::size_t>(state.activeIndex() - 1);
    FormField& field = *fields_[index];
    if (std::exchange(selected_, index) != index) selection_.clear();
    if (!field.button && clipboardKey(*field.get, code)) return true;
    if (code == key::F1 || code == key::shiftF(1)) {
      if (code == key::F1) help_[index].showText(console_);
      else help_[index].edit(console_);
      return true;
    }
    if (code == key::LeftDown || code == key::LeftDouble) return click(state, field);
    if (endsForm(state, code) && validateAll(state)) return true;
    if (field.button) return buttonKey(state, field, code);
    return plainKey(field, code);
  }

  // Leaves the current field for field `target`; with the check flag the
  // fields passed over are checked, and the first that fails is taken
  // instead.
  void jump(ReadState& state, int target) {
    const int from = state.activeIndex();
    if (check_ && from > 0) {
      const int step = target < from ? -1 : 1;
      for (int i = from + step; i != target && i >= 1 && i <= static_cast<int>(fields_.size()); i += step) {
        if (!fails(i)) continue;
        target = i;
        break;
      }
    }
    state.jumpTo(target);
  }

 private:
  // PgUp and PgDn end the form from any field, Enter from the last one.
  bool endsForm(const ReadState& state, int code) const {
    if (!check_) return false;
    const FormField& field = *fields_[static_cast<std::size_t>(state.activeIndex() - 1)];
    const bool button = field.button.has_value();
    if (code == key::PgUp || code == key::PgDn || (code == key::Enter && button && *field.button == ButtonKind::Ok))
      return true;
    return code == key::Enter && !button && state.activeIndex() == static_cast<int>(fields_.size());
  }

  // A click on another field jumps there; on the current button it presses it.
  bool click(ReadState& state, FormField& current) {
    const console::Window window = console_.window();
    const int row = console_.keyboard().mouseRow() - window.area().top;
    const int col = console_.keyboard().mouseCol() - window.area().left;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      const Get& get = *fields_[i]->get;
      if (row != get.row() || col < get.col() || col >= get.col() + get.width()) continue;
      if (fields_[i] != &current) jump(state, static_cast<int>(i) + 1);
      else if (current.button && *current.button != ButtonKind::Combo) buttonKey(state, current, key::Space);
      else moveCursorTo(*current.get, col - get.col());
      return true;
    }
    return true;
  }

  // Every other field's check before the form ends; the first that fails
  // becomes current. Returns true when it took the key.
  bool validateAll(ReadState& state) {
    for (int i = 1; i <= static_cast<int>(fields_.size()); ++i) {
      if (i == state.activeIndex() || !fails(i)) continue;
      state.jumpTo(i);
      return true;
    }
    return false;
  }

  // Field n's check fails (buttons other than combos, fields whose
  // pre-validation refuses them and fields without a check pass).
  bool fails(int n) {
    FormField& other = *fields_[static_cast<std::size_t>(n - 1)];
    const bool skipped = other.button && *other.button != ButtonKind::Combo;
    return !skipped && (!other.when || other.when(other)) && !other.get->acceptsExit();
  }

  // Selection and clipboard keys of a plain field; true when taken. The
  // field then shows the selection as it stands.
  bool clipboardKey(Get& get, int code) {
    const bool taken = applyClipboardKey(get, code);
    get.setSelection(selection_.places());
    return taken;
  }

  // Any key but a mouse move or release ends the selection unless Shift is
  // held.
  bool applyClipboardKey(Get& get, int code) {
    const console::Keyboard& keyboard = console_.keyboard();
    const bool ctrl = keyboard.ctrlDown();
    if (code == key::RightDown) {
      selection_.offerMenu(console_, get);
      return true;
    }
    if (ctrl && code == key::PgDn) {
      selection_.copy(get);
      return true;
    }
    if (ctrl && code == key::Ins) {
      selection_.clear();
      pasteClipboard(get);
      return true;
    }
    const bool move = code == key::Left || code == key::Right || code == key::Home || code == key::End;
    if (keyboard.shiftDown() && move) {
      selection_.extend(get, code);
      return true;
    }
    if ((code == key::Del || code == key::Backspace) && !selection_.empty()) {
      selection_.erase(get);
      return true;
    }
    if (code != key::MouseMove && code != key::MoveLeftDown && code != key::LeftUp && !keyboard.shiftDown())
      selection_.clear();
    return false;
  }

  bool plainKey(FormField& field, int code) {
    Get& get = *field.get;
    // The lookup keys stay in the field. Without a lookup, the lookup
    // keeps what was typed and the default puts back the value the field
    // came with.
    if (code == key::Tab || code == key::altF(1) || code == key::ctrlF(1)) {
      const bool asDefault = code == key::ctrlF(1);
      if (!field.valueRoutine && asDefault) get.undo();
      else if (get.changed()) get.assign();
      if (field.valueRoutine) field.valueRoutine(field, asDefault);
      get.reset();
      return true;
    }
    if (!field.validKey || !isEditingKey(code)) return false;
    const xbase::Value before = get.value();
    get.applyEditKey(code, console_.editSettings().insert);
    get.assign();
    if (!field.validKey(field)) {
      get.setValue(before);
      get.reset();
      console_.beep();
    }
    return true;
  }

  // A combo field: moves out ask its edit first (a refusal keeps the
  // field), Tab and a secondary click open its list, other keys edit the
  // code part.
  bool comboKey(FormField& field, int code) {
    Get& get = *field.get;
    const auto leave = [&](GetExit exit) {
      get.setExit(exit);
      if (field.comboEdit && !field.comboEdit(field)) get.setExit(GetExit::None);
      return true;
    };
    switch (code) {
      case key::Up: case key::ShiftTab: return leave(GetExit::Up);
      case key::Down: return leave(GetExit::Down);
      case key::CtrlHome: return leave(GetExit::Top);
      case key::CtrlEnd: return leave(GetExit::Bottom);
      case key::Enter: return leave(GetExit::Enter);
      case key::PgUp: case key::PgDn: return leave(GetExit::Write);
      case key::Tab: case key::RightDown:
        get.setExit(GetExit::None);
        if (field.comboEdit) field.comboEdit(field);
        return true;
      case key::Esc:
        if (console_.editSettings().escape) {
          refreshComboText(field);
          get.setExit(GetExit::Escape);
        }
        return true;
      default: break;
    }
    if (!applyComboKey(field, code, console_.editSettings().insert) && !console::key::isMouse(code)) console_.beep();
    return true;
  }

  bool buttonKey(ReadState& state, FormField& field, int code) {
    Get& get = *field.get;
    const ButtonKind kind = *field.button;
    if (kind == ButtonKind::Combo) return comboKey(field, code);
    // A button's action may change what other buttons show (the other
    // radio buttons of its group, a box bound to the same value): they are
    // shown again.
    const auto act = [&] {
      if (field.action) field.action(field);
      get.reset();
      for (FormField* other : fields_)
        if (other != &field && other->button && *other->button != ButtonKind::Label) {
          other->get->reset();
          other->get->display(console_.window(), console_.colors());
        }
    };
    switch (code) {
      case key::Up: case key::ShiftTab: case key::Left: get.setExit(GetExit::Up); return true;
      case key::Down: case key::Right: get.setExit(GetExit::Down); return true;
      case key::CtrlHome: get.setExit(GetExit::Top); return true;
      case key::CtrlEnd: get.setExit(GetExit::Bottom); return true;
      case key::PgUp: case key::PgDn: get.setExit(GetExit::Write); return true;
      case key::Esc:
        if (console_.editSettings().escape) get.setExit(GetExit::Escape);
        return true;
      default: break;
    }
    if (code == key::Tab) {
      if (kind == ButtonKind::DropDown) act();
      else get.setExit(GetExit::Down);
      return true;
    }
    if (code != key::Enter && code != key::Space) {
      console_.beep();
      return true;
    }
    switch (kind) {
      case ButtonKind::Cancel: act(); state.kill(); break;
      case ButtonKind::Ok: act(); get.setExit(GetExit::Write); break;
      case ButtonKind::Action: act(); break;
      default:
        if (code == key::Enter || !pressesOnSpace(kind)) {
          get.setExit(GetExit::Enter);
          break;
        }
        act();
        get.acceptsExit();
        break;
    }
    return true;
  }

  Console& console_;
  const std::vector<FormField*>& fields_;
  std::vector<TopicHelp>& help_;
  bool check_;
  FieldSelection selection_;
  std::size_t selected_ = 0;  // the field the selection belongs to
};

std::string pictureText(const xbase::Picture& picture) {
  if (picture.functions.empty()) return picture.mask;
  std::string functions = picture.functions;
  if (const auto s = functions.find('S'); s != std::string::npos && picture.displayWidth > 0)
    functions.insert(s + 1, std::to_string(picture.displayWidth));
  return "@" + functions + " " + picture.mask;
}

// A numeric field whose picture groups thousands is edited without the
// commas: they are taken out and as many "▒" cells put in front, so the
// field keeps its width; the picture comes back when the next field is
// entered or the read ends.
class ThousandsEditing {
 public:
  explicit ThousandsEditing(Console& console) : console_(console) {}
  ~ThousandsEditing() { restore(); }
  ThousandsEditing(const ThousandsEditing&) = delete;
  ThousandsEditing& operator=(const ThousandsEditing&) = delete;

  void enter(Get& get) {
    restore();
    const xbase::Picture& picture = get.picture();
    const auto commas = std::count(picture.mask.begin(), picture.mask.end(), ',');
    if (commas == 0 || !get.value().isNumber()) return;
    saved_ = pictureText(picture);
    xbase::Picture editing = picture;
    std::erase(editing.mask, ',');
    editing.mask.insert(0, static_cast<std::size_t>(commas), '\xB1');
    get.setPicture(pictureText(editing));
    field_ = &get;
  }

  void restore() {
    if (field_ == nullptr) return;
    field_->setPicture(saved_);
    field_->display(console_.window(), console_.colors());
    field_ = nullptr;
  }

 private:
  Console& console_;
  Get* field_ = nullptr;
  std::string saved_;
};

// Moves the fields by the offsets and their prompts while the read runs,
// and shows each field's help line as it is entered.
class FieldPlacement {
 public:
  FieldPlacement(Console& console, const std::vector<FormField*>& fields, std::vector<TopicHelp>& help,
                 const FormOptions& options)
      : fields_(fields), thousands_(console) {
    const console::Window window = console.window();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      FormField* field = fields_[i];
      Get& get = *field->get;
      get.setWhen([this, field, &console, topic = &help[i]](Get& entered) {
        thousands_.restore();
        const bool allowed = !field->when || field->when(*field);
        if (!allowed) return false;
        topic->showLine(console);
        if (field->button == ButtonKind::Combo) refreshComboText(*field);
        if (!field->button) thousands_.enter(entered);
        return true;
      });
      const int row = get.row() + options.rowOffset;
      const int col = get.col() + options.colOffset;
      window.write(row, col, field->prompt, console.colors().standard);
      get.moveTo(row, col + static_cast<int>(field->prompt.size()));
      moves_.push_back({options.rowOffset, options.colOffset + static_cast<int>(field->prompt.size())});
      if (field->button == ButtonKind::Label) get.setColors({console.colors().standard, console.colors().standard});
      get.display(window, console.colors());
      window.write(row, get.col() + get.width(), field->description, console.colors().standard);
    }
  }
  ~FieldPlacement() {
    thousands_.restore();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      Get& get = *fields_[i]->get;
      get.setWhen({});
      get.moveTo(get.row() - moves_[i].first, get.col() - moves_[i].second);
    }
  }
  FieldPlacement(const FieldPlacement&) = delete;
  FieldPlacement& operator=(const FieldPlacement&) = delete;

 private:
  const std::vector<FormField*>& fields_;
  std::vector<std::pair<int, int>> moves_;
  ThousandsEditing thousands_;
};

}  // namespace

FormResult readForm(Console& console, const std::vector<FormField*>& fields, const FormOptions& options) {
  storeKeyHelpTexts();
  std::vector<TopicHelp> help;
  for (const FormField* field : fields) help.emplace_back(field->helpName.empty() ? field->get->name() : field->helpName);
  const console::ScreenRegionGuard bottomRow(console.screen(), Rect{kBottomRow, 0, kBottomRow, Screen::kCols - 1});
  const FieldPlacement placement(console, fields, help, options);
  std::vector<Get*> gets;
  for (FormField* field : fields) gets.push_back(field->get.get());
  FormKeys formKeys(console, fields, help, options.check);
  // The read is in hand from its start (a key bound elsewhere may come
  // first); a nested read ends before the outer one sees its next key.
  const console::ReadStartHook started = [&](ReadState& state) {
    readers().reads.push_back(&state);
    readers().forms.push_back(&fields);
    readers().jumps.push_back([&formKeys, &state](int n) { formKeys.jump(state, n); });
  };
  const console::ReadKeyHook hook = [&](ReadState& state, Get& get, int code) { return formKeys(state, get, code); };
  const std::size_t depth = readers().reads.size();
  const console::ReadResult result = console::readGets(console, std::span<Get* const>(gets), hook, started);
  readers().reads.resize(depth);
  readers().forms.resize(depth);
  readers().jumps.resize(depth);
  readers().lastUpdated = result.updated;
  return FormResult{result.updated, result.exit == GetExit::Escape};
}

void killRead() {
  if (!readers().reads.empty()) readers().reads.back()->kill();
}

void jumpToField(int n) {
  if (!readers().jumps.empty()) readers().jumps.back()(n);
}

bool lastReadUpdated() {
  ReaderStack& stack = readers();
  return stack.reads.empty() ? stack.lastUpdated : stack.reads.back()->updated();
}

FormField* readField(int n) {
  ReaderStack& stack = readers();
  if (stack.forms.empty() || n < 1 || n > static_cast<int>(stack.forms.back()->size())) return nullptr;
  return (*stack.forms.back())[static_cast<std::size_t>(n - 1)];
}

FormField* readFieldNamed(std::string_view name) {
  ReaderStack& stack = readers();
  if (stack.forms.empty() || name.empty()) return nullptr;
  const std::string wanted = codepage::upper(name);
  for (FormField* field : *stack.forms.back())
    if (field->get->name() == wanted) return field;
  return nullptr;
}

FormField* activeField() {
  ReaderStack& stack = readers();
  if (stack.reads.empty()) return nullptr;
  const int index = stack.reads.back()->activeIndex();
  return index > 0 ? (*stack.forms.back())[static_cast<std::size_t>(index - 1)] : nullptr;
}

}  // namespace gm::screen
