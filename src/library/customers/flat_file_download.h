// The day's flat file of the VAT white list (GETPP, administration menu
// "P Pobranie Pliku Płaskiego"): unless the day's hash lists are there
// ("Plik płaski jest aktualny."), the user is asked before anything is
// erased or fetched; then the flat-file folder is emptied, the
// day's archive downloaded from the ministry's server under a progress
// window, unpacked by 7-Zip and its two hash lists written, each failure
// told in the order of those steps, in the program's own words. The folder is "BL_PP" of the
// installation directory; the server and the unpacking program are the
// session's settings (library/registers/register_settings.h).
//
// Messages go through the context's dialog port, the progress window to
// the current console when there is one. One thread.
#pragma once

#include <string>
#include <string_view>

namespace gm::customers {

// The installation's flat-file folder.
std::string flatFileDirectory();

// Prepares the lists of `day` (YYYYMMDD); true when they are there after.
bool prepareFlatFile(std::string_view day);

}  // namespace gm::customers
