// The filter of a document report: the values the user typed in the filter
// form, kept typed, and the conditions they give on document headers and
// positions.
//
// Typed values are compared as values, never put into expression text, so
// a quote, a Polish letter or ".or." in a field is an ordinary character.
// Comparisons follow the session's text rules (PL852 collation, a shorter
// bound compared over its own length), with three deliberate choices that
// make every report family select the same documents:
//   - equal "od" and "do" bounds of a number (document, invoice, order)
//     mean exactly that number (document 12 does not select 120); equal
//     bounds of a name or an index keep selecting what begins with them;
//   - contractor bounds are compared trimmed in every report, and for a
//     transfer the counter-warehouse is compared with both bounds;
//   - the warehouse range and the user's access list are header conditions,
//     so a report that reads only headers is restricted like the others.
//
// Called by the report selection and the computations; pure apart from
// fromSession(), which reads the F_* values of the current context.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/xbase/date.h"
#include "warehouse/documents/document_records.h"

namespace gm::reports {

struct TextRange {
  std::string from, to;  // as typed; blanks: no bound
  bool empty() const;
};

struct DateRange {
  xbase::Date from, to;
  bool empty() const { return from.empty() && to.empty(); }
};

struct ReportFilter {
  std::string unit = "M";         // F_WYR: "M" warehouse, "S" shop
  TextRange warehouse;            // F_MAG_O, F_MAG_D
  std::string counterWarehouse;   // F_MAG_P
  TextRange index;                // F_SWW_O, F_SWW_D
  std::string indexContains;      // F_SWWX
  std::string indexMask;          // MSWW: "?" stands for any character
  std::string kind;               // F_RODZD as an internal code
  std::string sign;               // F_PRZ
  std::string operationKind;      // F_ROP
  TextRange number;               // F_NRD_O, F_NRD_D
  DateRange date;                 // F_DAT_O, F_DAT_D
  DateRange validUntil;           // F_DATW_O, F_DATW_D
  std::string counterAccount;     // F_KPRZ
  std::string classFourAccount;   // F_K4
  std::string remarksContain;     // F_UW
  TextRange contractor;           // F_KH, F_KH1
  std::string contractorContains; // F_KHZ
  std::string contractorStarts;   // F_KHP
  TextRange receiver;             // F_ODBOD, F_ODBDO
  std::string receiverContains;   // F_ODBZA
  std::string postedMonth;        // F_RRMM (approved set)
  TextRange invoice;              // F_NRFAKOD, F_NRFAKDO
  std::string entryUnit;          // F_JEDN
  TextRange workOrder;            // CNRZLOD, CNRZLDO
  std::string workOrderMask;      // CNRZLMAS
  std::string saleKind;           // RODZAJZS
  bool withoutWZ = false, withoutPZ = false, withoutPW = false;  // BEZWZ, BEZPZ, BEZPW

  // The values of the current context (missing ones keep their default).
  static ReportFilter fromSession();
};

// Whether the warehouse number may be shown to the user; empty: no access
// list applies.
using WarehouseAdmission = std::function<bool(std::string_view warehouse)>;

class DocumentConditions {
 public:
  // `report` is the report number ("11" .. "D"); it switches the few
  // conditions that belong to one report (81's error letter, 91 and 92's
  // "Bez" boxes, 51 and 61's external or internal kinds).
  DocumentConditions(ReportFilter filter, std::string report, WarehouseAdmission admission = {});

  bool acceptsHeader(const documents::DocumentHeader& header) const;
  bool acceptsPosition(const documents::DocumentPosition& position) const;
  // Whether any header or position condition is set.
  bool filtersHeaders() const;
  bool filtersPositions() const;
  // Whether a condition reads more of a header than its key and date, or
  // more of a position than its key and index.
  bool filtersHeaderDetails() const;
  bool filtersPositionDetails() const;
  const ReportFilter& filter() const { return filter_; }

 private:
  bool acceptsKey(const documents::DocumentKey& key) const;

  ReportFilter filter_;
  std::string report_;
  WarehouseAdmission admission_;
};

// Text rules shared with the other report code.
namespace text_rule {
// The text without trailing blanks.
std::string trimmed(std::string_view text);
// Value against bound as the session compares texts: over the trimmed
// bound's length, by the PL852 collation.
int compareToBound(std::string_view value, std::string_view bound);
// A range of texts. Equal bounds: with `exact` the trimmed value must be
// the bound, else the value must begin with it.
bool inRange(std::string_view value, const TextRange& range, bool exact = false);
// `needle` (trimmed) occurs in `haystack`; an empty needle passes.
bool contains(std::string_view haystack, std::string_view needle);
// The mask's "?" match any character; other characters must be equal.
// Blanks at the end of the mask and a mask of only "?" pass everything.
bool matchesMask(std::string_view value, std::string_view mask);
// The warehouse code within the range, codes compared whole ("1" is "  1").
bool warehouseInRange(std::string_view value, const TextRange& range);
}  // namespace text_rule

}  // namespace gm::reports
