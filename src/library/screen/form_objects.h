// Form fields as xBase values: the field object (class "BGET") that
// NORMALGET, ALERTGET and BUTTONNEW make and READMODAL and MYALERT read.
// Its editor reads and writes the variable through the caller's value
// block ({|x| IIF(x == NIL, var, var := x)}); the pre and post blocks get
// (field object, flag).
//
// Objects are shared values; one thread.
#pragma once

#include <memory>
#include <vector>

#include "library/screen/form_field.h"
#include "platform/xbase/value.h"

namespace gm::xbase {
class FunctionTable;
}

namespace gm::screen {

class FieldObject final : public xbase::Object, public std::enable_shared_from_this<FieldObject> {
 public:
  explicit FieldObject(std::unique_ptr<FormField> field) : field_(std::move(field)) {}
  std::string_view className() const override { return "BGET"; }
  FormField& field() { return *field_; }
  xbase::Value self() { return xbase::Value(xbase::ObjectRef(shared_from_this())); }

 private:
  std::unique_ptr<FormField> field_;
};

// A variable reached through an xBase value block: called without
// arguments it gives the value, with one it assigns it.
console::GetBinding blockBinding(const xbase::Value& block);

// The field of a field object, or nullptr.
FormField* fieldOf(const xbase::Value& value);
// The fields of an array of field objects (other elements skipped).
std::vector<FormField*> fieldsOf(const xbase::Value& array);

// NORMALGET, GETNEW, ALERTGET, GETCARGOPREPARE, BUTTONNEW, BUTTONOK,
// BUTTONCANCEL, READMODAL, READKILL, __KILLREAD, UPDATED, GETACTIVE,
// GETFROMLIST, SETNEXTPOS, __SETFORMAT (a block run as READMODAL starts),
// READEXIT, READINSERT, RANGECHECK, ZAOKVALID, NKONTRW, NKONTRS.
void registerFormFunctions(xbase::FunctionTable& table);

}  // namespace gm::screen
