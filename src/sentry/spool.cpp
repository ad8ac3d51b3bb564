/*
 * Carries a fatal signal's report from the dying process to a later run through a small text file.
 * install_signal_spool prepares paths, stack and earlier actions in globals, since the handler
 * must not allocate; on_fatal_signal then writes the file and passes the signal on. In the later
 * run spooled_reports lists the files and read_spooled_report parses them. Writer and reader must
 * agree on the layout: the magic line, "signal N", "time N", "frames", then one line per frame.
 */
#include "sentry/spool.hpp"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace quorvane::sentry {
namespace {

constexpr const char* kMagic = "quorvane-crash 1";
constexpr const char* kExtension = ".report";
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// Filled before the handler is installed, only read inside it.
char g_temporary[PATH_MAX];
char g_report[PATH_MAX];
// The first to set this writes the report; a second fatal signal, in this or another thread, finds
// it true and goes straight to the earlier action.
std::atomic<bool> g_reported{false};
// Indexed by signal number; only the entries of kSignals are filled.
struct sigaction g_previous[NSIG];
alignas(16) char g_alternate_stack[64 * 1024];

// write may take only part of the text, so this goes on from where it stopped, and gives up on an
// error.
void put(int fd, const char* s) {
  std::size_t n = std::strlen(s);
  while (n > 0) {
    const ssize_t w = ::write(fd, s, n);
    if (w <= 0) return;
    s += w;
    n -= static_cast<std::size_t>(w);
  }
}

// Formats without the library's printf family, which is not async-signal-safe. Digits fill the
// buffer from the end: 11 puts '1' at index 22 and '1' at 21, then prints from there. The do loop
// makes 0 print as "0".
void put_number(int fd, long long value) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  const bool negative = value < 0;
  // Negating in unsigned arithmetic also works for the smallest long long, whose positive value
  // would overflow.
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && i > 1);
  if (negative) digits[--i] = '-';
  put(fd, digits + i);
}

void on_fatal_signal(int signal, siginfo_t*, void*) {
  if (!g_reported.exchange(true)) {
    const int fd = ::open(g_temporary, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd >= 0) {
      put(fd, kMagic);
      put(fd, "\nsignal ");
      put_number(fd, signal);
      put(fd, "\ntime ");
      put_number(fd, static_cast<long long>(::time(nullptr)));
      put(fd, "\nframes\n");
      void* frames[64];
      const int n = ::backtrace(frames, 64);
      ::backtrace_symbols_fd(frames, n, fd);
      ::fsync(fd);
      ::close(fd);
      ::rename(g_temporary, g_report);
    }
  }
  // The usual course: the earlier action, raised again once this handler returns.
  ::sigaction(signal, &g_previous[signal], nullptr);
  ::raise(signal);
}

bool copy_path(char* to, const std::string& from) {
  // The 1 is for the terminating null.
  if (from.size() + 1 > PATH_MAX) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

std::string signal_name(int signal) {
  const char* abbrev = ::sigabbrev_np(signal);
  // sigabbrev_np gives "SEGV" for SIGSEGV and null for a signal it has no name for.
  return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(signal);
}

}  // namespace

// A second call would store on_fatal_signal itself as the earlier action, and the raised signal
// would then come back to it without end.
void install_signal_spool(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string base = (folder / ("crash-" + std::to_string(::getpid()))).string();
  // The handler writes to ".tmp" and renames at the end; spooled_reports skips that extension, so
  // a half-written file is not taken for a report. A path that is too long leaves the signals
  // untouched.
  if (!copy_path(g_temporary, base + ".tmp") || !copy_path(g_report, base + kExtension)) return;
  // backtrace loads its unwinder on first use, which is not safe in a handler.
  void* prime[1];
  ::backtrace(prime, 1);
  // After a stack overflow the normal stack has no room for the handler. sigaltstack applies to
  // the calling thread only.
  stack_t alternate{};
  alternate.ss_sp = g_alternate_stack;
  alternate.ss_size = sizeof g_alternate_stack;
  ::sigaltstack(&alternate, nullptr);
  struct sigaction action {};
  action.sa_sigaction = on_fatal_signal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal : kSignals) ::sigaction(signal, &action, &g_previous[signal]);
}

// Sets the handler's own flag, so a signal that follows, such as the SIGABRT of abort, writes no
// file but still ends the program.
void mark_ending_reported() { g_reported = true; }

std::vector<std::filesystem::path> spooled_reports(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code ec;
  // A missing folder only sets ec and gives an empty loop.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file(ec) || entry.path().extension() != kExtension) continue;
    found.emplace_back(entry.last_write_time(ec), entry.path());
  }
  // Pairs compare by time first, then by path when times are equal.
  std::sort(found.begin(), found.end());
  std::vector<std::filesystem::path> out;
  for (auto& [when, path] : found) out.push_back(std::move(path));
  return out;
}

std::optional<Failure> read_spooled_report(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != kMagic) return std::nullopt;
  int signal = 0;
  long long when = 0;
  bool frames = false;
  Failure failure;
  failure.mechanism = "signalhandler";
  failure.fatal = true;
  while (std::getline(in, line)) {
    // Once "frames" was seen, each line that isn't empty is a frame, even one that starts like a
    // field.
    if (frames) {
      if (!line.empty()) failure.frames.push_back(frame_from_symbol(line));
    } else if (line.rfind("signal ", 0) == 0) {
      signal = std::atoi(line.c_str() + 7);
    } else if (line.rfind("time ", 0) == 0) {
      when = std::atoll(line.c_str() + 5);
    } else if (line == "frames") {
      frames = true;
    }
  }
  // Also catches a report without a signal line, or with one that isn't a number, as signal is
  // then 0.
  if (signal <= 0 || signal >= NSIG) return std::nullopt;
  // The innermost frames are the handler's own.
  if (failure.frames.size() > 2) failure.frames.erase(failure.frames.begin(), failure.frames.begin() + 2);
  failure.type = signal_name(signal);
  failure.value = ::strsignal(signal);
  failure.when = std::chrono::system_clock::from_time_t(static_cast<std::time_t>(when));
  return failure;
}

}  // namespace quorvane::sentry
