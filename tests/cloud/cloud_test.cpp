// The cloud upload against a real HTTP server on 127.0.0.1 (see
// http_test_server.h); nothing here reaches beyond the loopback address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "cloud/cloud_settings.h"
#include "cloud/cloud_upload.h"
#include "cloud/form_encoding.h"
#include "http_test_server.h"
#include "scoped_env.h"

namespace pelmorant {
namespace {

namespace fs = std::filesystem;
using test::ClosedPort;
using test::HttpReply;
using test::HttpRequest;
using test::HttpTestServer;
using test::ReadBytes;
using test::ScopedEnv;
using test::TempFolder;
using test::WriteBytes;

}  // namespace

// Outcomes print as their number in failure messages (see CloudOutcome).
void PrintTo(CloudOutcome outcome, std::ostream* os) {
  *os << "CloudOutcome " << static_cast<int>(outcome);
}

namespace {

// Read and write for the owner only, the mode a file holding the account key must keep.
constexpr fs::perms kOwnerOnly = fs::perms::owner_read | fs::perms::owner_write;

// Masks with perms::all so only the nine permission bits are compared, without set-id or sticky
// bits.
fs::perms ModeOf(const fs::path& file) { return fs::status(file).permissions() & fs::perms::all; }

// Builds all 256 byte values and expects each byte outside the literal set as %XX with upper-case
// hex digits.
TEST(FormEncoding, EncodesEveryByteOutsideTheLiteralSet) {
  const std::string literal =
      "!$'()*,-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  std::string all, expected;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    all += c;
    // Byte zero is written out as %00, like every byte outside the literal set.
    if (b != 0 && literal.find(c) != std::string::npos) {
      expected += c;
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", b);
      expected += hex;
    }
  }
  EXPECT_EQ(PercentEncodeForm(all), expected);
  // Pairs are joined with & and = in the given order. An empty value stays as key=, and space, &
  // and = inside a name or value are encoded, so they cannot split a pair.
  EXPECT_EQ(EncodeForm({{"app", "pelmorant1"}, {"key", ""}, {"a b", "x&y=z"}}),
            "app=pelmorant1&key=&a%20b=x%26y%3Dz");
}

// The usual padding cases, plus two high bytes whose encoding uses both + and /.
TEST(FormEncoding, Base64OfTheRfcVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "+/8="},
  };
  for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Base64Encode(bytes), encoded) << bytes;
}

// Each line is encoded with a CR LF ending and the pieces are joined. For AB\r\nC\r\n, AB\r\n
// gives QUINCg== and C\r\n gives Qw0K, so padding sits mid-string.
TEST(FormEncoding, FileContentIsTheConcatenatedBase64OfEachLineWithCrLf) {
  const std::pair<std::string, std::string> cases[] = {
      {"AB\r\nC\r\n", "QUINCg==Qw0K"},  // padding stands inside the result
      {"AB\nC", "QUINCg==Qw0K"},        // any line break, a last line without one
      {"AB\rC\r", "QUINCg==Qw0K"},
      {"", ""},
      {"\r\n", "DQo="},
      {"\xB3\xF3" "d\n", "s/NkDQo="},   // Windows-1250 bytes go as they are
  };
  for (const auto& [bytes, encoded] : cases) EXPECT_EQ(EncodeFileContent(bytes), encoded) << bytes;
}

// Each case gives the configured text, the base used for requests, the form shown in messages, and
// whether the host counts as loopback.
TEST(CloudAddressTest, HttpsUnlessTheAddressSaysHttp) {
  struct Case {
    std::string configured, base, shown;
    bool loopback;
  };
  // Rows cover trimming, a lower-cased scheme, a dropped trailing slash, https added when no
  // scheme is given, and query and fragment removed. They also cover user info kept in base but
  // hidden from shown, and a host merely beginning with 127 that is not loopback.
  const Case cases[] = {
      {"cloud.example.com", "https://cloud.example.com", "https://cloud.example.com", false},
      {" HTTP://127.0.0.1:8080/ ", "http://127.0.0.1:8080", "http://127.0.0.1:8080", true},
      {"localhost:9000/api/", "https://localhost:9000/api", "https://localhost:9000/api", true},
      {"http://[::1]:81", "http://[::1]:81", "http://[::1]:81", true},
      {"https://u:pw@host.example/api?x=1#f", "https://u:pw@host.example/api",
       "https://host.example/api", false},
      {"https://127.example.com", "https://127.example.com", "https://127.example.com", false},
  };
  for (const auto& c : cases) {
    const CloudAddress address = ParseCloudAddress(c.configured);
    EXPECT_EQ(address.base, c.base) << c.configured;
    EXPECT_EQ(address.shown, c.shown) << c.configured;
    EXPECT_EQ(address.loopback, c.loopback) << c.configured;
  }
  const std::pair<std::string, CloudOutcome> bad[] = {
      {"", CloudOutcome::kNoAddress},
      {"  ", CloudOutcome::kNoAddress},
      {"ftp://host.example", CloudOutcome::kBadAddress},
      {"file:///etc/passwd", CloudOutcome::kBadAddress},
      {"https://", CloudOutcome::kBadAddress},
  };
  // Each bad address must throw a CloudError carrying its outcome; returning normally counts as a
  // failure.
  for (const auto& [configured, outcome] : bad) {
    try {
      ParseCloudAddress(configured);
      ADD_FAILURE() << configured << " was taken";
    } catch (const CloudError& e) {
      EXPECT_EQ(e.outcome(), outcome) << configured;
    }
  }
}

// The settings file: the key makes it owner-only, and it stays so.
TEST(CloudSettingsFile, AKeyMakesTheFileReadableByItsOwnerOnly) {
  TempFolder dir;
  const fs::path file = dir / "pelmorant.ini";
  WriteBytes(file, "[setup]\r\nInitialDir=/data\r\n");
  // The file starts group- and world-readable, so each store call shows whether it narrows the
  // mode.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::others_read);
  StoreCloudAddress(file, "https://cloud.example.com");
  // Storing only an address leaves the wider mode in place.
  EXPECT_NE(ModeOf(file), kOwnerOnly) << "an address is no secret";

  StoreCloudAccountKey(file, "s3cret");
  EXPECT_EQ(ModeOf(file), kOwnerOnly);
  StoreCloudAddress(file, "https://other.example.com");
  // Storing an address after the key keeps the file owner-only.
  EXPECT_EQ(ModeOf(file), kOwnerOnly);
  const CloudSettings settings = LoadCloudSettings(file);
  EXPECT_EQ(settings.address, "https://other.example.com");
  EXPECT_EQ(settings.accountKey, "s3cret");
  EXPECT_EQ(settings.settingsFile, file);
  // The [setup] section stays byte for byte. [Cloud] is appended after a blank line, with CR LF
  // endings.
  EXPECT_EQ(ReadBytes(file),
            "[setup]\r\nInitialDir=/data\r\n\r\n[Cloud]\r\nAddress=https://other.example.com\r\n"
            "AccountKey=s3cret\r\n");

  // A key written into the file by hand: the file is narrowed when read.
  const fs::path byHand = dir / "by_hand.ini";
  WriteBytes(byHand, "[Cloud]\r\nAccountKey=s3cret\r\n");
  fs::permissions(byHand, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Merely reading a file that holds a key narrows its mode.
  EXPECT_EQ(LoadCloudSettings(byHand).accountKey, "s3cret");
  EXPECT_EQ(ModeOf(byHand), kOwnerOnly);

  // A missing file gives empty settings and is not created by reading it.
  EXPECT_EQ(LoadCloudSettings(dir / "missing.ini").address, "");
  EXPECT_FALSE(fs::exists(dir / "missing.ini"));
}

// A key with bytes of every kind the form encodes.
const std::string kKey = "k&y =\xC5\x82/+";
// The form encoding of kKey. No message may contain the key in either form.
const std::string kEncodedKey = "k%26y%20%3D%C5%82%2F%2B";
// Two CR LF lines, whose file content encodes to QUINCg==Qw0K as traced in the FileContent test.
const std::string kFileBytes = "AB\r\nC\r\n";

// Fixture with one folder for the raw file and another set as TMPDIR. The upload's temporary copy
// then lands where each test can check that it was removed.
class CloudExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    // TMPDIR points at tmp_, the folder TempFolderIsEmpty inspects.
    env_.Set("TMPDIR", tmp_.path().string());
    WriteBytes(raw_, kFileBytes);
  }
  // The key defaults to kKey, so every token request body carries each kind of encoded byte.
  static CloudSettings Settings(const std::string& address, const std::string& key = kKey) {
    CloudSettings settings;
    settings.address = address;
    settings.accountKey = key;
    return settings;
  }
  bool TempFolderIsEmpty() const { return fs::is_empty(tmp_.path()); }
  // A failure message must reveal the account key neither raw nor encoded.
  static void ExpectNoKey(const std::string& message) {
    EXPECT_EQ(message.find(kKey), std::string::npos) << message;
    EXPECT_EQ(message.find(kEncodedKey), std::string::npos) << message;
  }

  TempFolder dir_, tmp_;
  ScopedEnv env_;
  // Members are built in declaration order, and dir_ is declared before raw_, so dir_ exists when
  // raw_ is formed from it.
  fs::path raw_ = dir_ / "job.raw";
};

TEST_F(CloudExchange, SendsTheTokenRequestAndTheUploadByteForByte) {
  bool copySeen = false;
  HttpTestServer server([&](const HttpRequest& request) {
    // The token contains a slash, so the upload body shows whether the token is encoded again.
    if (request.target.ends_with("/info.php")) return HttpReply{200, "token=T-1/x|expires=60"};
    // While the upload runs, the copy lies alone in a folder of its own that
    // only the user may enter.
    std::vector<fs::path> entries(fs::directory_iterator(tmp_.path()), {});
    copySeen = entries.size() == 1 && fs::is_directory(entries[0]) &&
               ModeOf(entries[0]) == fs::perms::owner_all &&
               ReadBytes(entries[0] / kCloudCopyName) == kFileBytes;
    return HttpReply{200, "ok"};
  });
  // The address has a path and a trailing slash. Requests go to /base/cloud/..., so the slash is
  // dropped before cloud/ is added.
  const CloudResult result = SendRawToCloud(Settings(server.Address() + "/base/"), raw_);
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(result.message, "Wysłano do Tarvik Cloud.");

  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.Header("Content-Type"), "application/x-www-form-urlencoded");
  }
  EXPECT_EQ(requests[0].target, "/base/cloud/info.php");
  EXPECT_EQ(requests[0].body, "app=pelmorant1&key=" + kEncodedKey);
  EXPECT_EQ(requests[1].target, "/base/cloud/upload.php");
  // T-1/x becomes T-1%2Fx, each _ of the name becomes %5F since _ is outside the literal set, and
  // each = of the content becomes %3D.
  EXPECT_EQ(requests[1].body,
            "token=T-1%2Fx&filename=!!!%5Fshared%5Freport%5Fraw&filecontent=QUINCg%3D%3DQw0K");
  EXPECT_TRUE(copySeen);
  EXPECT_TRUE(TempFolderIsEmpty()) << "the copy's folder is removed";
}

// The test relies on the server giving the answers in list order, one per request, so each
// GetCloudToken call reads the next case.
TEST_F(CloudExchange, TheTokenIsTheValueOfTheTokenEntry) {
  const std::pair<std::string, std::string> cases[] = {
      {"token=abc", "abc"},
      {"token=abc|user=7", "abc"},
      {"user=7|token=abc", "abc"},
      {"user=7", ""},
      {"mytoken=abc|x=1", ""},
      {"token=", ""},
      {"info=(token=x)", ""},  // an entry inside a group does not count
      {"", ""},
  };
  std::vector<std::string> answers;
  for (const auto& c : cases) answers.push_back(c.first);
  HttpTestServer server(answers);
  for (const auto& [answer, token] : cases)
    EXPECT_EQ(GetCloudToken(Settings(server.Address())), token) << answer;
}

TEST_F(CloudExchange, WithoutATokenTheAccountDoesNotExistAndNothingIsUploaded) {
  // Runs once with a real key and once with an empty key, each against a server whose answer has
  // no token entry.
  for (const std::string& key : {std::string("abc"), std::string()}) {
    HttpTestServer server({"user=7", "ok"});
    const CloudResult result = SendRawToCloud(Settings(server.Address(), key), raw_);
    EXPECT_EQ(result.outcome, CloudOutcome::kNoAccount);
    EXPECT_TRUE(result.message.starts_with("Konto usługi Cloud nie istnieje.")) << result.message;
    // An empty key is sent as it is; the message then says where to set it.
    EXPECT_EQ(result.message.find("AccountKey") != std::string::npos, key.empty())
        << result.message;
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Neither abc nor the empty key has anything to encode, so the body shows the key as given.
    EXPECT_EQ(requests[0].body, "app=pelmorant1&key=" + key);
  }
  // With no token the raw file is never copied.
  EXPECT_TRUE(TempFolderIsEmpty());
}

// Each case adds a token answer and then an upload answer, two replies per SendRawToCloud call.
TEST_F(CloudExchange, OnlyExactlyOkIsSuccess) {
  const std::pair<std::string, CloudOutcome> cases[] = {
      {"ok", CloudOutcome::kSent},        {"ok\n", CloudOutcome::kNotSent},
      {"OK", CloudOutcome::kNotSent},     {" ok", CloudOutcome::kNotSent},
      {"error", CloudOutcome::kNotSent},  {"", CloudOutcome::kNotSent},
  };
  std::vector<std::string> answers;
  for (const auto& c : cases) answers.insert(answers.end(), {"token=t", c.first});
  HttpTestServer server(answers);
  for (const auto& [answer, outcome] : cases) {
    const CloudResult result = SendRawToCloud(Settings(server.Address()), raw_);
    EXPECT_EQ(result.outcome, outcome) << answer;
    EXPECT_EQ(result.message, outcome == CloudOutcome::kSent ? "Wysłano do Tarvik Cloud."
                                                             : "Nie wysłano do Tarvik Cloud.")
        << answer;
  }
}

// Each failure of the service ends in a message naming its address; the
// program goes on.
TEST_F(CloudExchange, FailuresOfTheServiceNameItsAddress) {
  // Routes by request path: the token reply for info.php, the upload reply for any other target.
  const auto byPath = [](HttpReply token, HttpReply upload) {
    return [=](const HttpRequest& r) { return r.target.ends_with("/info.php") ? token : upload; };
  };
  {
    SCOPED_TRACE("HTTP error status of the token request");
    HttpTestServer server(byPath({500, "token=t"}, {200, "ok"}));
    const CloudResult result = SendRawToCloud(Settings(server.Address()), raw_);
    EXPECT_EQ(result.outcome, CloudOutcome::kHttpStatus);
    EXPECT_NE(result.message.find(server.Address()), std::string::npos) << result.message;
    EXPECT_NE(result.message.find("500"), std::string::npos) << result.message;
    // After the failed token request only that one request reached the server.
    EXPECT_EQ(server.Requests().size(), 1u) << "nothing is uploaded";
    ExpectNoKey(result.message);
  }
  {
    SCOPED_TRACE("HTTP error status of the upload");
    HttpTestServer server(byPath({200, "token=t"}, {503, "ok"}));
    const CloudResult result = SendRawToCloud(Settings(server.Address()), raw_);
    EXPECT_EQ(result.outcome, CloudOutcome::kHttpStatus);
    EXPECT_NE(result.message.find("503"), std::string::npos) << result.message;
  }
  {
    SCOPED_TRACE("no server at the address");
    // ClosedPort gives an address with no listener, so the connection is refused.
    ClosedPort closed;
    const CloudResult result = SendRawToCloud(Settings(closed.Address()), raw_);
    EXPECT_EQ(result.outcome, CloudOutcome::kRefused);
    EXPECT_NE(result.message.find(closed.Address()), std::string::npos) << result.message;
    ExpectNoKey(result.message);
  }
  {
    SCOPED_TRACE("a server that never answers");
    HttpTestServer server([](const HttpRequest&) { return HttpReply{200, "", true}; });
    CloudSettings settings = Settings(server.Address());
    // Both timeouts are cut to one second, so the stalled exchange ends quickly with kTimeout.
    settings.stallTimeout = std::chrono::seconds(1);
    settings.totalTimeout = std::chrono::seconds(1);
    const CloudResult result = SendRawToCloud(settings, raw_);
    EXPECT_EQ(result.outcome, CloudOutcome::kTimeout);
    EXPECT_NE(result.message.find(server.Address()), std::string::npos) << result.message;
    ExpectNoKey(result.message);
  }
  {
    SCOPED_TRACE("a certificate that no one vouches for");
    test::UntrustedTlsServer server;
    const CloudResult result = SendRawToCloud(Settings(server.Address()), raw_);
    EXPECT_EQ(result.outcome, CloudOutcome::kInsecure);
    EXPECT_NE(result.message.find(server.Address()), std::string::npos) << result.message;
    EXPECT_EQ(server.Handshakes(), 0);
  }
  // None of these failures leaves a temporary copy behind.
  EXPECT_TRUE(TempFolderIsEmpty());
}

TEST_F(CloudExchange, AFileThatIsGoneSendsNothing) {
  HttpTestServer server({"token=t", "ok"});
  // A missing file and a folder both count as an unreadable raw file, and the message names the
  // path.
  for (const fs::path& file : {dir_ / "gone.raw", dir_.path()}) {
    const CloudResult result = SendRawToCloud(Settings(server.Address()), file);
    EXPECT_EQ(result.outcome, CloudOutcome::kFileUnreadable);
    EXPECT_NE(result.message.find(file.string()), std::string::npos) << result.message;
  }
  // Neither case reaches the server; not even the token request is sent.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(TempFolderIsEmpty());
}

TEST_F(CloudExchange, WithoutAnAddressItSaysWhereToSetOne) {
  // An empty address with a settings file path gives a message naming the section, the key and the
  // file to edit.
  CloudSettings settings = Settings("");
  settings.settingsFile = dir_ / "pelmorant.ini";
  const CloudResult result = SendRawToCloud(settings, raw_);
  EXPECT_EQ(result.outcome, CloudOutcome::kNoAddress);
  const std::string file = settings.settingsFile.string();
  for (const std::string& part : {std::string("[Cloud]"), std::string("Address="), file})
    EXPECT_NE(result.message.find(part), std::string::npos) << result.message;

  // An unsupported scheme gives kBadAddress through SendRawToCloud too, as it does in
  // ParseCloudAddress.
  EXPECT_EQ(SendRawToCloud(Settings("ftp://127.0.0.1"), raw_).outcome, CloudOutcome::kBadAddress);
}

// Two uploads at once, as two windows' worker threads would run them.
TEST_F(CloudExchange, UploadsMayRunOnSeveralThreadsAtOnce) {
  // One handler serves both threads' token requests and uploads.
  HttpTestServer server([](const HttpRequest& r) {
    return HttpReply{200, r.target.ends_with("/info.php") ? "token=t" : "ok"};
  });
  const fs::path other = dir_ / "other.raw";
  WriteBytes(other, "C\r\n");
  CloudResult first, second;
  std::thread a([&] { first = SendRawToCloud(Settings(server.Address()), raw_); });
  std::thread b([&] { second = SendRawToCloud(Settings(server.Address()), other); });
  a.join();
  b.join();
  EXPECT_TRUE(first.ok()) << first.message;
  EXPECT_TRUE(second.ok()) << second.message;
  std::vector<std::string> contents;
  for (const auto& r : server.Requests()) {
    // The file content is the last value of the upload body. Its own = signs are sent as %3D, so
    // the last = is the one after filecontent.
    if (r.target == "/cloud/upload.php") contents.push_back(r.body.substr(r.body.rfind('=') + 1));
  }
  // Sorted because the two threads may reach the server in either order.
  std::sort(contents.begin(), contents.end());
  // The second file, C\r\n, encodes to Qw0K.
  EXPECT_EQ(contents, (std::vector<std::string>{"QUINCg%3D%3DQw0K", "Qw0K"}));
  EXPECT_TRUE(TempFolderIsEmpty());
}

}  // namespace
}  // namespace pelmorant
