/*
 * Turns a failure into the JSON event and envelope text that are posted. Frames come from the
 * calling thread's backtrace, whose symbol lines are split into module, function and address.
 * `make_event` puts these together with system details and replaces home folders in the finished
 * event, and `make_envelope` then serialises it behind its two header lines.
 */
#include "sentry/event.hpp"

#include <cxxabi.h>
#include <execinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <random>

namespace quorvane::sentry {
namespace {

void replace_all(std::string& s, const std::string& from, std::string_view to) {
  // The search resumes after the inserted text, so the replacement is not itself searched again.
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::string scrubbed(std::string s, const std::vector<std::string>& homes) {
  for (const std::string& home : homes) replace_all(s, home, "~");
  return s;
}

Json os_context() {
  struct utsname name {};
  Json os = {{"name", "Linux"}};
  Json device = Json::object();
  // If `uname` fails, the kernel version and architecture are simply left out.
  if (::uname(&name) == 0) {
    os["kernel_version"] = name.release;
    device["arch"] = name.machine;
  }
  return {{"os", os}, {"device", device}};
}

}  // namespace

std::string demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
  // "St13runtime_error" becomes "std::runtime_error"; a name that cannot be demangled is returned
  // as given.
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Splits a line such as "/lib/x.so(_Z3barv+0x1a) [0x7f00]" into package "/lib/x.so", function
// "bar()" and address "0x7f00". Parts that are not found stay empty.
Frame frame_from_symbol(std::string_view line) {
  Frame frame;
  const auto open = line.find('(');
  const auto close = line.find(')', open == std::string_view::npos ? 0 : open);
  const auto addr_open = line.rfind('[');
  const auto addr_close = line.rfind(']');
  if (addr_open != std::string_view::npos && addr_close != std::string_view::npos && addr_close > addr_open)
    frame.instruction_addr = std::string(line.substr(addr_open + 1, addr_close - addr_open - 1));
  // A line without parentheses, such as "./app [0x401]", gives the package "./app" and the address
  // but no function.
  if (open == std::string_view::npos || close == std::string_view::npos) {
    frame.package = std::string(line.substr(0, addr_open == std::string_view::npos ? line.size() : addr_open));
    while (!frame.package.empty() && frame.package.back() == ' ') frame.package.pop_back();
    return frame;
  }
  frame.package = std::string(line.substr(0, open));
  std::string symbol(line.substr(open + 1, close - open - 1));
  const auto plus = symbol.rfind('+');
  // The offset is cut off before demangling. For "(+0x1a)" nothing is left, and the function stays
  // empty.
  if (plus != std::string::npos) symbol.resize(plus);
  if (!symbol.empty()) frame.function = demangle(symbol.c_str());
  return frame;
}

std::vector<Frame> current_frames(int skip) {
  void* addresses[64];
  const int n = ::backtrace(addresses, 64);
  std::vector<Frame> frames;
  // The symbols come as one allocated block, so a single `free` releases them all. If the call
  // returns null, the frame list is empty.
  std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(addresses, n), std::free);
  // Entry 0 is `current_frames` itself, hence the extra 1; a `skip` of 1 also drops its caller. At
  // most 64 addresses are collected before skipping.
  for (int i = skip + 1; i < n; ++i) {
    if (symbols) frames.push_back(frame_from_symbol(symbols.get()[i]));
  }
  return frames;
}

std::string new_event_id() {
  std::random_device random;
  static constexpr char hex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 8; ++i) {
    unsigned word = random();
    // Takes the low 16 bits of each word, lowest digit first: 0x1a2b adds "b2a1". Eight words of
    // four digits give the 32 characters of an id.
    for (int j = 0; j < 4; ++j, word >>= 4) id += hex[word & 0xf];
  }
  return id;
}

std::string rfc3339(std::chrono::system_clock::time_point when) {
  using namespace std::chrono;
  // 1234 ms after the epoch splits into 1 second and 234 ms, which gives
  // "1970-01-01T00:00:01.234Z".
  const auto ms = duration_cast<milliseconds>(when.time_since_epoch()).count();
  const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char text[40];
  const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &tm);
  char fraction[8];
  std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(ms % 1000));
  return std::string(text, n) + fraction;
}

Json make_event(const Failure& failure, std::string_view event_id, std::string_view sdk_version,
                const std::vector<std::string>& homes) {
  Json frames = Json::array();
  // `backtrace` lists the innermost call first, while Sentry expects the oldest first, so the
  // order is reversed.
  for (auto it = failure.frames.rbegin(); it != failure.frames.rend(); ++it) {
    Json frame = Json::object();
    if (!it->instruction_addr.empty()) frame["instruction_addr"] = it->instruction_addr;
    if (!it->function.empty()) frame["function"] = it->function;
    if (!it->package.empty()) frame["package"] = it->package;
    frames.push_back(std::move(frame));
  }
  Json exception = {{"type", failure.type},
                    {"value", failure.value},
                    {"mechanism", {{"type", failure.mechanism}, {"handled", false}}}};
  if (!frames.empty()) exception["stacktrace"] = {{"frames", std::move(frames)}};
  Json event = {{"event_id", event_id},
                {"timestamp", rfc3339(failure.when)},
                {"platform", "native"},
                {"level", failure.fatal ? "fatal" : "error"},
                {"environment", kEnvironment},
                {"exception", {{"values", Json::array({std::move(exception)})}}},
                {"contexts", os_context()},
                {"sdk", {{"name", kSdkName}, {"version", sdk_version}}}};
  // Done last, so that it also reaches the exception text and the package paths of the frames.
  scrub_home(event, homes);
  return event;
}

std::string make_envelope(const Dsn& dsn, const Json& event, std::string_view sdk_version) {
  // Exception texts and paths may hold invalid UTF-8, on which a plain `dump` throws; here the bad
  // bytes are replaced instead.
  const std::string payload = event.dump(-1, ' ', false, Json::error_handler_t::replace);
  Json header = {{"event_id", event.value("event_id", "")},
                 {"sent_at", rfc3339(std::chrono::system_clock::now())},
                 {"dsn", dsn.text},
                 {"sdk", {{"name", kSdkName}, {"version", sdk_version}}}};
  // The length counts the bytes of the serialised payload, so the payload must be dumped first and
  // sent unchanged.
  Json item = {{"type", "event"}, {"length", payload.size()}};
  return header.dump() + "\n" + item.dump() + "\n" + payload + "\n";
}

// Works through nested arrays and objects; numbers, booleans and nulls are left alone. With home
// "/home/u", the string "/home/u/a.qvn" becomes "~/a.qvn".
void scrub_home(Json& value, const std::vector<std::string>& homes) {
  if (value.is_string()) {
    value = scrubbed(value.get<std::string>(), homes);
  } else if (value.is_array()) {
    for (Json& item : value) scrub_home(item, homes);
  } else if (value.is_object()) {
    // Keys are scrubbed too and cannot be changed in place, so the object is rebuilt. If two keys
    // become equal, the later one wins.
    Json out = Json::object();
    for (auto it = value.begin(); it != value.end(); ++it) {
      Json item = it.value();
      scrub_home(item, homes);
      out[scrubbed(it.key(), homes)] = std::move(item);
    }
    value = std::move(out);
  }
}

}  // namespace quorvane::sentry
