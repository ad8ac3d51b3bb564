/*
 * Swaps the program file for new bytes through a temporary file in the same folder.
 * install_program first compares the ELF identity of the bytes with the expected one, then writes,
 * sets permissions, syncs and renames, in that order; until the rename, the program's path still
 * leads to the old file. Errors before it remove the temporary file, and remove_leftovers clears
 * what a killed run could not.
 */
#include "commands/updater/installer.hpp"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>

#include "commands/updater/texts.hpp"

namespace quorvane::commands::updater {
namespace {

namespace fs = std::filesystem;

std::string errno_text(int error) { return std::strerror(error); }

bool refused_for_rights(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The prefix of the temporary files beside the program.
std::string temporary_prefix(const fs::path& program) { return "." + program.filename().string() + ".update-"; }

// Files of installs that were cut short (the program was killed) go first.
void remove_leftovers(const fs::path& program) {
  // Errors go to ec and are not reported: a folder that cannot be opened gives an empty walk, and
  // a file that cannot be removed does not stop the install.
  std::error_code ec;
  const std::string prefix = temporary_prefix(program);
  for (const auto& entry : fs::directory_iterator(program.parent_path(), ec)) {
    if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), ec);
  }
}

// write may take fewer bytes than asked, so the span shrinks by what was taken until it is empty.
// A call interrupted by a signal is repeated; on false, errno tells the cause.
bool write_all(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes = bytes.subspan(std::size_t(n));
  }
  return true;
}

Error failed(std::string_view what, const fs::path& path, int error) {
  return fail(texts::write_failed(what, path.string(), errno_text(error)));
}

}  // namespace

std::optional<ElfIdentity> elf_identity(std::span<const unsigned char> b) {
  // The size test comes first because the fields below are read by index. The 32-bit header, the
  // smaller one, is enough for them; a 64-bit file must also hold its own larger header.
  if (b.size() < sizeof(Elf32_Ehdr) || std::memcmp(b.data(), ELFMAG, SELFMAG) != 0) return std::nullopt;
  ElfIdentity id{b[EI_CLASS], b[EI_DATA], 0};
  if ((id.elf_class != ELFCLASS32 && id.elf_class != ELFCLASS64) ||
      (id.byte_order != ELFDATA2LSB && id.byte_order != ELFDATA2MSB) || b[EI_VERSION] != EV_CURRENT)
    return std::nullopt;
  if (id.elf_class == ELFCLASS64 && b.size() < sizeof(Elf64_Ehdr)) return std::nullopt;
  // e_type and e_machine follow e_ident in both classes.
  auto half = [&](std::size_t at) {
    // Combines two bytes in the file's own order, whatever the host's: 3E 00 in a little-endian
    // file gives 0x3E, or 62.
    return id.byte_order == ELFDATA2LSB ? std::uint16_t(b[at] | b[at + 1] << 8) : std::uint16_t(b[at] << 8 | b[at + 1]);
  };
  const std::uint16_t type = half(EI_NIDENT);
  // Position-independent executables are marked ET_DYN, so both types are accepted; object files
  // and core dumps are not.
  if (type != ET_EXEC && type != ET_DYN) return std::nullopt;
  id.machine = half(EI_NIDENT + 2);
  return id;
}

std::optional<ElfIdentity> running_identity() {
  std::ifstream in("/proc/self/exe", std::ios::binary);
  std::vector<unsigned char> header(sizeof(Elf64_Ehdr));
  in.read(reinterpret_cast<char*>(header.data()), std::streamsize(header.size()));
  // Cut to what was really read. If the file could not be opened, the header is empty and the
  // result is none.
  header.resize(std::size_t(in.gcount()));
  return elf_identity(header);
}

std::string platform_name() {
  utsname name{};
  ::uname(&name);
  return std::string("Linux ") + name.machine;
}

Result<void> check_replaceable(const fs::path& program) {
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fail(texts::not_a_program(program.string()));
  const fs::path folder = program.parent_path();
  // Creating a file and renaming over another both change the folder, so the right to write there
  // counts, not the one on the program file.
  if (::access(folder.c_str(), W_OK) != 0) return fail(texts::not_writable(program.string(), errno_text(errno)));
  return {};
}

Result<void> install_program(std::span<const unsigned char> bytes, const fs::path& program,
                             const ElfIdentity& expected) {
  // Bytes that are no ELF executable give none, which never equals an expected identity, so one
  // comparison covers both cases.
  if (elf_identity(bytes) != expected) return fail(texts::not_executable(platform_name()));
  struct stat st {};
  if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fail(texts::not_a_program(program.string()));
  remove_leftovers(program);

  // Staying in the program's folder keeps the later rename within one file system. mkostemp
  // overwrites the X's in place, so afterwards this string holds the real name.
  std::string temporary = (program.parent_path() / (temporary_prefix(program) + "XXXXXX")).string();
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (refused_for_rights(error)) return fail(texts::not_writable(program.string(), errno_text(error)));
    return failed("create a file beside", program, error);
  }
  // Callers pass errno as an argument, so it is read before close and unlink can change it.
  auto abandon = [&](std::string_view what, const fs::path& path, int error) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return failed(what, path, error);
  };
  if (!write_all(fd, bytes)) return abandon("write", temporary, errno);
  // mkostemp creates the file for its owner alone; without this step a program with mode 0755
  // would no longer run for other users.
  if (::fchmod(fd, st.st_mode & 07777) != 0) return abandon("set the permissions of", temporary, errno);
  // The data must be on disk before the rename, or a power loss could leave the program's name on
  // an incomplete file.
  if (::fsync(fd) != 0) return abandon("sync", temporary, errno);
  // Handled apart from abandon, which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    return failed("write", temporary, error);
  }
  if (::rename(temporary.c_str(), program.c_str()) != 0) {
    const int error = errno;
    ::unlink(temporary.c_str());
    if (refused_for_rights(error)) return fail(texts::not_writable(program.string(), errno_text(error)));
    return failed("replace", program, error);
  }
  // The new name reaches the disk with the folder.
  if (const int dir = ::open(program.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  // The folder sync is not checked: the new program is already in place by then, so the install
  // counts as done.
  return {};
}

}  // namespace quorvane::commands::updater
