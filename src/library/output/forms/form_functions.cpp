/*
 * Makes the form engine callable by name from programs. The adapters turn loosely typed arguments
 * into a request, with wrong types falling back to empty or false, and wrap the caller's LSPEC and
 * W_FORM1 as callbacks when those functions exist.
 */
#include "library/output/forms/form_functions.h"

#include "library/catalogue/paths.h"
#include "library/output/forms/form_choice.h"
#include "library/output/forms/form_print.h"
#include "platform/xbase/context.h"
#include "platform/xbase/functions.h"

namespace gm::output::forms {
namespace {

using xbase::Args;
using xbase::Value;

std::string text(const Value& value) { return value.isText() ? value.str() : std::string(); }

// The caller's callbacks, found by name.
FormCallbacks callbacksByName() {
  // A callback whose function is not found stays empty; the print then leaves item list fields
  // blank or keeps the full mode.
  FormCallbacks callbacks;
  if (xbase::functions().find("LSPEC") != nullptr) {
    // The fourth argument, the number of item list fields, is not passed on to LSPEC.
    callbacks.itemList = [](int line, int field, int counter, int) {
      const Value result =
          xbase::functions().call("LSPEC", xbase::ValueList{Value(line), Value(field), Value(counter)});
      return text(result);
    };
  }
  if (xbase::functions().find("W_FORM1") != nullptr) {
    callbacks.beforePrint = [](FormMode& mode) {
      // The mode travels as a one-character text in a private variable that W_FORM1 can overwrite.
      // Only "2" and "3" change it; other values leave the mode as it was.
      xbase::context().memvars.declarePrivate("S_PCH", Value(std::string(1, static_cast<char>(mode))));
      xbase::functions().call("W_FORM1", xbase::ValueList{});
      const std::string chosen = text(*xbase::context().memvars.find("S_PCH"));
      if (chosen == "2") mode = FormMode::DataOnly;
      if (chosen == "3") mode = FormMode::Blank;
    };
  }
  return callbacks;
}

Value printFormByName(Args& args) {
  const std::string path = text(args[0]);
  FormRequest request;
  request.folder = catalogue::extractPath(path);
  request.name = catalogue::extractFile(path);
  request.keepPrinter = args[2].isLogical() && args[2].logical();
  request.reportName = text(args[3]);
  request.callbacks = callbacksByName();
  // A print stopped by the user gives false, just like one that never started.
  return Value(printForm(request) == FormOutcome::Printed);
}

}  // namespace

void registerFormFunctions(xbase::FunctionTable& table) {
  table.add("W_FORM", printFormByName, xbase::Reach::Program);
  table.add("READFORM", [](Args& args) { return Value(chooseForm(text(args[0]), text(args[1]))); },
            xbase::Reach::Program);
  table.add("NAMEFOR", [](Args& args) {
    // Without a text argument the name is only read; with one it is replaced and the former name
    // returned.
    if (!args[0].isText()) return Value(formDocumentName());
    return Value(setFormDocumentName(args[0].str()));
  }, xbase::Reach::Program);
}

}  // namespace gm::output::forms
