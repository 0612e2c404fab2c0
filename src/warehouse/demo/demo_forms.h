// What the demo installation prints on: a form for every print the menus
// offer - in the warehouse forms folder (directory class ZR_FMG) the form
// of each document kind ("PZform" ... "W1form" for WZ, also read for the
// width of its attachment), the production sheet "PTform", the product
// labels "sww14" and the document labels "Dok" + kind + "14"; in the
// customer forms folder (ZR_FFA) the address label "adres1" and the
// personal-data consent "ZGODA"; in the installation directory the NIP
// check "wenip" - and the help table with the texts of the main menu's
// entries.
//
// The forms are written as the form engine reads them (form_files.h): the
// definition "{N.mem" and the lines table "{N.DBF". Acts on the current
// context (its catalogue, the data set current); one thread.
#pragma once

#include <string>

namespace gm::warehouse {

// False when a file could not be written.
bool writeDemoForms(const std::string& formsFolder, const std::string& customerFormsFolder,
                    const std::string& installDirectory);

// The help table ARVOHELP.DBF of the installation; false when it could
// not be written.
bool writeDemoHelp();

}  // namespace gm::warehouse
