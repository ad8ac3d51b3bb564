/*
 * Checks the broker URL code with two tables of inputs and expected texts. The first table sends
 * each input through parse_url and flattens the result with render, so one string comparison
 * covers scheme, host, port and error text. The second sends URLs through broker_endpoint, where
 * the missing port, the transport and the refusal of a URL without a host are decided. A failing
 * row is reported with its input and the loop goes on to the next one.
 */
#include <gtest/gtest.h>

#include "commands/mqtt/broker_url.hpp"
#include "commands/mqtt/endpoint.hpp"

namespace quorvane::commands::mqtt {
namespace {

// Scheme, host and port as "scheme|host|port" ("-" for an absent host or
// port), or "!" and the parser's text. The values are those of the WHATWG
// URL Standard's parser.
std::string render(const Result<ParsedUrl>& r) {
  // The mark keeps failures apart from successes in a single column, as no scheme begins with "!".
  if (!r) return "!" + r.error();
  const ParsedUrl& u = r.value();
  return u.scheme + "|" + (u.host ? *u.host : "-") + "|" + (u.port ? std::to_string(*u.port) : "-");
}

TEST(BrokerUrl, ParsesSchemeHostAndPortAsTheUrlStandardDoes) {
  const struct {
    const char* input;
    const char* expected;
  } cases[] = {
      // non-special schemes: opaque hosts keep their case, no IPv4 forms
      {"mqtt://Broker.Local:1883", "mqtt|Broker.Local|1883"},
      {"MQTTS://h", "mqtts|h|-"},
      {"m+q.t-t://h", "m+q.t-t|h|-"},
      {"mqtt://u:p@h:1/x?y#z", "mqtt|h|1"},
      {"mqtt://a@b@c", "mqtt|c|-"},
      {"mqtt://h?x", "mqtt|h|-"},
      {"mqtt://h:", "mqtt|h|-"},
      {"mqtt://h:0", "mqtt|h|0"},
      {"mqtt://h:065535", "mqtt|h|65535"},
      {"mqtt://h:80", "mqtt|h|80"},
      {"  mqtt://h\t:1\n5 ", "mqtt|h|15"},
      {"mqtt://bröker", "mqtt|br%C3%B6ker|-"},
      {"mqtt://a%00b", "mqtt|a%00b|-"},
      {"mqtt://0x7f.1", "mqtt|0x7f.1|-"},
      {"mqtt://[::1]:1883", "mqtt|[::1]|1883"},
      {"mqtt://", "mqtt||-"},
      {"mqtt:host", "mqtt|-|-"},
      {"localhost:1883", "localhost|-|-"},
      // special schemes: default ports dropped, IDNA, IPv4 number forms
      {"ws://broker:80", "ws|broker|-"},
      {"wss://b:443", "wss|b|-"},
      {"ftp://b:21", "ftp|b|-"},
      {"http://B:81", "http|b|81"},
      {"http:host:81", "http|host|81"},
      {"http:\\\\h\\x", "http|h|-"},
      {"http://bröker.de", "http|xn--brker-kua.de|-"},
      {"http://a%41b", "http|aab|-"},
      {"http://a..b", "http|a..b|-"},
      {"http://0x7f.1/", "http|127.0.0.1|-"},
      {"http://1.2.3", "http|1.2.0.3|-"},
      {"http://4294967295", "http|255.255.255.255|-"},
      {"http://[::FFFF:1.2.3.4]", "http|[::ffff:102:304]|-"},
      {"mqtt://[1:0:0:2:0:0:0:3]", "mqtt|[1:0:0:2::3]|-"},
      {"mqtt://[0:0:1::]", "mqtt|[0:0:1::]|-"},
      {"mqtt://[1:2:3:4:5:6:7:8]", "mqtt|[1:2:3:4:5:6:7:8]|-"},
      {"file:///x", "file|-|-"},
      {"file://host/x", "file|host|-"},
      {"file://localhost/x", "file|-|-"},
      // failures
      {"192.168.0.1:1883", "!relative URL without a base"},
      {"::", "!relative URL without a base"},
      {"", "!relative URL without a base"},
      {"1mqtt://h", "!relative URL without a base"},
      {"mqtt://h:70000", "!invalid port number"},
      {"mqtt://h:12a", "!invalid port number"},
      {"mqtt://:1883", "!empty host"},
      {"mqtt://user@", "!empty host"},
      {"http://", "!empty host"},
      {"mqtt://a b", "!invalid domain character"},
      {"mqtt://a<b", "!invalid domain character"},
      {"mqtt://h\\x", "!invalid domain character"},
      {"http://a^b", "!invalid domain character"},
      {"http://a%b", "!invalid domain character"},
      {"http://a%00b", "!invalid domain character"},
      {"mqtt://[::1", "!invalid IPv6 address"},
      {"mqtt://[zz]", "!invalid IPv6 address"},
      {"http://1.2.3.256/", "!invalid IPv4 address"},
      {"http://999999999999/", "!invalid IPv4 address"},
      {"http://0x100000000/", "!invalid IPv4 address"},
      {"http://a.1", "!invalid IPv4 address"},
      {"http://xn--a.com", "!invalid international domain name"},
  };
  for (const auto& c : cases) EXPECT_EQ(render(parse_url(c.input)), c.expected) << c.input;
}

TEST(BrokerUrl, EndpointTakesTheSchemesDefaultPortAndTransport) {
  const struct {
    const char* url;
    const char* expected;  // host:port and "tls" or "tcp", or the failure
  } cases[] = {
      {"mqtt://broker", "broker:1883 tcp"},
      {"mqtts://broker", "broker:8883 tls"},
      {"MqttS://broker", "broker:8883 tls"},
      {"ssl://broker", "broker:8883 tls"},
      {"tls://broker", "broker:8883 tls"},
      {"tls://broker:1883", "broker:1883 tls"},
      {"tcp://broker", "broker:1883 tcp"},
      {"ws://broker:80", "broker:1883 tcp"},
      {"wss://broker", "broker:1883 tcp"},
      {"mqtt://[::1]:1884", "::1:1884 tcp"},
      {"mqtt://", "Broker URL must include host"},
      {"localhost:1883", "Broker URL must include host"},
      {"192.168.0.1:1883", "Invalid broker URL: relative URL without a base"},
  };
  for (const auto& c : cases) {
    auto e = broker_endpoint(c.url);
    // The error is read only when there is no value, so rows for failures and for endpoints can
    // share one column.
    const std::string got =
        e ? e.value().host + ":" + std::to_string(e.value().port) + (e.value().tls ? " tls" : " tcp") : e.error();
    EXPECT_EQ(got, c.expected) << c.url;
  }
}

}  // namespace
}  // namespace quorvane::commands::mqtt
