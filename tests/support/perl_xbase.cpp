/*
 * Runs perl as a child process through the shell, with each path and argument quoted.
 */
#include "support/perl_xbase.h"


#include "support/command.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"

namespace gm::testing {

// The script "1" does nothing, so status 0 means that both modules were loaded.
bool perlXBaseAvailable() { return runCommand("perl -MXBase -MXBase::Index -e 1").status == 0; }

std::string runPerl(const std::string& script, const std::vector<std::string>& arguments) {
  // Must outlive the command, which reads the script from this directory.
  TempDir scratch;
  const std::string file = scratch.file("reader.pl");
  writeFile(file, script);
  std::string command = "perl " + shellQuoted(file);
  for (const std::string& argument : arguments) command += " " + shellQuoted(argument);
  return runCommand(command).output;
}

}  // namespace gm::testing
