// The projects of a customer (PROJEKTY, alias PROJ, STDEWIPR) as a
// per-customer register (customer_sub_register.h): the date, the update and
// completion dates, summary, status, value, mark, who entered and who
// changed the project and "X" when it is active, edited in one row with an
// active box. The register starts on the active projects (order 1); the
// group action switches between them and all projects (order 2), the title
// ending in "AKTYWNE  " or "WSZYSTKIE". A new project gets today in all
// three dates and is active; a project made inactive while only the active
// ones are shown leaves the list, which starts again from the top. F2
// edits the project's text. Needs the console; one thread.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

void registerCustomerProjectFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
