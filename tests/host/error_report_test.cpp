// The host's error reporting: endpoints, consent, events, the sender against
// the loopback recorder, and what the program sends when it ends badly.
#include <gtest/gtest.h>
#include <curl/curl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <future>
#include <stdexcept>
#include <thread>

#include "fake_app_handle.hpp"
#include "files_test_support.hpp"
#include "log_capture.hpp"
#include "report_recorder.hpp"
#include "sentry/capture.hpp"
#include "sentry/client.hpp"
#include "sentry/consent.hpp"
#include "sentry/dsn.hpp"
#include "sentry/event.hpp"
#include "sentry/rate_limit.hpp"
#include "sentry/sender.hpp"
#include "sentry/spool.hpp"
#include "sentry/texts.hpp"
#include "shell/services/store_service.hpp"
#include "shell/store/settings_file.hpp"

namespace quorvane::sentry {
namespace {

using namespace std::chrono_literals;
using test::ReportRecorder;
using test::TempFolder;

// 32 lowercase hex digits, the form the endpoint test accepts. The recorder's addresses have to
// carry this same key, as the sender test looks for it in the authentication header.
const std::string kKey = "0123456789abcdef0123456789abcdef";

// Initialises libcurl once before the first test, and so before a test starts a sender. The global
// initialisation is not something to leave to several threads at once.
class CurlReady : public ::testing::Environment {
 public:
  void SetUp() override { curl_global_init(CURL_GLOBAL_DEFAULT); }
};
// Registered while static objects are set up, ahead of the test run. The framework takes ownership
// of the object, so nothing here deletes it.
const auto* const kCurl = ::testing::AddGlobalTestEnvironment(new CurlReady);

// For addresses that must parse; refusals are tested on parse_dsn directly.
Dsn dsn_of(const std::string& text) {
  Result<Dsn> dsn = parse_dsn(text);
  EXPECT_TRUE(dsn) << text;
  return dsn.value();
}

// A consent source with a fixed answer, where nullopt stands for a setting that was never stored.
// The value is captured by copy, so the source may be called after this function has returned.
ConsentRead stored(std::optional<Json> value) {
  return [value] { return Result<std::optional<Json>>(value); };
}

// A failure as an escaped C++ exception would leave it, with the real call stack of the calling
// test.
Failure boom(const std::string& value = "boom") {
  Failure failure;
  failure.type = "std::runtime_error";
  failure.value = value;
  failure.mechanism = "cpp_exception";
  failure.frames = current_frames(0);
  return failure;
}

TEST(ErrorEndpoint, AcceptsOnlyAPublicKeyAHostAndAProjectNumber) {
  struct Case {
    std::string text;
    std::string url;  // "" when refused
  };
  // The last path segment is the project number, and segments before it stay in front of /api. So
  // host:8443/base/path/7/ becomes host:8443/base/path/api/7/envelope/. Plain http is refused even
  // for the loopback address, and so are a key with uppercase digits, a key of 16 digits and a key
  // followed by a secret.
  const std::vector<Case> cases = {
      {"https://" + kKey + "@errors.example.org/42", "https://errors.example.org/api/42/envelope/"},
      {"https://" + kKey + "@errors.example.org:8443/base/path/7/",
       "https://errors.example.org:8443/base/path/api/7/envelope/"},
      {"https://" + kKey + "@127.0.0.1:9/1", "https://127.0.0.1:9/api/1/envelope/"},
      {"http://" + kKey + "@127.0.0.1:9/1", ""},
      {"ftp://" + kKey + "@host/1", ""},
      {"https://0123456789ABCDEF0123456789abcdef@host/1", ""},
      {"https://0123456789abcdef@host/1", ""},
      {"https://" + kKey + ":secret@host/1", ""},
      {"https://host/1", ""},
      {"https://" + kKey + "@host/", ""},
      {"https://" + kKey + "@host/project", ""},
      {"https://" + kKey + "@host/1?x=1", ""},
      {"not an address", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    Result<Dsn> dsn = parse_dsn(c.text);
    if (c.url.empty()) {
      EXPECT_FALSE(dsn) << c.text;
    } else {
      // Stops the test here, because the checks below read a value that a refused address does not
      // have.
      ASSERT_TRUE(dsn) << c.text << ": " << dsn.error();
      EXPECT_EQ(dsn.value().envelope_url(), c.url);
      EXPECT_EQ(dsn.value().auth_header("quorvane.native/1.0"),
                "Sentry sentry_version=7, sentry_client=quorvane.native/1.0, sentry_key=" + kKey);
    }
  }
}

TEST(ErrorConsent, OnlyTrueOrAValueOfTrueConsents) {
  // Nothing is converted to a boolean: "yes", 1 and the string "true" all count as no consent, and
  // so does an array holding true. Only a bare true or an object whose "value" is true passes.
  const std::vector<std::pair<std::optional<Json>, bool>> cases = {
      {std::nullopt, false},
      {Json(true), true},
      {Json(false), false},
      {Json{{"value", true}}, true},
      {Json{{"value", false}}, false},
      {Json{{"value", "yes"}}, false},
      {Json{{"value", 1}}, false},
      {Json{{"value", nullptr}}, false},
      {Json("true"), false},
      {Json(1), false},
      {Json(nullptr), false},
      {Json::array({true}), false},
      {Json{{"other", true}}, false},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(consents(value), expected) << (value ? value->dump() : "absent");
}

TEST(ErrorConsent, TheFilterWritesItsLinesAndDropsOnAStoreFailure) {
  using shell::log::Level;
  const std::string target(text::kTarget);
  {
    // Each case has its own capture in its own scope, so lines from one filter call do not appear
    // in the next comparison.
    testing::LogCapture log;
    EXPECT_TRUE(consent_filter(stored(Json{{"value", true}}), 1s));
    EXPECT_EQ(log.lines(), (std::vector<testing::LogLine>{{Level::Debug, target, std::string(text::kChecking)},
                                                          {Level::Debug, target, std::string(text::kConsented)}}));
  }
  {
    testing::LogCapture log;
    EXPECT_FALSE(consent_filter(stored(std::nullopt), 1s));
    EXPECT_EQ(log.messages(), (std::vector<std::string>{std::string(text::kChecking), std::string(text::kNotConsented)}));
  }
  {
    testing::LogCapture log;
    // A failed read is not the same as a missing setting: it logs a warning with the cause and
    // then a line of its own, but the event is dropped all the same.
    EXPECT_FALSE(consent_filter([] { return Result<std::optional<Json>>(fail("Is a directory")); }, 1s));
    EXPECT_EQ(log.lines(),
              (std::vector<testing::LogLine>{
                  {Level::Debug, target, std::string(text::kChecking)},
                  {Level::Warn, target, "⚠️ SENTRY - Error checking preferences: Impossible d'accéder au store: Is a directory"},
                  {Level::Debug, target, std::string(text::kForSafety)}}));
  }
}

TEST(ErrorConsent, AStoreThatNeverAnswersCountsAsUnavailable) {
  testing::LogCapture log;
  std::promise<void> release;
  // Shared, so that the read function can hold its own copy. The read outlives the call that gives
  // up on it, and may still be waiting when consent_filter returns.
  std::shared_future<void> released = release.get_future().share();
  // The read would answer true, but not within the 50 ms allowed. Running out of time has to give
  // false.
  EXPECT_FALSE(consent_filter([released] {
    released.wait();
    return Result<std::optional<Json>>(Json(true));
  }, 50ms));
  // Lets the abandoned read finish, so it does not wait for ever in the background.
  release.set_value();
  // Index 1 is the line after the opening "checking" line; it joins the failure text, the store
  // text and the timeout text.
  EXPECT_EQ(log.messages().at(1), std::string(text::kCheckFailed) + std::string(text::kStoreUnreachable) +
                                      std::string(text::kStoreTimedOut));
}

TEST(ErrorConsent, EachEventReadsTheLiveStoreAgain) {
  TempFolder folder;
  testing::FakeAppHandle app;
  auto stores = std::make_shared<shell::store::SettingsStores>(folder.path());
  app.states.manage(stores);
  // Looks the setting up anew at each call, so a change made between two events takes effect
  // without a restart.
  ConsentRead read = [&app] { return shell::try_read_setting(app, "configuration.json", kConsentKey); };
  testing::LogCapture log;
  EXPECT_FALSE(consent_filter(read, 1s));
  // Changes the store in use. The filter must see the new value although no step here saves a
  // file.
  stores->open("configuration.json").value()->set(kConsentKey, Json{{"value", true}});
  EXPECT_TRUE(consent_filter(read, 1s));
  stores->open("configuration.json").value()->set(kConsentKey, Json{{"value", false}});
  EXPECT_FALSE(consent_filter(read, 1s));

  // A folder where the file should be is a store that cannot be read.
  TempFolder broken;
  std::filesystem::create_directory(broken.path() / "configuration.json");
  testing::FakeAppHandle broken_app;
  broken_app.states.manage(std::make_shared<shell::store::SettingsStores>(broken.path()));
  EXPECT_FALSE(consent_filter([&] { return shell::try_read_setting(broken_app, "configuration.json", kConsentKey); }, 1s));
  // The last line shows that the event was dropped because of a failure, and not because consent
  // was missing.
  EXPECT_TRUE(log.messages().back() == text::kForSafety);
}

TEST(ErrorEvent, TheEnvelopeCarriesOneEventWithoutIdentityOrHomePaths) {
  const std::string home = "/home/someone";
  Failure failure = boom("cannot open " + home + "/lists/private.qvn");
  // Given newest first, as a stack is walked; the event reverses them.
  failure.frames = {frame_from_symbol(home + "/bin/quorvane(_ZN8quorvane3app3runEv+0x1f) [0x55d0c0ffee00]"),
                    frame_from_symbol("/lib/x86_64-linux-gnu/libc.so.6(__libc_start_main+0x80) [0x7f0000001000]")};
  // The last argument lists the folders to hide. Each occurrence of /home/someone in the value and
  // in the frames must turn into "~".
  const Json event = make_event(failure, "00112233445566778899aabbccddeeff", "1.2.3", {home});
  const std::string body = make_envelope(dsn_of("https://" + kKey + "@errors.example.org/42"), event, "1.2.3");

  std::vector<std::string> lines;
  std::istringstream in(body);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // One line each for the envelope header, the item header and the event. The body also ends with
  // a line break, which getline does not show and which is checked separately.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(body.back(), '\n');
  const Json header = Json::parse(lines[0]);
  EXPECT_EQ(header["event_id"], "00112233445566778899aabbccddeeff");
  EXPECT_EQ(header["sdk"]["name"], "quorvane.native");
  // The length counts the bytes of the event line without its line break. A reader of the envelope
  // uses it to find the end of the item.
  EXPECT_EQ(Json::parse(lines[1]), (Json{{"type", "event"}, {"length", lines[2].size()}}));

  const Json sent = Json::parse(lines[2]);
  EXPECT_EQ(sent["environment"], "production");
  EXPECT_EQ(sent["platform"], "native");
  EXPECT_EQ(sent["level"], "error");
  // These fields could identify a person or a machine, or tell what happened before the failure.
  for (const char* absent : {"user", "server_name", "release", "breadcrumbs"}) EXPECT_FALSE(sent.contains(absent)) << absent;
  const Json& exception = sent["exception"]["values"][0];
  EXPECT_EQ(exception["type"], "std::runtime_error");
  EXPECT_EQ(exception["value"], "cannot open ~/lists/private.qvn");
  EXPECT_EQ(exception["mechanism"], (Json{{"type", "cpp_exception"}, {"handled", false}}));
  // Oldest first.
  EXPECT_EQ(exception["stacktrace"]["frames"][0]["function"], "__libc_start_main");
  // The address comes from the square brackets and the name from the parentheses, demangled and
  // without its offset +0x1f. The home folder is shortened in the package path too.
  EXPECT_EQ(exception["stacktrace"]["frames"][1],
            (Json{{"instruction_addr", "0x55d0c0ffee00"}, {"function", "quorvane::app::run()"}, {"package", "~/bin/quorvane"}}));
  // Searches the whole event line, so a home path in a field that is not checked above would show
  // up as well.
  EXPECT_EQ(lines[2].find(home), std::string::npos);
}

TEST(ErrorEvent, FramesComeFromTheSymbolLinesOfGlibc) {
  // The expected triple is address, function, package. A name without C++ mangling such as abort
  // is kept as it is. Where the line has only an offset the function stays empty, and a bare
  // address leaves both function and package empty.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"/usr/bin/quorvane(_ZN3foo3barEi+0x2a) [0x1234]", {"0x1234", "foo::bar(int)", "/usr/bin/quorvane"}},
      {"/usr/bin/quorvane(+0x2a) [0x1234]", {"0x1234", "", "/usr/bin/quorvane"}},
      {"/lib/libc.so.6(abort+0x10) [0x7f00]", {"0x7f00", "abort", "/lib/libc.so.6"}},
      {"[0x7f00]", {"0x7f00", "", ""}},
  };
  for (const auto& [line, expected] : cases) {
    Frame frame = frame_from_symbol(line);
    EXPECT_EQ((std::vector<std::string>{frame.instruction_addr, frame.function, frame.package}), expected) << line;
  }
}

TEST(ErrorRateLimit, QuietTimeFollowsTheServiceHeaders) {
  // A fixed clock makes the date rows exact: 22:14:20 is 60 seconds after it, while 22:00:00
  // already lies in the past and gives 0.
  const auto now = std::chrono::system_clock::from_time_t(1'700'000'000);
  struct Case {
    long status;
    std::string limits, retry;
    std::optional<long> seconds;
  };
  // The limits header goes before Retry-After, so "120:error;default:organization" with a retry of
  // 2 gives 120. It also counts on a 200 response. An empty category list applies to errors too,
  // while a limit for transactions alone does not. A 429 without a readable time falls back to 60
  // seconds. A 500 asks for no quiet time, even with a Retry-After.
  const std::vector<Case> cases = {
      {429, "", "2", 2},
      {429, "", "Tue, 14 Nov 2023 22:14:20 GMT", 60},  // now is 22:13:20
      {429, "", "Tue, 14 Nov 2023 22:00:00 GMT", 0},
      {429, "", "", 60},
      {429, "", "soon", 60},
      {429, "120:error;default:organization", "2", 120},
      {200, "30::organization", "", 30},
      {200, "300:transaction:organization", "", std::nullopt},
      {200, "300:transaction, 20:error", "", 20},
      {500, "", "2", std::nullopt},
      {200, "", "", std::nullopt},
  };
  for (const Case& c : cases) {
    auto quiet = quiet_time(c.status, c.limits, c.retry, now);
    // Converts to a plain number, so that "no quiet time" and "zero seconds" remain different
    // results.
    std::optional<long> got = quiet ? std::optional<long>(quiet->count()) : std::nullopt;
    EXPECT_EQ(got, c.seconds) << c.status << " " << c.limits << " " << c.retry;
  }
}

TEST(ErrorSender, PostsEachEnvelopeToTheProjectWithItsAuthentication) {
  ReportRecorder recorder;
  Sender sender(dsn_of(recorder.dsn("42")), "quorvane.native/1.0", 30, recorder.certificate());
  // The sender posts the body as it is given, so a short text will do in place of a real envelope.
  ASSERT_TRUE(sender.enqueue("one\n"));
  ASSERT_TRUE(sender.enqueue("two\n"));
  EXPECT_TRUE(sender.flush(10s));
  // Requests are read only after both have arrived, since the lines below index into the list.
  ASSERT_TRUE(recorder.wait_for(2));
  const auto requests = recorder.requests();
  EXPECT_EQ(requests[0]["method"], "POST");
  EXPECT_EQ(requests[0]["path"], "/api/42/envelope/");
  EXPECT_EQ(requests[0]["headers"]["content-type"], "application/x-sentry-envelope");
  EXPECT_EQ(requests[0]["headers"]["x-sentry-auth"],
            "Sentry sentry_version=7, sentry_client=quorvane.native/1.0, sentry_key=" + kKey);
  EXPECT_EQ(requests[0]["body"], "one\n");
  EXPECT_EQ(requests[1]["body"], "two\n");
}

TEST(ErrorSender, A429KeepsItQuietForTheRetryAfterThenSendsAgain) {
  // Answers with status 429 and a Retry-After of one second.
  ReportRecorder recorder("429", "1");
  Sender sender(dsn_of(recorder.dsn()), "quorvane.native/1.0", 30, recorder.certificate());
  ASSERT_TRUE(sender.enqueue("first\n"));
  // A refused post still counts as finished, so flush succeeds.
  EXPECT_TRUE(sender.flush(10s));
  // During the quiet time an envelope is turned away on entry and not kept for later.
  EXPECT_FALSE(sender.enqueue("while quiet\n"));
  // Tries until the quiet second is over. The attempts that return false leave nothing behind, so
  // exactly one "later" arrives and the total is two requests.
  EXPECT_TRUE(test::eventually([&] { return sender.enqueue("later\n"); }, 5s));
  EXPECT_TRUE(sender.flush(10s));
  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1]["body"], "later\n");
}

TEST(ErrorSender, FailuresAreDroppedAndTheQueueIsBounded) {
  ReportRecorder recorder("500");
  Sender sender(dsn_of(recorder.dsn()), "quorvane.native/1.0", 30, recorder.certificate());
  ASSERT_TRUE(sender.enqueue("a\n"));
  EXPECT_TRUE(sender.flush(10s));
  ASSERT_TRUE(sender.enqueue("b\n"));
  EXPECT_TRUE(sender.flush(10s));
  // Two envelopes gave two requests: a 500 is not followed by a second attempt.
  EXPECT_EQ(recorder.requests().size(), 2u);

  // A service whose certificate is not trusted gets nothing.
  Sender untrusting(dsn_of(recorder.dsn()), "quorvane.native/1.0", 30);
  ASSERT_TRUE(untrusting.enqueue("c\n"));
  EXPECT_TRUE(untrusting.flush(10s));
  EXPECT_EQ(recorder.requests().size(), 2u);

  // Accepts the request but never answers, which holds the sender in the middle of a post.
  ReportRecorder silent("never");
  Sender stuck(dsn_of(silent.dsn()), "quorvane.native/1.0", 2, silent.certificate());
  ASSERT_TRUE(stuck.enqueue("hangs\n"));
  // Waits until "hangs" is on its way and has left the queue. Without this it could still take one
  // of the two places, and "queued 2" would be refused.
  ASSERT_TRUE(silent.wait_for(1));
  EXPECT_TRUE(stuck.enqueue("queued 1\n"));
  EXPECT_TRUE(stuck.enqueue("queued 2\n"));
  EXPECT_FALSE(stuck.enqueue("one too many\n"));
  // The post in progress cannot finish, so flush has to give up when its time runs out.
  EXPECT_FALSE(stuck.flush(100ms));
  const auto before = std::chrono::steady_clock::now();
  // The limit is 2 seconds but the check below allows less than one: stop must break off the
  // hanging post and not wait for it. The two queued envelopes are discarded with it.
  stuck.stop(2s);
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s) << "an abandoned post ends at once";
  EXPECT_EQ(stuck.pending(), 0u);
}

// The event line of a recorded request.
Json event_in(const Json& request) {
  std::istringstream lines(request["body"].get<std::string>());
  std::string line;
  // Each read overwrites the line before, so after three reads the event is left; the two header
  // lines are skipped.
  for (int i = 0; i < 3; ++i) std::getline(lines, line);
  return Json::parse(line);
}

// Runs body in a child process; answers how it ended (the waitpid status).
int in_child(const std::function<void()>& body) {
  // Crashing in a child keeps the test process alive and leaves its signal handlers and current
  // client untouched.
  const pid_t pid = ::fork();
  if (pid == 0) {
    body();
    // Reached only if body returns. Leaves without running destructors or exit handlers, which
    // belong to the parent's copy of the test run. The parent then sees a normal exit, which the
    // callers' WIFSIGNALED checks refuse.
    std::_Exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST(ErrorCapture, AnUncaughtExceptionIsSentWithConsentBeforeTheProgramEnds) {
  // The program has to end the same way with and without consent; only the number of requests
  // differs.
  for (bool consent : {true, false}) {
    ReportRecorder recorder;
    TempFolder spool;
    const int status = in_child([&] {
      // Client and handlers are set up inside the child, so they vanish with it.
      set_current_client(std::make_unique<Client>(dsn_of(recorder.dsn()), stored(Json{{"value", consent}}), "1.0", recorder.certificate()));
      install_terminate_capture();
      install_signal_spool(spool.path());
      // An exception that leaves a thread's function calls std::terminate, whatever the other
      // threads do. The join keeps the child waiting until that happens.
      std::thread([] { throw std::logic_error("left uncaught"); }).join();
    });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    // Both captures are installed, and the program ends by a signal after the exception was
    // handled. The spool must not add a second report of the same failure.
    EXPECT_TRUE(spooled_reports(spool.path()).empty()) << "reported once, not spooled as well";
    const auto requests = recorder.requests();
    ASSERT_EQ(requests.size(), consent ? 1u : 0u);
    if (!consent) continue;
    const Json event = event_in(requests[0]);
    EXPECT_EQ(event["level"], "fatal");
    EXPECT_EQ(event["exception"]["values"][0]["type"], "std::logic_error");
    EXPECT_EQ(event["exception"]["values"][0]["value"], "left uncaught");
  }
}

// Follows a crash over two runs: the child writes a report to the folder, and the parent plays the
// next start that reads, sends and deletes it.
TEST(ErrorCapture, AFatalSignalIsSpooledAndSentAtTheNextStartOnlyWithConsent) {
  TempFolder spool;
  const int status = in_child([&] {
    // No client is set up in the child: the report has to be written without one, and consent is
    // asked for only when it is sent.
    install_signal_spool(spool.path());
    std::raise(SIGSEGV);
  });
  // The handler must pass the signal on, so that the program is still seen to die from SIGSEGV.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
  const auto reports = spooled_reports(spool.path());
  ASSERT_EQ(reports.size(), 1u);
  std::optional<Failure> failure = read_spooled_report(reports[0]);
  // Stops here if the file cannot be read back, since the checks below use its content.
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->type, "SIGSEGV");
  EXPECT_EQ(failure->value, "Segmentation fault");
  EXPECT_TRUE(failure->fatal);
  EXPECT_FALSE(failure->frames.empty());

  // A copy for the run without consent.
  TempFolder second;
  // Has to happen before the first send, which deletes the original.
  std::filesystem::copy_file(reports[0], second.path() / reports[0].filename());
  // A file named like a report but without readable content. It must not stop the clean-up of the
  // folder.
  test::write_file(second.path() / "crash-1.report", "not a report");

  ReportRecorder recorder;
  set_current_client(std::make_unique<Client>(dsn_of(recorder.dsn()), stored(Json(true)), "1.0", recorder.certificate()));
  send_spooled_reports(spool.path());
  // The request has to arrive before its event can be read on the next line.
  ASSERT_TRUE(recorder.wait_for(1));
  const Json event = event_in(recorder.requests()[0]);
  EXPECT_EQ(event["level"], "fatal");
  EXPECT_EQ(event["exception"]["values"][0]["type"], "SIGSEGV");
  EXPECT_EQ(event["exception"]["values"][0]["mechanism"]["type"], "signalhandler");
  EXPECT_TRUE(spooled_reports(spool.path()).empty());

  // No stored choice counts as no consent.
  set_current_client(std::make_unique<Client>(dsn_of(recorder.dsn()), stored(std::nullopt), "1.0", recorder.certificate()));
  send_spooled_reports(second.path());
  EXPECT_TRUE(spooled_reports(second.path()).empty()) << "deleted unsent";
  // Still the one request from the first run, so neither the copied report nor the unreadable file
  // was sent.
  EXPECT_EQ(recorder.requests().size(), 1u);
  // The current client is global. It is dropped here, so later tests do not report to this test's
  // recorder.
  set_current_client(nullptr);
}

TEST(ErrorCapture, ACaughtFailureIsReportedWhenConsentIsGiven) {
  ReportRecorder recorder;
  // Atomic because the consent source may be called from another thread than the one that changes
  // the flag.
  std::atomic<bool> consent = false;
  set_current_client(std::make_unique<Client>(dsn_of(recorder.dsn()), [&consent] {
    return Result<std::optional<Json>>(Json(consent.load()));
  }, "1.0", recorder.certificate()));
  // Throws and catches at once to obtain a pointer to a real exception; the pointer keeps the
  // exception alive after the catch block.
  auto thrown = [](const char* what) {
    try {
      throw std::runtime_error(what);
    } catch (...) {
      return std::current_exception();
    }
  };
  // The flag changes on the next line, so the test relies on this call having read the consent
  // before it returns.
  capture_caught(thrown("not sent"));
  consent = true;
  capture_caught(thrown("sent"));
  ASSERT_TRUE(recorder.wait_for(1));
  // Lets outstanding posts finish, so the count below is final and a wrongly sent first event
  // would be noticed.
  current_client()->shutdown(5s);
  const auto requests = recorder.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(event_in(requests[0])["exception"]["values"][0]["value"], "sent");
  set_current_client(nullptr);
}

}  // namespace
}  // namespace quorvane::sentry
