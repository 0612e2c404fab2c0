// Every function of the customers library in the function table, called at
// start-up with the other layers' registrations:
//   the register and its hooks   STDEWIKL, NAGKL, DS_KL, STR_KL, US_KL,
//                                GT_KL, SP_KL, RP_KL, KAS_KL, SZUKKL
//   from documents               RKB_DOP_KL
//   the card's rules             NRKLI, SPRKLNIP, POPRNIP, ISKLROZR,
//                                KRESKINIP, NOTES, STDANEOSOB, SZUKFRNAZWY
//   the card's code fields       SPRKRAJP, PODPKRAJP, SPRKODP, PODPKODP,
//                                WYSWBRA, DEFAULTBRA
//   a field's customer code      DEFAULTKL
//   amounts and accounts         SLOWNIE, DEKLIZLGR, FORM_SLOWNIE, SEEKACCOUNT
//   settlement helpers           SOFTSEEK, HARDSEEK, KONWERTID, INITDRDLIST,
//                                EMPTYDRDLIST, SETRKKURS, WALUTAKASY
//   the account chooser          STARTFK, ENDFK, KSOKONTO
//   the customer list report     WNAGKL, WLINKL, ENAGKL, ELINKL
// SLOWNIE, DEKLIZLGR, SEEKACCOUNT, POPRNIP and KONWERTID touch nothing
// outside their arguments and may be called from expression text (forms,
// default values of upgraded fields).
#pragma once

namespace gm::xbase {
class FunctionTable;
}

namespace gm::customers {

void registerCustomerFunctions(xbase::FunctionTable& table);

}  // namespace gm::customers
