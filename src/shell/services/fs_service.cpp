/*
 * Carries out the page's file commands with POSIX calls and reports each failure as text naming
 * the operation, the path and the cause. FsService checks the command's name, then queues a job
 * that runs fs_command on another thread and answers the call from there. fs_command looks the
 * name up in kCommands and runs the entry with an Args, which checks the arguments as the command
 * asks for them. The Kind in the same table decides whether the job runs on its own or in the
 * shared queue of changes.
 */
#include "shell/services/fs_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "shell/application.hpp"
#include "shell/files/posix_file.hpp"

namespace quorvane::shell::services {
namespace {

using namespace fs_text;

std::string os_failure(std::string_view operation, std::string_view path, std::string_view cause) {
  std::string text(operation);
  text += kFailedForPath;
  text += path;
  text += ": ";
  text += cause;
  return text;
}

// For failures that come as an errno value; callers must pass errno before another call can
// overwrite it.
std::string os_failure(std::string_view operation, std::string_view path, int error_number) {
  return os_failure(operation, path, files::os_cause(error_number));
}

// The offset of the first byte that breaks UTF-8 (overlong forms, surrogates
// and values past U+10FFFF included), or none.
std::optional<std::size_t> invalid_utf8_at(std::string_view s) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const std::size_t n = s.size();
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    // Narrowed below for four lead bytes. This range alone rejects overlong forms, surrogates and
    // values past U+10FFFF; later bytes need only the plain continuation test.
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    // C0 and C1 could only start overlong forms, so two-byte sequences begin at C2. Those two,
    // stray continuation bytes and F5 upwards end in the last branch.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      // E0 80 80 would spell U+0000 in three bytes, and ED A0 80 would be the surrogate U+D800;
      // both fail on their second byte.
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      // F0 needs at least 90 to reach U+10000, and F4 8F BF BF is U+10FFFF, the last valid value.
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return i;
    }
    // The offset is that of the sequence's first byte, also when the text ends inside it: for 61
    // C3 28 the answer is 1, and for 61 E2 82 it is 1 too.
    if (i + 1 >= n || p[i + 1] < low || p[i + 1] > high) return i;
    for (std::size_t k = 2; k < length; ++k) {
      if (i + k >= n || (p[i + k] & 0xC0) != 0x80) return i;
    }
    i += length;
  }
  return std::nullopt;
}

// Reads the argument object of one command; each accessor answers the
// command's error text for a missing or mistyped key.
class Args {
 public:
  // Keeps only a view of the name and a reference to the arguments, so an Args must not outlive
  // either of them.
  Args(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // A string holding a NUL is refused because the system calls stop at the first one and would act
  // on a different, shorter path.
  Result<std::string> path(std::string_view key) const {
    Result<std::string> value = string(key);
    if (value && files::has_nul(value.value())) return invalid(key, files::kNulInPath);
    return value;
  }

  Result<std::string> string(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return missing(key);
    if (!value->is_string()) return mistyped(key, kExpectedString, *value);
    return value->get<std::string>();
  }

  Result<std::string> bytes(std::string_view key) const {
    const Json* value = find(key);
    if (!value) return missing(key);
    if (!value->is_array()) return mistyped(key, kExpectedBytes, *value);
    std::string out;
    out.reserve(value->size());
    for (const Json& element : *value) {
      // Negative numbers and fractions are refused along with values over 255. The test is on the
      // stored type: a Json made in C++ from a signed int fails it even when the value is in
      // range. The error quotes the offending element, not the array.
      if (!element.is_number_unsigned() || element.get<std::uint64_t>() > 255) {
        return mistyped(key, kExpectedBytes, element);
      }
      out.push_back(static_cast<char>(element.get<std::uint64_t>()));
    }
    return out;
  }

  // A flag of the optional "options" object; absent or null gives the fallback.
  Result<bool> option(std::string_view flag, bool fallback) const {
    const Json* options = find("options");
    if (!options || options->is_null()) return fallback;
    if (!options->is_object()) return mistyped("options", kExpectedObject, *options);
    auto it = options->find(flag);
    if (it == options->end() || it->is_null()) return fallback;
    if (!it->is_boolean()) {
      // The error is filed under the key options, so the flag's own name has to go into the
      // description.
      return mistyped("options", std::string(kExpectedBoolean) + " for `" + std::string(flag) + "`", *it);
    }
    return it->get<bool>();
  }

 private:
  // Arguments that are not an object count as having no keys: required keys are then reported
  // missing and options take their fallbacks.
  const Json* find(std::string_view key) const {
    if (!args_.is_object()) return nullptr;
    auto it = args_.find(key);
    return it == args_.end() ? nullptr : &*it;
  }

  Error invalid(std::string_view key, std::string_view description) const {
    std::string text(kInvalidArgs);
    text += key;
    text += kForCommand;
    text += command_;
    text += kArgsSeparator;
    text += description;
    return fail(std::move(text));
  }

  Error missing(std::string_view key) const {
    return invalid(key, "command " + std::string(command_) + " " + std::string(kMissingKey) + std::string(key));
  }

  // Numbers are shown by value and everything else by type only, so 256 in a byte array reads
  // "found 256" while a string reads "found string" without its content.
  Error mistyped(std::string_view key, std::string_view expected, const Json& found) const {
    return invalid(key, std::string(expected) + ", found " + (found.is_number() ? found.dump() : found.type_name()));
  }

  std::string_view command_;
  const Json& args_;
};

// The read is tried only after a successful open, so err holds the first failure and one report
// serves both steps.
Result<std::string> read_bytes(const std::string& path) {
  files::Fd fd;
  std::string bytes;
  int err = files::open_regular(path, fd);
  if (!err) err = files::read_all(fd.get(), bytes);
  if (err) return fail(os_failure("read", path, files::read_cause(err)));
  return bytes;
}

Result<Json> write_bytes(const Args& args, std::string_view operation, const std::string& path,
                         const std::string& bytes) {
  // Both options are read before the file is opened; a mistyped one must fail before O_TRUNC could
  // empty the file.
  Result<bool> append = args.option("append", false);
  if (!append) return fail(append.error());
  Result<bool> create = args.option("create", true);
  if (!create) return fail(create.error());
  // Without options an existing file is emptied and a missing one created. With append true and
  // create false the flags are O_WRONLY, O_CLOEXEC and O_APPEND, so a missing file is an error.
  // The mode 0666 below is reduced by the process's umask.
  int flags = O_WRONLY | O_CLOEXEC | (append.value() ? O_APPEND : O_TRUNC) | (create.value() ? O_CREAT : 0);
  files::Fd fd;
  if (int err = files::open_for_writing(path, flags, 0666, fd)) return fail(os_failure(operation, path, err));
  if (int err = files::write_all(fd.get(), bytes)) return fail(os_failure(operation, path, err));
  // Closing is checked as well, because some file systems, NFS among them, report a failed write
  // only then.
  if (int err = fd.close()) return fail(os_failure(operation, path, err));
  return Json(nullptr);
}

Result<Json> read_text_file(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  Result<std::string> bytes = read_bytes(path.value());
  if (!bytes) return fail(bytes.error());
  // One bad byte refuses the whole file, since a JSON string has to be UTF-8. read_file is the way
  // to get such content.
  if (auto at = invalid_utf8_at(bytes.value())) {
    return fail(os_failure("read", path.value(), std::string(kNotUtf8) + std::to_string(*at) + ")"));
  }
  return Json(std::move(bytes.value()));
}

Result<Json> read_file(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  Result<std::string> bytes = read_bytes(path.value());
  if (!bytes) return fail(bytes.error());
  Json out = Json::array();
  // Works on the underlying array so that its space can be reserved once for the whole file.
  auto& array = out.get_ref<Json::array_t&>();
  array.reserve(bytes.value().size());
  // The cast matters where char is signed: byte FF would otherwise become -1 instead of 255, and
  // write_file would refuse it on the way back.
  for (char c : bytes.value()) array.emplace_back(static_cast<std::uint8_t>(c));
  return out;
}

Result<Json> write_text_file(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  Result<std::string> data = args.string("data");
  if (!data) return fail(data.error());
  return write_bytes(args, "write", path.value(), data.value());
}

Result<Json> write_file(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  // The data is fully checked before write_bytes opens the file, so a bad element leaves the file
  // as it was.
  Result<std::string> data = args.bytes("data");
  if (!data) return fail(data.error());
  return write_bytes(args, "write", path.value(), data.value());
}

Result<Json> exists(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  // stat follows links, so a dangling link counts as absent. So does a path that cannot be
  // examined, for instance for lack of permission; only a bad argument is an error.
  struct stat st {};
  return Json(::stat(path.value().c_str(), &st) == 0);
}

Result<Json> remove(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  Result<bool> recursive = args.option("recursive", false);
  if (!recursive) return fail(recursive.error());
  const std::string& p = path.value();
  struct stat st {};
  // lstat looks at the link itself: a link to a folder is not a directory here and is unlinked,
  // leaving its target alone. A missing path is a failure, not a silent success.
  if (::lstat(p.c_str(), &st) != 0) return fail(os_failure("remove", p, errno));
  if (!S_ISDIR(st.st_mode)) {
    if (::unlink(p.c_str()) != 0) return fail(os_failure("remove", p, errno));
  } else if (recursive.value()) {
    std::error_code ec;
    // Removes the tree without following links inside it. A failure partway leaves the rest in
    // place, with what was already deleted gone.
    std::filesystem::remove_all(p, ec);
    if (ec) return fail(os_failure("remove", p, ec.value()));
  } else if (::rmdir(p.c_str()) != 0) {
    return fail(os_failure("remove", p, errno));
  }
  return Json(nullptr);
}

Result<Json> rename(const Args& args) {
  Result<std::string> from = args.path("oldPath");
  if (!from) return fail(from.error());
  Result<std::string> to = args.path("newPath");
  if (!to) return fail(to.error());
  // An existing file at the new path is replaced. A move to another file system fails, as rename
  // does not copy.
  if (::rename(from.value().c_str(), to.value().c_str()) != 0) {
    // Both paths stand in the path's place, giving "rename failed for path a to b: " and the
    // cause.
    return fail(os_failure("rename", from.value() + std::string(kRenameTo) + to.value(), errno));
  }
  return Json(nullptr);
}

// Creates an empty file, or empties an existing one.
Result<Json> create(const Args& args) {
  Result<std::string> path = args.path("path");
  if (!path) return fail(path.error());
  files::Fd fd;
  if (int err = files::open_for_writing(path.value(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666, fd)) {
    return fail(os_failure("create", path.value(), err));
  }
  // Nothing was written, but a close that fails is still reported, as in write_bytes.
  if (int err = fd.close()) return fail(os_failure("create", path.value(), err));
  return Json(nullptr);
}

// Reads change nothing, so they need no place in the order of the changes.
enum class Kind { Reads, Changes };

struct Command {
  std::string_view name;
  Result<Json> (*run)(const Args&);
  Kind kind;
};

// The single list of commands: lookup, the published names and the choice of thread all derive
// from it. An entry that alters files must be marked Changes, or it would run outside the queue
// and could overtake an earlier write.
constexpr std::array kCommands{
    Command{"create", create, Kind::Changes},
    Command{"exists", exists, Kind::Reads},
    Command{"read_file", read_file, Kind::Reads},
    Command{"read_text_file", read_text_file, Kind::Reads},
    Command{"remove", remove, Kind::Changes},
    Command{"rename", rename, Kind::Changes},
    Command{"write_file", write_file, Kind::Changes},
    Command{"write_text_file", write_text_file, Kind::Changes},
};

// Computed at compile time from kCommands. It has static storage, so the span that
// fs_command_names returns stays valid.
constexpr auto kNames = [] {
  std::array<std::string_view, kCommands.size()> names{};
  for (std::size_t i = 0; i < kCommands.size(); ++i) names[i] = kCommands[i].name;
  return names;
}();

// The result points into the static table and may be kept; it is null for an unknown name.
const Command* find_command(std::string_view name) {
  for (const Command& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace

Result<Json> fs_command(std::string_view command, const Json& args) {
  // The temporary Args lives until run returns, which is long enough because the commands work
  // synchronously.
  if (const Command* entry = find_command(command)) return entry->run(Args(command, args));
  return fail(std::string(kNotFoundPrefix) + std::string(command) + std::string(kNotFoundSuffix));
}

std::span<const std::string_view> fs_command_names() { return kNames; }

bool fs_command_only_reads(std::string_view command) {
  const Command* entry = find_command(command);
  // An unknown name answers false, which puts it on the side of the changes.
  return entry && entry->kind == Kind::Reads;
}

}  // namespace quorvane::shell::services

namespace quorvane::shell {
namespace {

class FsService final : public Service {
 public:
  FsService() : Service("fs") {}
  bool handle(Application& app, const CallPtr& call, std::string_view command) override {
    const auto names = services::fs_command_names();
    // Unknown names are turned down here, before a job is queued, so that handle can return false.
    if (std::find(names.begin(), names.end(), command) == names.end()) return false;
    // The name is copied because the view may be gone by the time the job runs; the captured call
    // keeps the arguments reachable.
    auto run = [call, command = std::string(command)] {
      Result<Json> result = services::fs_command(command, call->args());
      if (result) call->resolve(result.value());
      else call->reject(result.error());
    };
    // A read that never returns (a stalled mount) holds only its own thread.
    // The changes share one queue, which keeps the page's order: a write,
    // then a rename of that file.
    if (services::fs_command_only_reads(command)) app.runtime().spawn_blocking(std::move(run));
    else app.runtime().spawn_serial("fs", std::move(run));
    return true;
  }
};

}  // namespace

std::unique_ptr<Service> make_fs_service() { return std::make_unique<FsService>(); }

}  // namespace quorvane::shell
