/*
 * Remembers a position in the work areas as three plain numbers and puts it back later, and writes
 * numbers into fields after checking them against the field's width. Every call works on whichever
 * area is current at that moment. SAREA hands the three numbers to the caller as an array, and
 * RAREA expects them in the same order.
 */
#include "library/session/work_area_utilities.h"

#include <string>

#include "library/catalogue/number_fit.h"
#include "platform/codepage/pl852.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/functions.h"

namespace gm::session {
namespace {

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

void showMessage(bool show, const std::string& text) {
  if (!show) return;
  // Without a dialog port the message is dropped, and the caller still learns of the failure from
  // the result.
  if (xbase::DialogPort* dialogs = xbase::context().dialogPort()) dialogs->alert(text, {});
}

}  // namespace

AreaState saveArea() {
  AreaState state;
  state.area = areas().current();
  // An area with no table keeps record 0 and order 0.
  if (table::Table* t = areas().currentTable()) {
    state.recno = t->recno();
    state.order = t->order();
  }
  return state;
}

void restoreArea(const AreaState& state) {
  // Must come first, since the order and the record are applied to the table of the area just
  // selected.
  areas().select(state.area);
  table::Table* t = areas().currentTable();
  if (!t) return;
  if (state.order != 0) t->setOrder(state.order);
  // Goes last, so the saved record is the final position whatever setting the order did.
  t->goTo(state.recno);
}

bool replaceNumber(std::string_view field, double value, bool showMessages) {
  table::Table& t = areas().requireCurrent();
  const int index = t.layout().find(field);
  if (index < 0) {
    showMessage(showMessages, "UWAGA!;Brak pola: " + codepage::upper(field) + " w: " + t.alias());
    return false;
  }
  const table::FieldDef& def = t.layout().field(index);
  const bool fits = catalogue::numberFits(def, value);
  // For width 5 without decimals, 123456 becomes 99999 and -123456 becomes -9999, as the minus
  // sign takes one place.
  if (!fits) value = value < 0 ? -catalogue::fieldLimit(def, true) : catalogue::fieldLimit(def, false);
  // The limit is stored too, so a false result does not mean the field was left unchanged.
  t.setField(index, xbase::Value::number(value, def.width, def.decimals));
  if (!fits) showMessage(showMessages, "UWAGA!;Przekroczenie zakresu pola: " + std::string(field) + " w: " + t.alias());
  return fits;
}

void registerWorkAreaUtilityFunctions(xbase::FunctionTable& table) {
  using xbase::Value;
  table.add(
      "SAREA",
      [](xbase::Args&) {
        const AreaState s = saveArea();
        return Value::makeArray({Value(s.area), Value(static_cast<double>(s.recno)), Value(s.order)});
      },
      xbase::Reach::Program);
  table.add(
      "RAREA",
      [](xbase::Args& args) {
        const Value& saved = args[0];
        // Anything but an array of at least three items is ignored, and the current area stays.
        if (!saved.isArray() || saved.array().size() < 3) return Value();
        const xbase::ValueList& items = saved.array();
        restoreArea({static_cast<int>(items[0].numOr(0)), static_cast<std::uint32_t>(items[1].numOr(0)),
                     static_cast<int>(items[2].numOr(0))});
        return Value();
      },
      xbase::Reach::Program);
  table.add(
      "NRREPL",
      [](xbase::Args& args) {
        // Messages are shown unless the third argument is a logical false.
        return Value(replaceNumber(args[0].strOr(""), args[1].numOr(0), args[2].logicalOr(true)));
      },
      xbase::Reach::Program);
}

}  // namespace gm::session
