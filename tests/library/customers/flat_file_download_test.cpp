// The day's flat file (GETPP) against a local server handing out a 7-Zip
// archive built here: the download, the unpacking and the hash lists with
// the folder emptied first; the same day not downloaded twice; each step's
// failure told in its order; a server whose certificate is not trusted
// refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "customer_fixture.h"
#include "library/registers/register_clients.h"
#include "platform/xbase/date.h"
#include "platform/xbase/functions.h"
#include "support/command.h"
#include "support/fake_http_server.h"
#include "support/file_contents.h"
#include "support/temp_dir.h"
#include "support/untrusted_https_server.h"

namespace gm::customers {
namespace {

namespace fs = std::filesystem;
using testing::CannedReply;
using testing::FakeHttpServer;
using testing::HttpExchange;

// GETPP gets this day as its argument, and the archive, the requested address and both list files
// are named after it, so nothing here depends on the clock.
constexpr std::string_view kDay = "20261215";
constexpr std::string_view kUnpacker = "/usr/bin/7z";

// The flat file of the day as the ministry publishes it, in a .7z archive.
std::string archiveOf(const std::string& json) {
  // The folder goes away when the function returns, so the archive is handed back as bytes and not
  // as a path.
  const testing::TempDir dir;
  testing::writeFile(dir.file(std::string(kDay) + ".json"), json);
  // Packing from inside the folder keeps the path out of the archive: its one entry is plain
  // 20261215.json.
  const testing::CommandResult packed =
      testing::runCommand("cd " + testing::shellQuoted(dir.path()) + " && " + std::string(kUnpacker) + " a day.7z " +
                          std::string(kDay) + ".json");
  EXPECT_EQ(packed.status, 0) << packed.output;
  return testing::readFile(dir.file("day.7z"));
}

// The line breaks between the hashes matter: the lists are expected as `"aaa", "bbb"` on one line,
// so a reader that copied the text unchanged would fail the test.
const std::string kFlatFile = "{\"naglowek\": {},\n\"skrotyPodatnikowCzynnych\": [\n \"aaa\",\n \"bbb\"\n],\n"
                              "\"skrotyPodatnikowZwolnionych\": [\n \"ccc\"\n],\n\"maski\": []}";

class FlatFileDownloadTest : public test::CustomerTest {
 protected:
  FlatFileDownloadTest() {
    // The trailing slash belongs to the setting; folder() builds the same path from it.
    set.parameter("DIRINST", xbase::Value(install.path() + "/"));
    set.parameter("PROG7Z", xbase::Value(std::string(kUnpacker)));
  }
  FakeHttpServer& serve(CannedReply reply) {
    // A second call ends the previous server and starts another, so a reference returned earlier
    // must not be used after it. The handler holds its own copy of the reply and gives it to every
    // request.
    server_.emplace([reply](const HttpExchange&) { return reply; });
    set.parameter("WSURLPP", xbase::Value(server_->url()));
    return *server_;
  }
  // GETPP for the day, answering TAK to its question, with the messages it
  // told after the question.
  std::vector<std::string> download() {
    const std::size_t before = messages().size();
    // The keys have to be waiting before the call, because GETPP puts its question while it runs
    // and returns only afterwards.
    keys({console::key::Enter, console::key::Enter, console::key::Enter});
    xbase::functions().call("GETPP", xbase::ValueList{xbase::Value(xbase::fromDtos(std::string(kDay)))});
    // One copy is taken so that both iterators below belong to the same vector.
    const std::vector<std::string> all = messages();
    std::vector<std::string> told(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    // The question is dropped only if it comes first. If GETPP stops before asking, its messages
    // are all kept.
    if (!told.empty() && told.front().starts_with("Funkcja pobierze plik płaski")) told.erase(told.begin());
    return told;
  }
  std::string folder() const { return install.path() + "/BL_PP/"; }

  testing::TempDir install;

 private:
  std::optional<FakeHttpServer> server_;
};

// A successful download tells nothing after the question, hence the empty list. The second call
// meets the same server, so a request count still at 1 shows that the day's lists were recognised
// before any transfer.
TEST_F(FlatFileDownloadTest, ArchiveIsDownloadedUnpackedAndItsListsWrittenOncePerDay) {
  FakeHttpServer& server = serve({200, archiveOf(kFlatFile)});
  fs::create_directories(folder());
  // A list of the day before stands in the folder, to show that old days are cleared away.
  testing::writeFile(folder() + "20261214.spc", "old");
  EXPECT_TRUE(download().empty());
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].method, "GET");
  EXPECT_EQ(server.requests()[0].target, "/pliki/20261215.7z");
  EXPECT_FALSE(fs::exists(folder() + "20261214.spc")) << "the folder is emptied first";
  EXPECT_EQ(testing::readFile(folder() + "20261215.spc"), "\"aaa\", \"bbb\"");
  EXPECT_EQ(testing::readFile(folder() + "20261215.spz"), "\"ccc\"");

  EXPECT_EQ(download(), std::vector<std::string>{"Plik płaski jest aktualny."});
  EXPECT_EQ(server.requests().size(), 1u) << "not downloaded twice on the same day";
}

// Each case lets the steps before its failure succeed. The missing unpacker comes with a good
// archive; the 404 has a working unpacker; the text that is no archive arrives with status 200 and
// fails only in unpacking; the last one unpacks but lacks the list of exempt taxpayers. Failures
// up to the transfer add the general download message, later ones tell just their own.
TEST_F(FlatFileDownloadTest, EachFailureIsToldInTheOrderOfTheSteps) {
  const std::string pulled = "Błąd podczas pobierania pliku płaskiego.";
  const std::string notFetched = "Nie udało się pobrać pliku z serwera (brak połączenia lub błąd przesyłania).";
  const struct {
    CannedReply reply;
    std::string unpacker;
    std::vector<std::string> told;
  } cases[] = {
      {{200, archiveOf(kFlatFile)}, "/nonexistent/7z", {"Brak programu /nonexistent/7z", pulled}},
      {{404, "<html>Not found</html>"}, std::string(kUnpacker), {notFetched, pulled}},
      {{200, "not an archive"}, std::string(kUnpacker), {"Błąd podczas rozpakowania pliku płaskiego."}},
      {{200, archiveOf("{\"skrotyPodatnikowCzynnych\": []}")}, std::string(kUnpacker),
       {"Błąd podczas odczytui skrótów podatników."}},
  };
  // The cases share one installation folder, so what a failed case leaves behind must not make the
  // next one count as up to date.
  for (const auto& c : cases) {
    serve(c.reply);
    set.parameter("PROG7Z", xbase::Value(c.unpacker));
    EXPECT_EQ(download(), c.told) << c.told.front();
    EXPECT_FALSE(fs::exists(folder() + "20261215.spc"));
  }
}

TEST_F(FlatFileDownloadTest, ServerWithAnUntrustedCertificateIsRefused) {
  const testing::UntrustedHttpsServer server;
  set.parameter("WSURLPP", xbase::Value(server.url()));
  const std::vector<std::string> told = download();
  // The size is asserted first because the lines below index the vector.
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "Nie udało się pobrać pliku z serwera (brak połączenia lub błąd przesyłania).");
  EXPECT_EQ(told[1], "Błąd podczas pobierania pliku płaskiego.");
  EXPECT_EQ(server.requests(), 0) << "nothing is asked of a server that was not trusted";
  EXPECT_FALSE(fs::exists(folder() + "20261215.spc"));
  // Not even an empty archive may remain from the refused connection.
  EXPECT_FALSE(fs::exists(folder() + "20261215.7z"));
}

TEST_F(FlatFileDownloadTest, FolderThatCannotBeMadeIsTold) {
  serve({200, archiveOf(kFlatFile)});
  // A plain file under the folder's name makes creating the folder fail, while the server would
  // deliver a good archive; the folder is thus the only cause of the messages.
  testing::writeFile(install.file("BL_PP"), "a file in the folder's place");
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(download(), (std::vector<std::string>{"Brak dostępu do folderu " + install.path() + "/BL_PP",
                                                  "Błąd podczas pobierania pliku płaskiego."}));
}

}  // namespace
}  // namespace gm::customers
