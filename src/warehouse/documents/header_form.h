// GT_DN: the header form of the document register - the key fields on add
// (unit and warehouse as the register's limit leaves them open, the IN
// sign, the number), the date, the transfer's counter-warehouse, the
// contractor, receiver, invoice, order and work-order fields of the kind,
// the remarks and the default operation kind - each checked as it is left.
// A field listed in MSZBLN + kind is shown but not edited.
//
// Before the form: an update of a document with approved parts is refused,
// a printed or invoiced one warned about; a number whose drawing was
// abandoned ends the add at once. After it: PZ, WZ and WD without their
// contractor are not saved, and "Czy poprawnie?" (unless MEMPOTW is "N")
// sends the user back to the form. The form ends as Esc ends it when
// nothing is to be saved. Called by the register engine through GT_DN;
// needs the register's tables and privates (REJESTR); one thread.
#pragma once

#include "warehouse/documents/document_records.h"

namespace gm::documents {

void runHeaderForm(bool adding);

// The warnings before a printed (MEMDRUK) or invoiced issue (MEMNRFA) is
// updated: before the header's update form and a position's.
void warnBeforeChange(const DocumentHeader& header);

}  // namespace gm::documents
