// ZAMMC: the month close. Rolls the month sums of every product card and,
// when stock cards are kept, every stock card into the next month (month
// 12 is followed by month 13 of the same year), saves the new warehouse
// month, archives or deletes the approved turnover older than the kept
// months, purges expired reservations (KMROLDDEL, when the module has it)
// and clears every warehouse's block.
//
// Crash safety: the close journal (close_journal.h). The card tables are
// copied before the roll and the new month is saved right after it; a
// close stopped during the roll is undone from the copies by the next run,
// which then closes the month from the start; one stopped after it
// finishes the repeatable steps and ends with the final message. The cards
// are rolled under their tables' file locks with the tables opened
// exclusively.
//
// Asks and tells through the dialog port, shows its progress on the
// current console when there is one. Acts on the current context; one
// thread.
#pragma once

namespace gm::periods {

// ZAMMC.
void closeMonth();

}  // namespace gm::periods
