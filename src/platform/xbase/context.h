// The runtime context: the state that xBase code treats as "the session" -
// SET switches, memory variables, the routine call stack, the error handler
// and the source of field values (the work areas, attached by the table
// layer). One context per session, and one per register thread; the current
// one is reached through `context()` and installed with `ContextScope`.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/xbase/error.h"
#include "platform/xbase/memvars.h"
#include "platform/xbase/value.h"

namespace gm::xbase {

class Expression;

// SET switches that the runtime's operators and functions read.
struct Settings {
  bool exact = false;                  // SET EXACT: "=" compares whole texts when on
  std::string dateFormat = "yy.mm.dd";  // SET DATE
  int epoch = 1940;                    // SET EPOCH: first year of the two-digit century window
  int decimals = 2;                    // SET DECIMALS: decimals of a division's result
  bool fixed = false;                  // SET FIXED
};

// Where expressions find fields. The table layer implements it; until one is
// attached, identifiers are memory variables only.
class FieldSource {
 public:
  struct Slot {
    int area = 0;
    int index = 0;
  };
  virtual ~FieldSource() = default;
  // The field `name` of the area named by `alias` (empty: the current area);
  // nullopt when there is no such area or field. A non-empty alias that names
  // no open area raises the "alias does not exist" error.
  virtual std::optional<Slot> findField(std::string_view alias, std::string_view name) = 0;
  virtual Value read(Slot slot) = 0;
  virtual void write(Slot slot, const Value& value) = 0;
  // Changes whenever a lookup's answer may change other than by selecting
  // another area (an area opened or closed); compiled expressions cache
  // slots keyed by it and, for names without alias, by the current area.
  virtual std::uint64_t generation() const = 0;
  // The area a name without alias is looked up in.
  virtual int currentArea() const = 0;
};

using ErrorHandler = std::function<ErrorAnswer(Error&)>;

// How lower layers put a message or a question to the user. The screen kit
// implements it with modal dialogs; tests and the headless console attach
// their own. ";" in a text is a line break.
class DialogPort {
 public:
  virtual ~DialogPort() = default;
  // Shows the text with the option buttons; returns the 1-based option
  // chosen, or 0 for Esc. With no options it is a message with "OK".
  virtual int alert(std::string_view text, const std::vector<std::string>& options) = 0;
};

struct CallFrame {
  std::string routine;
  int line = 0;
};

class Context {
 public:
  Context();
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  Settings settings;
  MemvarStore memvars;

  // The call stack, innermost last (see Routine).
  const std::vector<CallFrame>& callStack() const { return callStack_; }

  // The error handler; none answers every error by throwing.
  void setErrorHandler(ErrorHandler handler) { handler_ = std::move(handler); }
  const ErrorHandler& errorHandler() const { return handler_; }

  // The dialog port; nullptr until the session attaches one (dialogs then
  // answer 0, as if Esc was pressed).
  void setDialogPort(DialogPort* port) { dialogs_ = port; }
  DialogPort* dialogPort() const { return dialogs_; }

  void setFieldSource(FieldSource* source) { fields_ = source; }
  FieldSource* fieldSource() const { return fields_; }

  // Session state that higher layers keep per context (the work areas, the
  // console ...): one object of each type, made on first use as T(Context&)
  // and destroyed with the context, before the memory variables and after
  // the error handler and dialog port are let go.
  template <typename T>
  T& extension() {
    std::shared_ptr<void>& slot = extensions_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>(*this);
    return *static_cast<T*>(slot.get());
  }
  // The extension of that type if it was made, else nullptr.
  template <typename T>
  T* findExtension() const {
    auto it = extensions_.find(std::type_index(typeid(T)));
    return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // Compiled expressions by text (see expression.h).
  std::unordered_map<std::string, std::shared_ptr<const Expression>>& expressionCache() { return expressions_; }

 private:
  friend class Routine;
  std::vector<CallFrame> callStack_;
  ErrorHandler handler_;
  FieldSource* fields_ = nullptr;
  DialogPort* dialogs_ = nullptr;
  std::unordered_map<std::string, std::shared_ptr<const Expression>> expressions_;
  // Last, so that extensions end first and may still use the rest.
  std::unordered_map<std::type_index, std::shared_ptr<void>> extensions_;
};

// The context of this thread. A default context exists for each thread until
// one is installed.
Context& context();

// Installs a context as this thread's current one for the scope's life.
class ContextScope {
 public:
  explicit ContextScope(Context& ctx);
  ~ContextScope();
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  Context* previous_;
};

// A routine's activation: its name on the call stack and a frame for the
// privates it declares. Declare one at the top of every routine that
// declares privates or whose name error reports should show.
class Routine {
 public:
  explicit Routine(std::string_view name, int line = 0);
  ~Routine();
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;

 private:
  Context& ctx_;
  MemvarStore::Frame frame_;
};

// Saves a SET switch (or any member of Settings) and restores it at scope end.
template <typename T>
class SettingSaver {
 public:
  explicit SettingSaver(T& setting) : setting_(setting), saved_(setting) {}
  SettingSaver(T& setting, T value) : setting_(setting), saved_(setting) { setting_ = std::move(value); }
  ~SettingSaver() { setting_ = saved_; }
  SettingSaver(const SettingSaver&) = delete;
  SettingSaver& operator=(const SettingSaver&) = delete;

 private:
  T& setting_;
  T saved_;
};

}  // namespace gm::xbase
