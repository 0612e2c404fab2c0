/*
 * Downloads one day's archive straight into a file and returns the problem text, empty on success.
 */
#include <filesystem>

#include "library/registers/file_sink.h"
#include "library/registers/http_client.h"
#include "library/registers/register_clients.h"

namespace gm::registers {

std::string downloadFlatFile(const RegisterEndpoints& at, const std::string& directory, std::string_view day,
                             const std::function<void(double total, double done)>& progress) {
  FileSink file((std::filesystem::path(directory) / (std::string(day) + ".7z")).string());
  if (!file.problem().empty()) return file.problem();
  HttpRequest request{at.flatFile + "/pliki/" + urlEncoded(day) + ".7z", {}, {}, false};
  // A false result makes the transfer's write callback report zero bytes, which stops libcurl.
  request.sink = [&file](std::string_view piece) { return file.write(piece); };
  request.progress = progress;
  const HttpReply reply = httpTransfer(request);
  // The file's own problem comes first, because libcurl would report only a general write error
  // for it.
  const std::string problem = !file.problem().empty() ? file.problem() : reply.problem;
  file.finish(problem.empty());
  return problem;
}

}  // namespace gm::registers
