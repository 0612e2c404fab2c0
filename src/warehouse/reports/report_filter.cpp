/*
 * Decides which document headers and positions belong to a report. ReportFilter::fromSession
 * copies the form's values out of the memory variables once, and DocumentConditions then judges
 * records against that copy, without going back to the variables. Headers and positions both pass
 * through acceptsKey first, then through the checks of their own fields, which rest on the text
 * rules at the top. The filters... methods answer from the filter and report number alone, without
 * a record, so their lists have to be kept in step with the accepts... methods.
 */
#include "warehouse/reports/report_filter.h"

#include <algorithm>
#include <utility>

#include "platform/codepage/pl852.h"
#include "platform/xbase/context.h"
#include "warehouse/cards/warehouse_code.h"
#include "warehouse/documents/warehouses.h"

namespace gm::reports {

namespace text_rule {

// Only blanks at the end go; leading blanks stay and take part in comparisons.
std::string trimmed(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

// The value is cut or padded with blanks to the length of the trimmed bound. "120" against "12" is
// compared as "12" and gives 0; "1" against "12" is compared as "1" and a blank. A blank bound
// gives 0 for any value.
int compareToBound(std::string_view value, std::string_view bound) {
  const std::string wanted = trimmed(bound);
  std::string head(value.substr(0, std::min(value.size(), wanted.size())));
  head.resize(wanted.size(), ' ');
  return codepage::compare(head, wanted);
}

// Bounds are inclusive, and a blank one is open. As each bound is compared over its own length,
// the range "10" to "12" also takes "125", because its first two characters equal the upper bound.
// `exact` changes only the case of two equal bounds: "12" to "12" then refuses "120", which it
// would otherwise take.
bool inRange(std::string_view value, const TextRange& range, bool exact) {
  if (range.empty()) return true;
  const std::string from = trimmed(range.from);
  const std::string to = trimmed(range.to);
  if (exact && !from.empty() && from == to) return trimmed(value) == from;
  if (!from.empty() && compareToBound(value, from) < 0) return false;
  if (!to.empty() && compareToBound(value, to) > 0) return false;
  return true;
}

// Blanks at the end of the needle are dropped, since a form field may be padded, but leading and
// inner blanks must be found as typed. Case counts.
bool contains(std::string_view haystack, std::string_view needle) {
  const std::size_t end = needle.find_last_not_of(' ');
  return end == std::string_view::npos || haystack.find(needle.substr(0, end + 1)) != std::string_view::npos;
}

bool matchesMask(std::string_view value, std::string_view mask) {
  const std::string pattern = trimmed(mask);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '?') continue;
    const char actual = i < value.size() ? value[i] : ' ';
    if (actual != pattern[i]) return false;
  }
  return true;
}

// The warehouse compared whole: right-aligned codes of one width.
bool warehouseInRange(std::string_view value, const TextRange& range) {
  // The bounds and the value all go through warehouseLimit before they are compared, so
  // differently typed forms of one code meet as equals. The shorter-bound rule of inRange does not
  // apply here: a range of "1" to "1" does not take "12".
  if (range.empty()) return true;
  const std::string from = cards::warehouseLimit(range.from), to = cards::warehouseLimit(range.to);
  const std::string code = cards::warehouseLimit(value);
  if (!from.empty() && from == to) return code == from;
  if (!from.empty() && codepage::compare(code, from) < 0) return false;
  if (!to.empty() && codepage::compare(code, to) > 0) return false;
  return true;
}

}  // namespace text_rule

namespace {

using text_rule::contains;
using text_rule::inRange;
using text_rule::trimmed;
using text_rule::warehouseInRange;

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// Both bounds are inclusive and an empty one is open, so a range with only `from` takes that day
// and all later ones.
bool dateInRange(xbase::Date value, const DateRange& range) {
  if (!range.from.empty() && range.from == range.to) return value == range.from;
  if (!range.from.empty() && value < range.from) return false;
  if (!range.to.empty() && value > range.to) return false;
  return true;
}

// An entered value equals the stored one (both trimmed); empty passes.
bool equalsEntered(std::string_view value, std::string_view entered) {
  return isBlank(entered) || trimmed(value) == trimmed(entered);
}

// Reports 51 and 61 divide the documents by this test: 51 keeps the kinds named here and 61 keeps
// the rest, so a kind added here moves from one report to the other.
bool externalKind(std::string_view kind) { return kind == "PZ" || kind == "WZ" || kind == "WD"; }

const xbase::Value* variable(std::string_view name) { return xbase::context().memvars.find(name); }

// The three readers leave the target untouched when the variable is missing or of another type,
// which is how the defaults of ReportFilter survive, such as "M" for the unit.
void readText(std::string_view name, std::string& target) {
  if (const xbase::Value* value = variable(name); value != nullptr && value->isText()) target = value->str();
}
void readDate(std::string_view name, xbase::Date& target) {
  if (const xbase::Value* value = variable(name); value != nullptr && value->isDate()) target = value->date();
}
void readLogical(std::string_view name, bool& target) {
  if (const xbase::Value* value = variable(name); value != nullptr && value->isLogical()) target = value->logical();
}

}  // namespace

bool TextRange::empty() const { return isBlank(from) && isBlank(to); }

ReportFilter ReportFilter::fromSession() {
  ReportFilter f;
  readText("F_WYR", f.unit);
  readText("F_MAG_O", f.warehouse.from);
  readText("F_MAG_D", f.warehouse.to);
  readText("F_MAG_P", f.counterWarehouse);
  readText("F_SWW_O", f.index.from);
  readText("F_SWW_D", f.index.to);
  readText("F_SWWX", f.indexContains);
  readText("MSWW", f.indexMask);
  readText("F_RODZD", f.kind);
  readText("F_PRZ", f.sign);
  readText("F_ROP", f.operationKind);
  readText("F_NRD_O", f.number.from);
  readText("F_NRD_D", f.number.to);
  readDate("F_DAT_O", f.date.from);
  readDate("F_DAT_D", f.date.to);
  readDate("F_DATW_O", f.validUntil.from);
  readDate("F_DATW_D", f.validUntil.to);
  readText("F_KPRZ", f.counterAccount);
  readText("F_K4", f.classFourAccount);
  readText("F_UW", f.remarksContain);
  readText("F_KH", f.contractor.from);
  readText("F_KH1", f.contractor.to);
  readText("F_KHZ", f.contractorContains);
  readText("F_KHP", f.contractorStarts);
  readText("F_ODBOD", f.receiver.from);
  readText("F_ODBDO", f.receiver.to);
  readText("F_ODBZA", f.receiverContains);
  readText("F_RRMM", f.postedMonth);
  readText("F_NRFAKOD", f.invoice.from);
  readText("F_NRFAKDO", f.invoice.to);
  readText("F_JEDN", f.entryUnit);
  readText("CNRZLOD", f.workOrder.from);
  readText("CNRZLDO", f.workOrder.to);
  readText("CNRZLMAS", f.workOrderMask);
  readText("RODZAJZS", f.saleKind);
  readLogical("BEZWZ", f.withoutWZ);
  readLogical("BEZPZ", f.withoutPZ);
  readLogical("BEZPW", f.withoutPW);
  return f;
}

DocumentConditions::DocumentConditions(ReportFilter filter, std::string report, WarehouseAdmission admission)
    : filter_(std::move(filter)), report_(std::move(report)), admission_(std::move(admission)) {}

// The conditions on the key alone, shared by headers and positions so that both are restricted
// alike. The unit and sign are compared by the first character entered. The access list is asked
// only about warehouses already inside the range, and an empty admission function is skipped
// because calling one would throw.
bool DocumentConditions::acceptsKey(const documents::DocumentKey& key) const {
  const ReportFilter& f = filter_;
  if (!isBlank(f.unit) && key.unit != f.unit.substr(0, 1)) return false;
  if (!warehouseInRange(key.warehouse, f.warehouse)) return false;
  if (admission_ && !admission_(key.warehouse)) return false;
  if (!isBlank(f.counterWarehouse) &&
      cards::warehouseLimit(key.counterWarehouse) != cards::warehouseLimit(f.counterWarehouse))
    return false;
  if (!equalsEntered(key.kind, f.kind)) return false;
  if (!isBlank(f.sign) && key.sign != f.sign.substr(0, 1)) return false;
  // The exact rule lets a single document number be picked: "12" in both bounds does not bring in
  // "120".
  return inRange(key.number, f.number, true);
}

bool DocumentConditions::acceptsHeader(const documents::DocumentHeader& header) const {
  const ReportFilter& f = filter_;
  const documents::DocumentKey& key = header.key;
  if (!acceptsKey(key) || !dateInRange(header.date, f.date)) return false;
  if (!contains(header.remarks, f.remarksContain)) return false;
  // A transfer ("MM") is matched by its counter-warehouse, which is a warehouse code and therefore
  // needs the whole-code comparison instead of the text range.
  const std::string& contractor = key.kind == "MM" ? key.counterWarehouse : header.contractor;
  if (key.kind == "MM") {
    if (!warehouseInRange(contractor, f.contractor)) return false;
  } else if (!inRange(contractor, f.contractor)) {
    return false;
  }
  // The "contains" and "starts with" conditions read the header's contractor field for every kind,
  // transfers included; only the range above switches to the counter-warehouse.
  if (!contains(header.contractor, f.contractorContains)) return false;
  if (!isBlank(f.contractorStarts) && text_rule::compareToBound(header.contractor, f.contractorStarts) != 0)
    return false;
  if (!inRange(header.receiver, f.receiver) || !contains(header.receiver, f.receiverContains)) return false;
  if (!inRange(header.workOrder, f.workOrder, true) || !text_rule::matchesMask(header.workOrder, f.workOrderMask))
    return false;
  if (!inRange(header.invoice, f.invoice, true)) return false;
  // One ticked box has two effects: documents without a work order are dropped whatever their
  // kind, and then the ticked kinds are dropped too. With only BEZWZ set, a PZ passes if it has a
  // work order.
  if ((report_ == "91" || report_ == "92") && (f.withoutWZ || f.withoutPZ || f.withoutPW)) {
    if (isBlank(header.workOrder)) return false;
    if ((f.withoutWZ && key.kind == "WZ") || (f.withoutPZ && key.kind == "PZ") || (f.withoutPW && key.kind == "PW"))
      return false;
  }
  if (report_ == "51" && !externalKind(key.kind)) return false;
  if (report_ == "61" && externalKind(key.kind)) return false;
  return true;
}

// The key is checked again here, so a position can be judged without its header. Conditions on
// header fields such as the date, contractor or invoice are not repeated; a caller that needs them
// must ask acceptsHeader as well.
bool DocumentConditions::acceptsPosition(const documents::DocumentPosition& position) const {
  const ReportFilter& f = filter_;
  if (!acceptsKey(position.key)) return false;
  if (report_ == "81" || report_ == "82") {
    if (isBlank(position.errorLetter)) return false;
  }
  if (!inRange(position.index, f.index) || !contains(position.index, f.indexContains)) return false;
  if (!text_rule::matchesMask(position.index, f.indexMask)) return false;
  if (!dateInRange(position.validUntil, f.validUntil)) return false;
  // Once a unit is entered, a position that has none is refused.
  if (!isBlank(f.entryUnit) && (isBlank(position.entryUnit) || !equalsEntered(position.entryUnit, f.entryUnit)))
    return false;
  if (!equalsEntered(position.postedMonth, f.postedMonth)) return false;
  if (!equalsEntered(position.technicalCode, f.saleKind)) return false;
  return equalsEntered(position.counterAccount, f.counterAccount) &&
         equalsEntered(position.classFourAccount, f.classFourAccount) &&
         equalsEntered(position.operationKind, f.operationKind);
}

// Conditions on the key and date are listed here and the remaining header fields in
// filtersHeaderDetails. The unit is not counted, although acceptsKey checks it.
bool DocumentConditions::filtersHeaders() const {
  const ReportFilter& f = filter_;
  return !f.warehouse.empty() || admission_ || !isBlank(f.counterWarehouse) || !isBlank(f.kind) ||
         !isBlank(f.sign) || !f.number.empty() || !f.date.empty() || report_ == "51" || report_ == "61" ||
         filtersHeaderDetails();
}

bool DocumentConditions::filtersHeaderDetails() const {
  const ReportFilter& f = filter_;
  return !isBlank(f.remarksContain) || !f.contractor.empty() || !isBlank(f.contractorContains) ||
         !isBlank(f.contractorStarts) || !f.receiver.empty() || !isBlank(f.receiverContains) ||
         !f.workOrder.empty() || !text_rule::matchesMask("", f.workOrderMask) || !f.invoice.empty() ||
         ((report_ == "91" || report_ == "92") && (f.withoutWZ || f.withoutPZ || f.withoutPW));
}

bool DocumentConditions::filtersPositions() const {
  const ReportFilter& f = filter_;
  return !f.index.empty() || !isBlank(f.indexContains) || !text_rule::matchesMask("", f.indexMask) ||
         filtersPositionDetails();
}

// Reports 81 and 82 count even with an empty form, because acceptsPosition reads the error letter
// for them.
bool DocumentConditions::filtersPositionDetails() const {
  const ReportFilter& f = filter_;
  return !f.validUntil.empty() || !isBlank(f.entryUnit) || !isBlank(f.postedMonth) || !isBlank(f.saleKind) ||
         !isBlank(f.counterAccount) || !isBlank(f.classFourAccount) || !isBlank(f.operationKind) ||
         report_ == "81" || report_ == "82";
}

}  // namespace gm::reports
