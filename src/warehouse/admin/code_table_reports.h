// The printed lists of the warehouse and operation-kind registers (report
// suffixes "KD" and "OP"): the warehouses with their names and user lists
// under "Jednostki organizacyjne", the operation kinds under "Kody
// rodzajów operacji" by the order the report start asked for; and the end
// hooks of reports in run mode "A" (KONWYDR_A, ENDWYDR_A), which put the
// operation kinds back in their working order.
//
// Called by the report driver while a report of the current work area
// prints; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// WGLOKD, WNAGKD, WLINKD, ENAGKD, ELINKD, WGLOOP, WNAGOP, WLINOP,
// KONWYDR_A and ENDWYDR_A.
void registerCodeTableReportFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
