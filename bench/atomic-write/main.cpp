// atomic_write of a 5 MB document (or of the bytes of a given file) beside
// the floor: a plain write + fsync + rename of the same bytes, and the floor
// with the folder synchronisation.
//   bench_atomic_write [folder] [runs] [content file]
#include <fcntl.h>
#include <stdlib.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "commands/file_operations/atomic_write.hpp"
#include "measure.hpp"
#include "shell/files/posix_file.hpp"

namespace {

using quorvane::Result;
namespace files = quorvane::shell::files;

// Repeats one item, changing only the number in its position, until the text is within 200 bytes
// of the wanted size. The subtraction is unsigned, so bytes must be well above 200 or the limit
// wraps round to a huge number.
std::string document(std::size_t bytes) {
  std::string out = "[";
  for (int i = 0; out.size() < bytes - 200; ++i) {
    out += R"({"id":"k0x7m2p9q4r8s1t6u3v5w0","parent_id":"root","position":"a)" + std::to_string(i) +
           R"(","text":"An item of the benchmark document","finished":false,"finishedAt":null,)"
           R"("createdAt":"2025-03-01T08:05:09.042Z","updatedAt":"2025-03-01T08:05:09.042Z"},)";
  }
  // The comma after the last item becomes the closing bracket, so the loop needs no special case
  // for it.
  out.back() = ']';
  return out;
}

// Each step runs only while err is 0, so the error returned is that of the first step that failed,
// and a failed write never reaches the rename.
Result<void> plain_write(const std::string& path, const std::string& content) {
  const std::string temporary = path + ".tmp";
  files::Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  int err = fd.valid() ? 0 : errno;
  if (!err) err = files::write_all(fd.get(), content);
  // The bytes must be on disk before the rename, or a crash could leave the final name on
  // incomplete content.
  if (!err && ::fsync(fd.get()) != 0) err = errno;
  if (!err) err = fd.close();
  if (!err && ::rename(temporary.c_str(), path.c_str()) != 0) err = errno;
  if (err) return quorvane::fail(files::os_cause(err));
  return {};
}

// The floor plus the folder synchronisation that atomic_write adds.
Result<void> plain_write_folder_sync(const std::string& path, const std::string& content) {
  Result<void> written = plain_write(path, content);
  if (!written) return written;
  // The rename changes the folder's entry, which the fsync of the file does not cover.
  if (int err = files::sync_folder(std::filesystem::path(path).parent_path().string())) {
    return quorvane::fail(files::os_cause(err));
  }
  return {};
}

// As the page saves: with the stamp of the version it wrote last.
Result<void> save_as_the_page(const std::string& path, const std::string& content) {
  // Lives across calls: each save passes the stamp that the last successful one returned. There is
  // one stamp for the whole process, so this function can serve only one path.
  static std::string last_seen;
  auto written = quorvane::commands::file_operations::atomic_write(path, content, last_seen);
  if (!written) return quorvane::fail(written.error());
  last_seen = written.value().stamp;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "quorvane-bench-atomic-write-XXXXXX";
  const bool own_folder = argc <= 1;
  if (own_folder) {
    // mkdtemp replaces the X characters in place, so it needs a writable copy, from which the real
    // folder name is then read.
    std::string pattern = folder.string();
    if (!::mkdtemp(pattern.data())) return 1;
    folder = pattern;
  }
  // atoi gives 0 for text that is no number, and max turns that into one run.
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
  std::string content;
  if (argc > 3) {
    std::ifstream in(argv[3], std::ios::binary);
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  } else {
    content = document(5u << 20);
  }
  struct statfs sfs {};
  ::statfs(folder.c_str(), &sfs);

  std::printf("atomic_write of a %.1f MB document, %d runs each, in %s (file system 0x%lx)\n",
              static_cast<double>(content.size()) / (1 << 20), runs, folder.c_str(),
              static_cast<unsigned long>(sfs.f_type));
  // Each of the three writers has its own target, so doc.qvn is changed by save_as_the_page alone
  // and its remembered stamp stays in step.
  const auto floor = quorvane::bench::time_writes("write + fsync + rename", plain_write, (folder / "floor.qvn").string(),
                                                  content, runs);
  const auto floor_sync = quorvane::bench::time_writes("floor + folder fsync", plain_write_folder_sync,
                                                       (folder / "floor-sync.qvn").string(), content, runs);
  const auto ours = quorvane::bench::time_writes("atomic_write", save_as_the_page,
                                                 (folder / "doc.qvn").string(), content, runs);
  quorvane::bench::print(floor);
  quorvane::bench::print(floor_sync);
  quorvane::bench::print(ours);
  std::printf("  ratio atomic_write / floor:  median %.2f   p95 %.2f\n", ours.median_ms / floor.median_ms,
              ours.p95_ms / floor.p95_ms);
  // A folder named by the caller is kept, with the files written into it.
  if (own_folder) fs::remove_all(folder);
  return 0;
}
