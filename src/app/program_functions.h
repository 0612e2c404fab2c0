// The one entry point that fills the process's function table: every
// layer's register function in the order of the layers, then the table is
// frozen (platform/xbase/functions.h). The program's start-up calls it
// before anything runs, and so does every test that needs the program's
// functions; a second call does nothing.
//
// A new layer adds one line to the list in program_functions.cpp; a new
// function adds one line to its file's register routine, never here.
#pragma once

namespace gm::app {

void registerProgramFunctions();

}  // namespace gm::app
