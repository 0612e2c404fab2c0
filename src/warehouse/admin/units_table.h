// The table of units of measure: "KCtjm.ini" in the directory of class
// "05_BA1", section JEDNOSTKI_MIARY, "RAZEM" the count (right-aligned in
// four) and "JM" + the number (right-aligned in four) each unit, padded to
// the unit picture's length; read once and kept for the session
// (TABELAJM), edited by KODYJM and used by the unit fields: JAKIEJM (the
// units of a product), PODJM / OKNOJM (a choice of them) and PRZELJM (a
// unit's factor).
//
// The editor saves the whole list through the INI file object, which
// writes a temporary file and renames it under the directory lock, so a
// crash never leaves half a file; an editor whose reading failed saves
// nothing (it would save an empty list over the file). Needs the console
// for the editor and the choice; one thread.
#pragma once

#include <string>
#include <vector>

namespace gm::xbase {
class FunctionTable;
}

namespace gm::admin {

// The kept table; `reload` reads the file again.
const std::vector<std::string>& unitsTable(bool reload = false);

// The list written to the file (sorted, with RAZEM); false when it was not.
bool saveUnitsTable(const std::vector<std::string>& units);

// PRZELJM: the factor of the unit for the product of the index (1 unless
// the product has that second or third unit and units are in use).
double unitFactor(const std::string& index, const std::string& unit);

// KODYJM: the units editor.
void editUnitsTable();

// TABELAJM, KODYJM, JAKIEJM, PODJM, OKNOJM, PRZELJM.
void registerUnitFunctions(xbase::FunctionTable& table);

}  // namespace gm::admin
