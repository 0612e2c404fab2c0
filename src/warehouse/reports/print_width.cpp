/*
 * Turns a report number and the session's column widths into a print width in characters.
 * fromSession starts from the struct's defaults and offers each one as the second argument of its
 * session read. printWidth then tests the report codes in turn and returns at the first match,
 * computing from those widths alone, so it gives the same answer for the same arguments.
 */
#include "warehouse/reports/print_width.h"

#include <algorithm>
#include <string>

#include "warehouse/reports/report_session.h"

namespace gm::reports {

namespace {

constexpr int kOrderWidth = 14;  // NRZLEC

}  // namespace

ReportWidths ReportWidths::fromSession() {
  ReportWidths w;
  w.unit = sessionNumber("DL_JM", w.unit);
  w.quantity = sessionNumber("DL_I1", w.quantity);
  w.value = sessionNumber("DL_W1", w.value);
  // Must stay below the DL_W1 line: it hands on the value width just read, not its own default, so
  // a DL_W1 of 16 is passed here as 16.
  w.valueRounded = sessionNumber("DL_W1P", w.value);
  w.price = sessionNumber("DL_C1", w.price);
  w.index = sessionNumber("DL_S", w.index);
  w.warehouse = sessionNumber("DL_MG", w.warehouse);
  w.contractor = sessionNumber("DL_O", w.contractor);
  w.invoice = sessionNumber("DL_FAK", w.invoice);
  w.remarks = sessionNumber("DL_U", w.remarks);
  w.account = sessionNumber("DL_KP", w.account);
  w.positionRemarks = sessionNumber("DL_UP", w.positionRemarks);
  w.warehouseNames = sessionFlag("MEMJO");
  return w;
}

int printWidth(std::string_view report, bool printed, const ReportWidths& w, std::string_view deliveryKind) {
  const std::string r(report);
  // An index width under 6 counts as 6 in the rules for 13, 81, 22 and 23; the other rules take
  // w.index as it is.
  const int indexColumn = std::max(6, w.index);
  const int numbers = 2 * w.value + 2 * w.quantity;
  const auto printedOnly = [&](int width) { return printed ? width : kDefaultPrintWidth; };
  // With the default widths this is 6 + 20 + 54 + 4 = 84, or 105 with warehouse names.
  if (r == "11") return w.unit + (w.warehouseNames ? 41 : 20) + numbers + 4;
  if (r == "21") return w.unit + (w.warehouseNames ? 41 : 20) + numbers + 4 + w.value + 1;
  // Remarks wider than 30 do not widen this report; the defaults give 30 + 14 + 15 + 30 + 56 = 145
  // when printed.
  if (r == "12")
    return printedOnly(30 + kOrderWidth + w.contractor + std::min(w.remarks, 30) + 2 * (w.quantity + w.value + 1));
  if (r == "13" || r == "81")
    return printedOnly(std::max(w.unit + indexColumn + 2 * (w.price + w.quantity + w.value) + 55, 132));
  if (r == "22") return printedOnly(std::max(indexColumn + 90, numbers + w.price + 6));
  if (r == "23") return printedOnly(std::max(indexColumn + 90, numbers + w.price + 15));
  if (r == "24" || r == "82")
    return printedOnly(std::max(w.index + w.unit + w.warehouse + 84, numbers + w.price + 51));
  if (r == "31") return w.index + 2 * (w.quantity + w.value + 1) + 4;
  if (r == "32") return 132;
  if (r == "33") return printedOnly(2 * w.valueRounded + 2 * w.quantity + w.contractor + w.price + 41);
  if (r == "51") return w.warehouse + 2 * w.value + 85;
  if (r == "61") return w.warehouse + 2 * w.value + 69;
  if (r == "52" || r == "53" || r == "62" || r == "63") return std::max(w.index + 98, 3 * w.quantity + 2 * w.value + 5);
  if (r == "71") return w.contractor + w.invoice + 4 * w.value + 57;
  if (r == "72") return w.index + 4 * w.value + w.quantity + 83;
  if (r == "73" || r == "75") return std::max(3 * w.value + 34, 70);
  if (r == "74") return w.index + w.warehouse + w.quantity + 2 * w.value + 71;
  if (r == "76") return w.quantity + 2 * w.value + 55;
  if (r == "77") return 4 * w.value + 40;
  // Any kind other than "PW" takes the second layout: 125 with the default widths, against 106 for
  // "PW".
  if (r == "80")
    return deliveryKind == "PW" ? w.index + w.quantity + w.price + w.value + 50
                                : w.warehouse + w.index + 5 * w.quantity + w.price + 28 + w.positionRemarks;
  if (r == "91") return w.index + w.quantity + w.value + 60;
  if (r == "92") return 80;
  if (r == "93") return w.index + 2 * w.quantity + w.unit + 2 * w.value + 46;
  if (r == "A1") return w.warehouse + w.index + w.value + 32;
  if (r == "A2") return std::max(2 * w.account + w.value + 7, 80);
  if (r == "B1" || r == "B2" || r == "C" || r == "D") return 100;
  return kDefaultPrintWidth;
}

}  // namespace gm::reports
