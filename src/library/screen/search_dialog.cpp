/*
 * Runs a search dialog over a table and leaves the table on the record found, or in report mode on
 * a temporary index of the matching records. SearchRun repeats the dialog until a search succeeds
 * or the user leaves it. Each attempt reads the fields, plans the scan, builds an index of the
 * matches in the chosen sort order and, outside report mode, lets the user pick among them.
 * Prompts and lookups are changed for the dialog's time only, through objects that undo the change
 * on destruction. The lookups refer to the run, the table and the call, so all three must outlive
 * them.
 */
#include "library/screen/search_dialog.h"

#include <algorithm>

#include "library/catalogue/orders_kept.h"
#include "library/catalogue/temporary_names.h"
#include "library/screen/alert.h"
#include "library/screen/buttons.h"
#include "library/screen/field_lookup.h"
#include "library/screen/kit_support.h"
#include "library/screen/table_list.h"
#include "platform/codepage/pl852.h"
#include "platform/codepage/unicode.h"
#include "platform/native/file_names.h"
#include "platform/table/work_areas.h"
#include "platform/xbase/native_block.h"
#include "platform/xbase/picture.h"

namespace gm::screen {

namespace {

using xbase::Value;

constexpr std::size_t kDescriptionWidth = 50;

table::WorkAreas& areas() { return xbase::context().extension<table::WorkAreas>(); }

using catalogue::OrdersKept;

// The fields' prompts marked ">" for an indexed field, " " otherwise, for
// the dialog's time.
class MarkedPrompts {
 public:
  MarkedPrompts(const std::vector<FormField*>& fields, const std::vector<SearchDescriptor>& descriptors) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      // The old prompt is saved before the marker is added, so the destructor can put back the
      // exact text, also when an exception ends the dialog.
      saved_.emplace_back(fields[i], fields[i]->prompt);
      const bool indexed = i < descriptors.size() && descriptors[i].order > 0;
      fields[i]->prompt = (indexed ? ">" : " ") + fields[i]->prompt;
    }
  }
  ~MarkedPrompts() {
    for (auto& [field, prompt] : saved_) field->prompt = prompt;
  }

 private:
  std::vector<std::pair<FormField*, std::string>> saved_;
};

// The lookups the dialog gives its fields, taken off again when it ends
// (they reach into the dialog's run).
class KeptLookups {
 public:
  KeptLookups() = default;
  // A copy would clear the same fields a second time, possibly while the original still needs its
  // routines, hence no copying.
  KeptLookups(const KeptLookups&) = delete;
  KeptLookups& operator=(const KeptLookups&) = delete;
  ~KeptLookups() {
    // The routine is cleared rather than restored, which is enough because attachLookups passes
    // over fields that already have one.
    for (FormField* field : attached_) field->valueRoutine = {};
  }
  void attach(FormField& field, std::function<void(FormField&, bool)> routine) {
    field.valueRoutine = std::move(routine);
    attached_.push_back(&field);
  }

 private:
  std::vector<FormField*> attached_;
};

// Keeps the closing slash: "data/k.dbf" gives "data/". Without a slash npos + 1 is 0 and the
// result is empty.
std::string directoryOf(const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); }

// What a dialog field holds: a check box as a logical, a radio button as
// .T. when chosen (nothing otherwise), any other field its value.
Value fieldValue(const FormField& field) {
  const Value shown = field.get->value();
  if (field.button == ButtonKind::CheckBox) return Value(shown.strOr("") == "[X]");
  // The blank text for an unchosen button counts as an empty value later, so it puts no condition
  // on the records.
  if (field.button == ButtonKind::Radio) return shown.strOr("") == "( )" ? Value("") : Value(true);
  return shown;
}

std::string describedValue(const Value& value) {
  if (value.isLogical()) return value.logical() ? "Tak" : "Nie";
  return std::string(trimmed(xbase::transform(value, "").value_or(std::string())));
}

// The condition description of report mode: "prompt value" of each filled
// field; over 50 characters, lines of at most 50.
Value conditionDescription(const std::vector<FormField*>& fields) {
  std::vector<std::string> parts;
  for (const FormField* field : fields) {
    const Value value = fieldValue(*field);
    // Only nil and blank text are left out; an unticked check box is still described, as "Nie".
    if (value.isNil() || (value.isText() && trimmed(value.str()).empty())) continue;
    // Also strips the ">" that MarkedPrompts has put before the prompt while the dialog is
    // running.
    const std::string prompt(trimmed(field->prompt, " >:\xB3\xBA\xC4\xCD"));
    parts.push_back(prompt + " " + describedValue(value));
  }
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  // The result has two shapes: one text when everything fits, otherwise an array of lines.
  if (text.size() <= kDescriptionWidth) return Value(text);
  xbase::ValueList lines;
  std::string line;
  for (const std::string& part : parts) {
    // The 2 stands for the ", " between parts: a line of 30 and a part of 20 would make 52, so the
    // part starts a new line. Parts are not split.
    if (!line.empty() && line.size() + 2 + part.size() > kDescriptionWidth) {
      lines.emplace_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : ", ") + part;
  }
  if (!line.empty()) lines.emplace_back(line);
  return Value::makeArray(std::move(lines));
}

class SearchRun {
 public:
  SearchRun(console::Console& console, const SearchDialogCall& call) : console_(console), call_(call) {}

  SearchDialogResult run() {
    // With EXACT off, texts compare as prefixes, which the plan's tests and the scan of the index
    // key depend on.
    const xbase::SettingSaver<bool> exactOff(xbase::context().settings.exact, false);
    const int callerArea = areas().current();
    // Tested before any area is selected, so this early return leaves the caller's area and record
    // as they were.
    if (call_.copyMode && !freeAreaAboveUsed()) {
      showMessage(console_, codepage::pl852("Brak wolnych obszarów roboczych.;Przeprowadzenie wyszukiwania niemożliwe."));
      return result_;
    }
    selectSearchedArea();
    table::Table& table = areas().requireCurrent();
    // Kept so that leaving the dialog can return the table to where it stood.
    const std::uint32_t start = table.recno();
    const MarkedPrompts prompts(call_.fields, call_.descriptors);
    KeptLookups lookups;
    attachLookups(table, lookups);
    // The drop-down is bound to this local variable, so it must live as long as the dialog loop.
    Value sortOrder(call_.sortOrder);
    DropDownList orders;
    orders.labels = call_.sortLabels;
    for (std::size_t i = 0; i < call_.sortLabels.size(); ++i) orders.values.emplace_back(static_cast<double>(i + 1));
    int lastRow = 0;
    for (const FormField* field : call_.fields) lastRow = std::max(lastRow, field->get->row());
    // Placed two rows below the lowest search field. It is created in any case but joins the form
    // only when there are labels.
    std::unique_ptr<FormField> orderField = makeDropDown(orders, console::bindTo(sortOrder), lastRow + 2, 0);
    orderField->prompt = codepage::pl852("Uporządkowanie ");
    std::vector<FormField*> form = call_.fields;
    if (!orders.labels.empty()) form.push_back(orderField.get());
    const std::string question = codepage::pl852(call_.reportMode ? "Określ zakres wydruku." : "Podaj parametry wyszukiwania.");
    std::optional<std::uint32_t> found;
    // A failed search comes back here and shows the same form again, with the values still in the
    // fields for the user to change.
    while (!found) {
      if (formDialog(console_, question, form, DialogOptions{}) == 0) break;
      // Stored before searchOnce, which reads it for the sort key and the column order.
      result_.sortOrder = static_cast<int>(sortOrder.numOr(1));
      found = searchOnce(table);
    }
    if (call_.reportMode) {
      // Report mode does not return to the caller's area: the searched area stays selected, and
      // after a successful search the table stays on the first record of the temporary order.
      if (!found) table.goTo(start);
    } else {
      table.goTo(found.value_or(start));
      if (!found && call_.reportModeGivenFalse) table.first();
      areas().select(callerArea);
    }
    result_.confirmed = found.has_value();
    return result_;
  }

 private:
  // Gaps between used areas do not count. What matters is that the highest used number lies below
  // kAreaCount, so an open table in the last area gives false even if lower areas are free.
  bool freeAreaAboveUsed() const {
    int highest = 0;
    for (int area = 1; area <= table::WorkAreas::kAreaCount; ++area)
      if (areas().table(area) != nullptr) highest = area;
    return highest < table::WorkAreas::kAreaCount;
  }

  void selectSearchedArea() {
    // A number of 0 or less, a blank name or another type leaves the current area selected.
    if (call_.area.isNumber() && call_.area.num() > 0) areas().select(static_cast<int>(call_.area.num()));
    else if (call_.area.isText() && !trimmed(call_.area.str()).empty()) areas().select(trimmed(call_.area.str()));
  }

  // Each search field without a lookup of its own gets one for the
  // dialog's time: the descriptor's value and row blocks in a lookup list
  // of the field's text; else, when a column shows its key, the table's
  // browse over that column, put first; else, with the lookup flag, a
  // lookup list of the key.
  void attachLookups(table::Table& table, KeptLookups& kept) {
    for (std::size_t i = 0; i < call_.fields.size() && i < call_.descriptors.size(); ++i) {
      const SearchDescriptor& d = call_.descriptors[i];
      FormField& field = *call_.fields[i];
      if (field.valueRoutine) continue;
      const auto shown = std::find_if(call_.columns.begin(), call_.columns.end(), [&](const ListColumn& c) {
        // Case and outer blanks are ignored, so a column "nazwa " matches the key "NAZWA".
        return c.expression.isText() && codepage::upper(trimmed(c.expression.str())) == codepage::upper(trimmed(d.keyExpression));
      });
      if (d.valueBlock.isBlock()) kept.attach(field, listLookup(table, d, d.rowBlock, [block = d.valueBlock] {
        return xbase::evalBlock(block);
      }));
      else if (shown != call_.columns.end()) kept.attach(field, columnBrowse(table, d, *shown));
      else if (call_.lookups && !d.keyExpression.empty()) kept.attach(field, keyLookup(table, d));
    }
  }

  using ValueRoutine = std::function<void(FormField&, bool)>;

  ValueRoutine listLookup(table::Table& table, const SearchDescriptor& d, const Value& rowBlock,
                          std::function<Value()> value) {
    FieldLookup lookup;
    lookup.list.rowBlock = rowBlock;
    lookup.list.heading = d.label;
    lookup.list.order = d.order;
    lookup.value = std::move(value);
    // The lookup is copied into the routine, as the local one is gone when the user calls it. A
    // call for a default value does nothing, so the list opens only on request.
    return [this, &table, lookup](FormField& f, bool asDefault) {
      if (!asDefault) lookUpFieldValue(console_, table, f, lookup);
    };
  }

  ValueRoutine keyLookup(table::Table& table, const SearchDescriptor& d) {
    // Compiled once and shared: the list shows the key as text, while the field receives the key's
    // typed value.
    const xbase::ExpressionRef key = xbase::compile(d.keyExpression);
    const Value rowBlock(xbase::nativeBlock([&table, key](std::span<Value>) {
      return Value(xbase::transform(table.evaluate(*key), "").value_or(std::string()));
    }));
    return listLookup(table, d, rowBlock, [&table, key] { return table.evaluate(*key); });
  }

  ValueRoutine columnBrowse(table::Table& table, const SearchDescriptor& d, const ListColumn& column) {
    return [this, &table, &d, column](FormField& f, bool asDefault) {
      if (asDefault) return;
      // Holds the record position for the duration of the browse. The chosen record's value must
      // therefore be read before this guard goes out of scope.
      const RecordGuard record(table);
      TableListOptions options;
      options.columns = {column};
      for (const ListColumn& other : call_.columns)
        if (!(other.expression.sameAs(column.expression))) options.columns.push_back(other);
      // The browse searches in its first column, which is why the column showing the key is put
      // first and left out of the loop above.
      options.search.column = 1;
      if (browseRecords(console_, table, options) == 0) return;
      const xbase::ExpressionRef value = xbase::compile(d.fieldExpression.empty() ? d.keyExpression : d.fieldExpression);
      f.get->setValue(table.evaluate(*value));
    };
  }

  // One search with the dialog's values; the record found, or none for
  // the dialog again.
  std::optional<std::uint32_t> searchOnce(table::Table& table) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < call_.descriptors.size(); ++i) {
      // The list must have one value per descriptor, so a descriptor without a field gets nil.
      const Value given = i < call_.fields.size() ? fieldValue(*call_.fields[i]) : Value();
      const bool upperEnd = i > 0 && call_.descriptors[i - 1].rangeStart;
      values.push_back(searchValue(call_.descriptors[i], SearchInput{given, upperEnd}));
    }
    SearchPlan plan = planSearch(call_.descriptors, values, table, call_.extraCondition);
    OrdersKept orders(table);
    // Must come before the seek, because a seek uses the order that is active.
    if (plan.order > 0 && plan.order <= table.orderCount()) table.setOrder(plan.order);
    // Runs after the plan is made but before positioning, so if the block moves the record pointer
    // the seek or first() below sets it again.
    if (call_.beforeBlock.isBlock()) xbase::evalBlock(call_.beforeBlock);
    if (plan.seek) table.seek(*plan.seek, true, false);
    else table.first();
    // The sort order counts from 1 and 0 is treated as 1: order 2 reads sortKeys[1]. Without such
    // a key the index takes the key of the current order, or of order 1 when none is active.
    const std::size_t sort = static_cast<std::size_t>(std::max(result_.sortOrder, 1) - 1);
    const std::string sortKey = sort < call_.sortKeys.size() ? call_.sortKeys[sort] : table.orderDefinition(std::max(table.order(), 1)).keyExpression;
    table::OrderSpec spec(indexPath(table), sortKey);
    const bool hideDeleted = areas().hideDeleted();
    spec.forTest = [&table, &plan, hideDeleted] {
      // The deleted test comes first, so the search conditions are not evaluated for records that
      // are hidden anyway.
      return !(hideDeleted && table.deleted()) && (!plan.forTest || plan.forTest());
    };
    spec.whileTest = plan.whileTest;
    // With a while condition the scan must begin at the record just sought and stop when the key
    // leaves the range; otherwise the whole table is scanned.
    spec.rest = static_cast<bool>(plan.whileTest);
    try {
      table.createOrder(spec);
    } catch (const xbase::RuntimeError&) {
      // Search mode has a file of its own, which is removed before the error goes on. Report mode
      // uses a fixed name that another printout may be holding, so the user is told and gets the
      // dialog again.
      if (!call_.reportMode) {
        native::removeFile(spec.path);
        throw;
      }
      showMessage(console_, codepage::pl852("Aby wykonać zestawienie konieczne jest zakończenie innego wydruku."));
      return std::nullopt;
    }
    if (call_.reportMode) {
      // The printout that follows runs over this order, so neither the order nor its file is taken
      // away here.
      orders.keepTemporary();
      result_.description = conditionDescription(call_.fields);
      table.first();
      return table.recno();
    }
    const std::optional<std::uint32_t> chosen = chooseAmongFound(table);
    // The choice is made while the temporary order is active. The orders are restored next and the
    // file deleted last, so that it is no longer in use; the record number stays valid under any
    // order.
    orders.restore();
    native::removeFile(spec.path);
    return chosen;
  }

  std::string indexPath(const table::Table& table) const {
    const std::string directory = directoryOf(table.path());
    // An existing file is found whatever the case of its name, so repeated reports use the same
    // one.
    if (call_.reportMode) return native::resolveCaseInsensitive(directory + "szukrob.ntx");
    catalogue::TemporaryFile file = catalogue::createTemporary(directory, ".ntx", "$ft", 5);
    // The file was created to obtain a free name; the handle is closed so that createOrder can
    // write under that name.
    file.file.close();
    return file.stem + ".ntx";
  }

  std::optional<std::uint32_t> chooseAmongFound(table::Table& table) {
    table.first();
    if (table.eof()) {
      showMessage(console_, codepage::pl852("Brak rekordów spełniających warunki."));
      return std::nullopt;
    }
    const std::uint32_t only = table.recno();
    table.next();
    // Stepping once past the first record tells whether it is the only one. A single match is
    // returned without a list; otherwise the table goes back to the first before browsing.
    if (table.eof()) return only;
    table.first();
    TableListOptions options;
    options.rect = call_.resultRect;
    options.columns = sortColumnFirst();
    options.titles.title = codepage::pl852("Wybierz pozycję");
    options.search.column = 1;
    const std::uint32_t chosen = browseRecords(console_, table, options);
    // Leaving the list without a choice counts as nothing found, so the dialog appears again.
    if (chosen == 0) return std::nullopt;
    return chosen;
  }

  std::vector<ListColumn> sortColumnFirst() const {
    std::vector<ListColumn> columns = call_.columns;
    const std::size_t sort = static_cast<std::size_t>(std::max(result_.sortOrder, 1) - 1);
    if (sort >= call_.sortKeys.size()) return columns;
    const std::string key = codepage::upper(trimmed(call_.sortKeys[sort]));
    const auto shown = std::find_if(columns.begin(), columns.end(), [&](const ListColumn& c) {
      return c.expression.isText() && codepage::upper(trimmed(c.expression.str())) == key;
    });
    // The rotation moves one column to the front and keeps the others in order: A, B, C sorted by
    // C becomes C, A, B. The search in column 1 then follows the index order.
    if (shown != columns.end()) std::rotate(columns.begin(), shown, shown + 1);
    return columns;
  }

  console::Console& console_;
  // A reference, so the caller's call data must stay in place for the whole run.
  const SearchDialogCall& call_;
  SearchDialogResult result_;
};

}  // namespace

// Each call builds a fresh run, so no result carries over from an earlier dialog.
SearchDialogResult searchDialog(console::Console& console, const SearchDialogCall& call) {
  return SearchRun(console, call).run();
}

}  // namespace gm::screen
