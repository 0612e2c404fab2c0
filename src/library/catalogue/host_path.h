// The one place where Windows-form paths written in data and in the
// catalogue ("\QD\INSTAL\", ".\", "C:\DANE\FIRMA1\") become Linux paths.
//
// A drive letter is dropped (the data live on one file system); a path from
// the root is placed under the session's path root (CatalogueState), which
// is "/" unless the session sets another; "\" becomes "/". A path that is
// already in Linux form (begins with "/") stays where it is, its "\" - a
// part joined on in the data's form - made "/" too. Reads the
// current context's catalogue state. Each component that does not exist as
// spelt is matched without regard to case against its directory's entries
// (native::resolveCaseInsensitive: names in data are upper case; the disk
// may not be).
#pragma once

#include <string>
#include <string_view>

namespace gm::catalogue {

std::string hostPath(std::string_view windowsPath);

// The directory part joined with a file name: hostPath(directory + file).
std::string hostFile(std::string_view directory, std::string_view file);

}  // namespace gm::catalogue
