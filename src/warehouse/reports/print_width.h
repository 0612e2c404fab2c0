// The print width of a document report (WYDLEN) from the display widths of
// the session: one rule per report number; a report whose width is set
// only when printed keeps the default 120 on the screen preview.
//
// Pure; ReportWidths::fromSession reads the DL_* values of the context.
#pragma once

#include <string_view>

namespace gm::reports {

struct ReportWidths {
  int unit = 6;            // DL_JM
  int quantity = 13;       // DL_I1
  int value = 14;          // DL_W1
  int valueRounded = 14;   // DL_W1P
  int price = 14;          // DL_C1
  int index = 15;          // DL_S
  int warehouse = 3;       // DL_MG
  int contractor = 15;     // DL_O
  int invoice = 14;        // DL_FAK
  int remarks = 30;        // DL_U
  int account = 13;        // DL_KP
  int positionRemarks = 0;  // DL_UP
  bool warehouseNames = false;  // MEMJO

  static ReportWidths fromSession();
};

inline constexpr int kDefaultPrintWidth = 120;

// WYDLEN of the report; report 80 is laid out by the kind of its
// deliveries ("PZ" or "PW").
int printWidth(std::string_view report, bool printed, const ReportWidths& w, std::string_view deliveryKind);

}  // namespace gm::reports
