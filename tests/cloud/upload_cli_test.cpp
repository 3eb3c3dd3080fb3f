// pelmorant upload as a user runs it: the settings file named with
// --settings, the test server on 127.0.0.1 as the service.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "http_test_server.h"
#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::HttpTestServer;
using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

// Typed on standard input in the first test; its exact text is looked for in the stored settings
// and in the request body.
const std::string kKey = "Key-0f9e8d";

class UploadCommand : public ::testing::Test {
 protected:
  // HOME, XDG_CONFIG_HOME and TMPDIR point into temporary folders. tmp_ stays apart from dir_ so a
  // test can check the run left it empty.
  void SetUp() override {
    // The user's own settings and temporary files are never touched.
    env_.Set("HOME", (dir_ / "home").string());
    env_.Set("XDG_CONFIG_HOME", (dir_ / "config").string());
    env_.Set("TMPDIR", tmp_.path().string());
    WriteBytes(raw_, "AB\r\nC\r\n");
  }
  // Runs pelmorant with `args` and `input` on standard input; fills out_ and
  // err_ and returns the exit code.
  int Run(const std::string& args, const std::string& input = "") {
    // Always written, so standard input is redirected; empty input is read as end of file at once.
    WriteBytes(dir_ / "in", input);
    // Paths are single-quoted for the shell.
    const std::string command = std::string("'") + PELMORANT_EXE + "' " + args + " <'" +
                                (dir_ / "in").string() + "' >'" + (dir_ / "out").string() +
                                "' 2>'" + (dir_ / "err").string() + "'";
    const int status = std::system(command.c_str());
    out_ = ReadBytes(dir_ / "out");
    err_ = ReadBytes(dir_ / "err");
    // A run ended by a signal gives -1, which no exit status can equal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Quoted(const fs::path& p) const { return "'" + p.string() + "'"; }

  TempFolder dir_, tmp_;
  ScopedEnv env_;
  fs::path raw_ = dir_ / "job.raw";
  fs::path settings_ = dir_ / "s.ini";
  std::string out_, err_;
};

TEST_F(UploadCommand, StoresTheAddressAndTheKeyThenSends) {
  // Two answers allow two connections; the storing run sends nothing, so both are left for the
  // sending run's two requests.
  HttpTestServer server({"token=t", "ok"});
  ASSERT_EQ(Run("upload --settings " + Quoted(settings_) + " --set-address " + server.Address() +
                    " --set-key",
                kKey + "\n"),
            0)
      << err_;
  // The settings file holds the key, and only its owner may read or write it.
  EXPECT_EQ(fs::status(settings_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_NE(ReadBytes(settings_).find("\r\nAccountKey=" + kKey + "\r\n"), std::string::npos);
  EXPECT_TRUE(server.Requests().empty());

  EXPECT_EQ(Run("upload --settings " + Quoted(settings_) + " " + Quoted(raw_)), 0) << err_;
  EXPECT_EQ(out_, "Wysłano do Tarvik Cloud.\n");
  EXPECT_EQ(err_, "");
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].body, "app=pelmorant1&key=" + kKey);
  // The run leaves no temporary files behind.
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST_F(UploadCommand, FailuresExitWithTheirMessage) {
  // The second answer "ok\n" is not the "ok" of the success case, and the run exits 1 with its
  // failure message.
  HttpTestServer server({"token=t", "ok\n"});
  WriteBytes(settings_, "[Cloud]\r\nAddress=" + server.Address() + "\r\nAccountKey=" + kKey + "\r\n");
  EXPECT_EQ(Run("upload --settings " + Quoted(settings_) + " " + Quoted(raw_)), 1);
  EXPECT_EQ(err_, "pelmorant: Nie wysłano do Tarvik Cloud.\n");
  EXPECT_EQ(out_, "");

  // Settings with no [Cloud] section: the message must name the section, the missing key and the
  // file's path.
  WriteBytes(settings_, "[setup]\r\nInitialDir=/data\r\n");
  EXPECT_EQ(Run("upload --settings " + Quoted(settings_) + " " + Quoted(raw_)), 1);
  for (const std::string& part : {std::string("[Cloud]"), std::string("Address="), settings_.string()})
    EXPECT_NE(err_.find(part), std::string::npos) << err_;

  EXPECT_EQ(Run("upload --settings " + Quoted(dir_ / "none.ini") + " " + Quoted(raw_)), 1);
  EXPECT_NE(err_.find("no such settings file"), std::string::npos) << err_;
  // A missing file argument exits 2, unlike the other failures, which exit 1.
  EXPECT_EQ(Run("upload --settings " + Quoted(settings_)), 2);
  EXPECT_EQ(Run("upload --settings " + Quoted(settings_) + " --set-address ftp://host"), 1);
  EXPECT_EQ(ReadBytes(settings_), "[setup]\r\nInitialDir=/data\r\n") << "a bad address is not stored";
  // The runs after the first never reached the service.
  EXPECT_EQ(server.Requests().size(), 2u);
}

}  // namespace
}  // namespace pelmorant
