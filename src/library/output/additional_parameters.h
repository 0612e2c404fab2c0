// The workstation's additional parameters, kept in "DODPAR.MEM" in the
// current folder as the variables DOD*: the beeps and pause after an error,
// the waits for a table or a record, the printer warnings, the customer
// checks made when a customer is added, the mouse buttons and the export
// settings. The session works with its own public variables (PRNBELL,
// PRNPRZER, PRNTF, PRNTR, FLAGMTEWID, FLAGPRNSNCHR, FLAGPRNDFLT, PRNNIP,
// VATKL, VIESKL, GUSKL, GUSQ, the e-shop's IDOLOG and IDOPSW - the password
// scrambled with the installation's mail key, mail_settings.h); the file variables are copied from them when
// the file is saved. The export settings (DODEXCOPEN ... DODASKFRM) are the
// session's variables under their file names. The mouse codes (DODMOUSEBTN,
// DODMOUSEBTNREV, DODMOUSEDBL, DODMOUSEDBLREV) follow the active button
// stored in the file: with the right one (1004) the codes swap and so do the
// console's buttons. The waits PRNTF and PRNTR are taken from the file only
// from 0 to 99 seconds.
//
// The current context's variables; the dialogs need the current console.
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::output {

inline constexpr const char* kAdditionalParametersFile = "DODPAR.MEM";

// CZYT_DOD_PAR: the defaults, then the file's values when it exists. The
// beeps, pause and waits keep the session's values when the file has none.
void loadAdditionalParameters();
// SAVEDODPAR: false when the file could not be written.
bool saveAdditionalParameters();
// SETUPN: "Podaj parametry dodatkowe"; OK sets the session values and saves
// the file, Esc changes nothing.
void editAdditionalParameters();
// ARVOPARSEXC: "Parametry wydruków do Excela, XML i CSV"; OK trims the texts
// and saves the file.
void editExportSettings();

// CZYT_DOD_PAR, SAVEDODPAR, SETUPN, ARVOPARSEXC and the immediate width
// codes NORMAL, ELITE, KONDENS.
void registerAdditionalParameterFunctions(xbase::FunctionTable& table);

}  // namespace gm::output
