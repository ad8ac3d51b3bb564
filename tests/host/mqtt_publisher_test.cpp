/*
 * Runs publish_batch against a real mosquitto and a scripted FakeBroker and checks three things:
 * the returned error text, the console lines and what the broker received. The usual path is
 * batch_of to build a Batch, publish to run it with a recording console, and an Outcome to
 * inspect. Mosquitto's log serves as evidence of what went over the wire; FakeBroker supplies
 * silence, missing acknowledgements and dropped links. Error texts and console lines are compared
 * word for word, so changing the publisher's wording means changing these tests.
 */
#include "commands/mqtt/publisher.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <regex>
#include <thread>

#include "mqtt_rigs.hpp"

namespace quorvane::commands::mqtt {
namespace {

using namespace std::chrono_literals;
using test::FakeBroker;
using test::Mosquitto;

// The publisher's lines, each with its stream.
class RecordingConsole final : public Console {
 public:
  void out(std::string_view line) override { add("out: ", line); }
  void err(std::string_view line) override { add("err: ", line); }
  // Returns a copy under the lock, because one test polls the lines while publish_batch is still
  // writing from another thread.
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  void add(std::string_view stream, std::string_view line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(stream) + std::string(line));
  }
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The acknowledgement wait shortened, for the cases that run it out.
Timings short_acknowledgements() {
  // The other waits keep their defaults, so connecting is not hurried.
  Timings t;
  t.acknowledgements = 400ms;
  return t;
}

// What one run left behind: its result, its console lines in order and its duration, which the
// timeout tests compare with the expected waits.
struct Outcome {
  Result<void> result;
  std::vector<std::string> lines;
  std::chrono::milliseconds took;
  // Folds success and failure into one string, so a failed comparison prints the actual error.
  std::string text() const { return result ? "ok" : result.error(); }
};

// Defaults to QoS 1, where the publisher waits for acknowledgements, and to no pause between
// messages. Retain and credentials are left for the test to set.
Batch batch_of(std::string url, std::vector<std::string> messages, std::uint8_t qos = 1) {
  Batch b;
  b.broker_url = std::move(url);
  b.topic = "todos/print";
  b.messages = std::make_shared<const std::vector<std::string>>(std::move(messages));
  b.qos = qos;
  b.delay_ms = 0;
  return b;
}

// Blocks until the batch has ended. A steady clock keeps changes of the system time out of the
// measured duration.
Outcome publish(const Batch& batch, const Timings& timings = Timings{}) {
  auto console = std::make_shared<RecordingConsole>();
  const auto start = std::chrono::steady_clock::now();
  Result<void> result = publish_batch(batch, timings, console);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return {std::move(result), console->lines(), took};
}

app::Auth alice(std::string password = test::kBrokerPassword) { return {test::kBrokerUser, std::move(password)}; }

TEST(MqttPublisher, PublishesInOrderWithCredentialsRetainAndTheProgressLines) {
  Mosquitto broker({.password_file = true});
  ASSERT_TRUE(broker.ready());
  test::TempFolder folder;
  // The subscriber has to be in place before the batch starts, so that it sees the messages live.
  // They then arrive with the retain flag cleared, which is why its lines begin with 0 although
  // the batch sets retain.
  auto sub = broker.subscribe("todos/print", 3, folder / "sub.txt");
  Batch batch = batch_of(broker.url(), {"a", "b", "c"});
  batch.retain = true;
  batch.auth = alice();

  Outcome run = publish(batch);

  EXPECT_EQ(run.text(), "ok");
  EXPECT_EQ(run.lines, (std::vector<std::string>{"out: MQTT: Connected (ConnAck)", "out: MQTT: Enqueued message 1/3",
                                                 "out: MQTT: Enqueued message 2/3", "out: MQTT: Enqueued message 3/3",
                                                 "out: MQTT: Successfully published all 3 messages"}));
  ASSERT_TRUE(sub.wait(10s));
  // Each line is retain flag, QoS and payload. The subscription allows QoS 2, but delivery uses
  // the lower level of the two, here 1.
  EXPECT_EQ(test::read_file(folder / "sub.txt"), "0 1 a\n0 1 b\n0 1 c\n");
  const auto connected = broker.log_lines("New client connected");
  ASSERT_EQ(connected.size(), 2u);  // the subscriber, then the batch
  // The client id is quorvane-, the process id and 13 digits. The rest of the pattern pins a clean
  // session, a 30 second keep-alive and the user name.
  EXPECT_TRUE(std::regex_search(
      connected[1], std::regex(" as quorvane-" + std::to_string(::getpid()) + R"(-\d{13} \(p2, c1, k30, u'alice'\)\.$)")))
      << connected[1];
  // r1 matches the messages as the broker received them; those it passed on to the subscriber
  // carry r0 and are not counted.
  EXPECT_EQ(broker.log_lines("(d0, q1, r1, m").size(), 3u) << broker.log();
  // The broker logs the disconnect in its own time, possibly after publish has returned, hence the
  // polling.
  EXPECT_TRUE(test::eventually([&] { return broker.log_lines("Received DISCONNECT from quorvane-").size() == 1; }));
}

// Levels 0, 1 and 2 are sent as given; 3 and 255 fall back to 1.
TEST(MqttPublisher, QualityOfServiceIsMappedAndEachLevelIsAcknowledged) {
  Mosquitto broker;
  ASSERT_TRUE(broker.ready());
  const struct {
    std::uint8_t given;
    const char* sent;
  } cases[] = {{0, "q0"}, {1, "q1"}, {2, "q2"}, {3, "q1"}, {255, "q1"}};
  for (const auto& c : cases) {
    // The log keeps growing and three cases look for q1, so the check is for two more lines than
    // before, one per message.
    const std::size_t before = broker.log_lines(std::string("(d0, ") + c.sent).size();
    Outcome run = publish(batch_of(broker.url(), {"x", "y"}, c.given));
    EXPECT_EQ(run.text(), "ok") << int(c.given);
    EXPECT_TRUE(test::eventually([&] { return broker.log_lines(std::string("(d0, ") + c.sent).size() == before + 2; }))
        << int(c.given);
  }
}

TEST(MqttPublisher, CredentialsAreSentOnlyWhenBothArePresent) {
  FakeBroker broker(FakeBroker::Mode::Accept);
  using Login = std::pair<std::optional<std::string>, std::optional<std::string>>;
  // A name or a password alone is sent as neither. Empty strings count as present, so {"", ""}
  // still sends both fields.
  const struct {
    std::optional<app::Auth> auth;
    Login sent;
  } cases[] = {
      {std::nullopt, {}},
      {app::Auth{"alice", std::nullopt}, {}},
      {app::Auth{std::nullopt, "wonder"}, {}},
      {app::Auth{"alice", "wonder"}, {"alice", "wonder"}},
      {app::Auth{"alice", ""}, {"alice", ""}},
      {app::Auth{"", ""}, {"", ""}},
  };
  for (const auto& c : cases) {
    Batch batch = batch_of(broker.url(), {"x"});
    batch.auth = c.auth;
    EXPECT_EQ(publish(batch).text(), "ok");
    // FakeBroker records the login before it answers CONNECT, so a batch that ended with ok has
    // its login stored by now.
    EXPECT_EQ(broker.last_login(), c.sent);
  }
}

// The missing "Connected (ConnAck)" line is part of the check: an answer carrying a refusal code
// must not count as a connection.
TEST(MqttPublisher, RefusedCredentialsEndTheBatchBeforeConnAck) {
  Mosquitto broker({.password_file = true});
  ASSERT_TRUE(broker.ready());
  Batch batch = batch_of(broker.url(), {"x"});
  batch.auth = alice("wrong");

  Outcome run = publish(batch);

  EXPECT_EQ(run.text(), "Connection task finished before ConnAck");
  EXPECT_EQ(run.lines, std::vector<std::string>{"err: MQTT EventLoop error: Connection Refused: not authorised."});
  // The 5 is the MQTT 3.1.1 return code for not authorised.
  EXPECT_EQ(broker.log_lines("Sending CONNACK to 127.0.0.1 (0, 5)").size(), 1u);
  EXPECT_TRUE(broker.log_lines("New client connected").empty());
}

TEST(MqttPublisher, RefusedTopicsAndOversizedMessagesFailPerMessageAndTheNextBatchWorks) {
  Mosquitto broker;
  ASSERT_TRUE(broker.ready());
  const std::string refused = "Failed to send mqtt requests to eventloop";
  // These topics fail after the connection is up, once per message, so with two messages the
  // summary names the same cause twice, joined by "; ". The length 11 keeps the NUL inside the
  // third topic.
  const struct {
    std::string topic;
    std::string cause;
  } cases[] = {
      {"todos/#", refused},
      {"todos/+/print", refused},
      {std::string("todos\0print", 11), "topic names must not contain U+0000"},
      {"", "topic names must not be empty"},
      {"todos/\x01", "topic names must be valid UTF-8 without control characters"},
  };
  for (const auto& c : cases) {
    Batch batch = batch_of(broker.url(), {"a", "b"});
    batch.topic = c.topic;
    Outcome run = publish(batch);
    EXPECT_EQ(run.text(), "Failed to publish 2 message(s): Message 1 enqueue failed: " + c.cause +
                              "; Message 2 enqueue failed: " + c.cause)
        << ::testing::PrintToString(run.lines);
    // With no message enqueued there is no acknowledgement to wait for.
    EXPECT_LT(run.took, 8s) << "the acknowledgement wait (10 s) must end at once";
    ASSERT_GE(run.lines.size(), 2u);
    EXPECT_EQ(run.lines[1], "err: MQTT: Message 1 enqueue failed: " + c.cause);
  }

  // A 10 MB message fails alone; the small one beside it is published.
  Outcome big = publish(batch_of(broker.url(), {std::string(10 * 1024 * 1024, 'x'), "small"}));
  // The size is that of the whole packet: 10,485,760 bytes of payload, 11 of topic, 2 for the
  // topic length, 2 for the packet id, and a header of 1 byte plus 4 for the remaining length make
  // 10,485,780.
  EXPECT_EQ(big.text(),
            "Failed to publish 1 message(s): Message 1 enqueue failed: packet of 10485780 bytes exceeds the maximum "
            "packet size of 262144 bytes");
  // The 5 bytes are the payload "small", so the message beside the oversized one did reach the
  // broker.
  EXPECT_EQ(broker.log_lines("'todos/print', ... (5 bytes)").size(), 1u);

  EXPECT_EQ(publish(batch_of(broker.url(), {"after"})).text(), "ok");
  // Five topic batches, the oversized one and the last one make 7 connections.
  EXPECT_TRUE(broker.log_lines("New client connected").size() >= 7u);
}

TEST(MqttPublisher, UnusableUrlsFailBeforeAnyConnection) {
  const struct {
    const char* url;
    const char* error;
  } cases[] = {
      {"localhost:1883", "Broker URL must include host"},
      {"192.168.0.1:1883", "Invalid broker URL: relative URL without a base"},
      {"mqtt://h:70000", "Invalid broker URL: invalid port number"},
      {"mqtt://", "Broker URL must include host"},
      {"mqtt:broker", "Broker URL must include host"},
  };
  for (const auto& c : cases) EXPECT_EQ(publish(batch_of(c.url, {"x"})).text(), c.error) << c.url;
  // An empty batch succeeds at once and looks at nothing.
  Outcome empty = publish(batch_of("::", {}));
  EXPECT_EQ(empty.text(), "ok");
  EXPECT_TRUE(empty.lines.empty());
}

// The credentials error, rather than a connection error, shows that the check comes before the
// connection attempt. The length 7 keeps the NUL in the password.
TEST(MqttPublisher, NulInCredentialsIsRefused) {
  Batch batch = batch_of("mqtt://127.0.0.1:1", {"x"});
  batch.auth = app::Auth{"alice", std::string("won\0der", 7)};
  EXPECT_EQ(publish(batch).text(), "MQTT credentials must not contain U+0000");
}

// The port was free a moment ago, so the connection is refused at once and the error line stands
// without a "Connected" line before it.
TEST(MqttPublisher, ClosedPortEndsTheTaskBeforeConnAck) {
  Outcome run = publish(batch_of("mqtt://127.0.0.1:" + std::to_string(test::free_loopback_port()), {"x"}));
  EXPECT_EQ(run.text(), "Connection task finished before ConnAck");
  EXPECT_EQ(run.lines, std::vector<std::string>{"err: MQTT EventLoop error: Connection refused"});
}

// Starts a TLS broker with a new CA for each test. Trust is switched on by pointing SSL_CERT_FILE
// at that CA, a setting of the whole process, so TearDown removes it; left in place it would carry
// over into later tests.
class MqttTls : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(broker.ready()); }
  void TearDown() override { ::unsetenv("SSL_CERT_FILE"); }
  // Uses the TLS port whatever the scheme, which lets one test speak plain MQTT to it.
  std::string url(const char* host, const char* scheme = "mqtts") const {
    return std::string(scheme) + "://" + host + ":" + std::to_string(broker.tls_port());
  }
  Outcome publish_to(const std::string& url) {
    Batch batch = batch_of(url, {"over tls"});
    batch.auth = alice();
    return publish(batch);
  }
  Mosquitto broker{{.password_file = true, .tls = true}};
};

TEST_F(MqttTls, TrustedCertificateForTheHostConnectsWithEachTlsScheme) {
  ::setenv("SSL_CERT_FILE", broker.ca_file().c_str(), 1);
  // The upper-case TLS checks that the scheme is matched without regard to case. The three batches
  // leave three log lines of 8 bytes, the length of "over tls".
  for (const char* scheme : {"mqtts", "ssl", "TLS"}) EXPECT_EQ(publish_to(url("localhost", scheme)).text(), "ok");
  EXPECT_EQ(broker.log_lines("'todos/print', ... (8 bytes)").size(), 3u);
}

// SSL_CERT_FILE is not set here, so the test CA is unknown and the handshake must fail before
// ConnAck.
TEST_F(MqttTls, UntrustedCertificateIsRefused) {
  Outcome run = publish_to(url("localhost"));
  EXPECT_EQ(run.text(), "Connection task finished before ConnAck");
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(run.lines[0].starts_with("err: MQTT EventLoop error: A TLS error occurred.")) << run.lines[0];
  EXPECT_NE(run.lines[0].find("certificate verify failed"), std::string::npos) << run.lines[0];
}

TEST_F(MqttTls, CertificateForAnotherHostNameIsRefused) {
  ::setenv("SSL_CERT_FILE", broker.ca_file().c_str(), 1);
  // The CA is trusted this time, but the certificate names localhost alone, so connecting by
  // address fails on the name and not on the chain.
  Outcome run = publish_to(url("127.0.0.1"));
  EXPECT_EQ(run.text(), "Connection task finished before ConnAck");
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_TRUE(run.lines[0].starts_with("err: MQTT EventLoop error: A TLS error occurred.")) << run.lines[0];
  EXPECT_NE(run.lines[0].find("host name verification failed"), std::string::npos) << run.lines[0];
}

// The exact error is left open; what counts is that the batch fails and no PUBLISH reaches the
// broker.
TEST_F(MqttTls, PlainSchemeOnTheTlsPortDoesNotPublish) {
  Outcome run = publish_to(url("localhost", "mqtt"));
  EXPECT_NE(run.text(), "ok");
  EXPECT_TRUE(broker.log_lines("Received PUBLISH").empty());
}

TEST(MqttFakeBroker, BrokerThatNeverAnswersTimesOutWithinTheConnAckWait) {
  FakeBroker broker(FakeBroker::Mode::NoConnAck);
  Outcome run = publish(batch_of(broker.url(), {"x"}));
  EXPECT_EQ(run.text(), "Timed out waiting for ConnAck from broker");
  // The lower bound shows that the wait really ran, the upper one that it ended; no message may go
  // out before ConnAck.
  EXPECT_GE(run.took, 5s);
  EXPECT_LT(run.took, 9s) << "the wait is bounded";
  EXPECT_EQ(broker.publishes(), 0);
}

TEST(MqttFakeBroker, RefusedConnectCode) {
  FakeBroker broker(FakeBroker::Mode::Refuse);
  Outcome run = publish(batch_of(broker.url(), {"x"}));
  EXPECT_EQ(run.text(), "Connection task finished before ConnAck");
  // The same text as with mosquitto, so the line depends on the return code and not on the broker.
  EXPECT_EQ(run.lines, std::vector<std::string>{"err: MQTT EventLoop error: Connection Refused: not authorised."});
}

TEST(MqttFakeBroker, MissingAcknowledgementsTimeOut) {
  FakeBroker broker(FakeBroker::Mode::Swallow);
  // QoS 1 waits for PUBACK and QoS 2 for PUBREC. The fake broker sends neither, so both runs last
  // the shortened 400 ms and fail.
  for (std::uint8_t qos : {1, 2}) {
    Outcome run = publish(batch_of(broker.url(), {"x"}, qos), short_acknowledgements());
    EXPECT_EQ(run.text(), "Failed to publish 1 message(s): Timed out waiting for MQTT acknowledgements");
    EXPECT_GE(run.took, 400ms);
  }
  // At QoS 0 nothing is awaited.
  EXPECT_EQ(publish(batch_of(broker.url(), {"x"}, 0)).text(), "ok");
}

TEST(MqttFakeBroker, DroppedConnectionMidBatchStopsThePublishing) {
  FakeBroker broker(FakeBroker::Mode::CloseAfter, 2);
  Batch batch = batch_of(broker.url(), {"1", "2", "3", "4", "5", "6"});
  // The pause gives the publisher time to notice the closed socket after message 2, before it
  // would enqueue message 3.
  batch.delay_ms = 100;

  Outcome run = publish(batch);

  // The lost connection counts as one failure, although four of the six messages were not
  // enqueued.
  EXPECT_EQ(run.text(), "Failed to publish 1 message(s): EventLoop failed during publishing");
  EXPECT_EQ(broker.publishes(), 2);
  EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                          [](const std::string& l) { return l.starts_with("out: MQTT: Enqueued message"); }),
            2);
  EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                          [](const std::string& l) { return l.starts_with("err: MQTT EventLoop error: "); }),
            1);
}

TEST(MqttFakeBroker, ConnectionLostBeforeTheAcknowledgementsIsNotASuccess) {
  FakeBroker broker(FakeBroker::Mode::Swallow);
  auto console = std::make_shared<RecordingConsole>();
  // Filled in by the batch thread and read after join(), so it needs no lock.
  std::optional<Result<void>> result;
  // publish_batch blocks until the acknowledgements arrive or fail, so it runs beside the test,
  // which has to drop the link meanwhile.
  std::thread batch([&] { result.emplace(publish_batch(batch_of(broker.url(), {"1", "2", "3"}), Timings{}, console)); });
  // Every message is out and the batch waits for their acknowledgements when the link drops.
  const auto lines = [&] { return console->lines(); };
  // Four lines are the connection and three enqueued messages. The broker's count is checked too,
  // because a message can be enqueued before it has arrived.
  ASSERT_TRUE(test::eventually([&] {
    return broker.publishes() == 3 && lines().size() == 4 && lines().back() == "out: MQTT: Enqueued message 3/3";
  }));
  // Lets the batch move from its last console line into the wait for acknowledgements.
  std::this_thread::sleep_for(100ms);
  broker.drop();
  batch.join();
  ASSERT_TRUE(result.has_value());
  ASSERT_FALSE(*result);
  EXPECT_EQ(result->error(),
            "Failed to publish 1 message(s): EventLoop failed before all acknowledgements arrived (3 pending)");
}

}  // namespace
}  // namespace quorvane::commands::mqtt
