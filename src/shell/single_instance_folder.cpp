/*
 * Finds the folder that holds the instance socket and brings it into a state only its user can
 * enter. instance_folder creates the path or examines what already stands there, removes a link or
 * file of this user, and hands a folder with any other mode than 0700 to make_private. An entry
 * owned by someone else ends the search with an error. Repairs gather as texts in the result, and
 * a later failure returns the error without them.
 */
#include "shell/single_instance_folder.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "shell/single_instance_texts.hpp"

namespace quorvane::shell {
namespace {

namespace texts = single_instance_texts;

// Reads errno, so it has to come straight after the failed call, before anything else can change
// it.
std::string cannot(std::string_view what, const std::filesystem::path& path) {
  return "cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

// Makes a folder of this user 0700 through a descriptor that refuses links,
// then removes the entries the guard uses that another user left in it.
Result<void> make_private(const std::filesystem::path& folder, uid_t uid, std::vector<std::string>& repairs) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return fail(cannot("open", folder));
  struct stat st {};
  Result<void> done;
  if (::fstat(fd, &st) != 0) {
    done = fail(cannot("read", folder));
  } else if (st.st_uid != uid) {
    done = fail(texts::foreign_entry(folder, st.st_uid));
  } else if (::fchmod(fd, 0700) != 0) {
    done = fail(cannot("change the mode of", folder));
  } else {
    // st was read before fchmod, so the note shows the old mode, such as 0755. The mode is changed
    // before the entries are looked at, because in a folder still open to others a removed entry
    // could be put back.
    repairs.push_back(texts::made_private(folder, st.st_mode & 07777));
    for (const char* name : {kInstanceSocketName, kInstanceLockName}) {
      struct stat entry {};
      if (::fstatat(fd, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || entry.st_uid == uid) continue;
      if (::unlinkat(fd, name, S_ISDIR(entry.st_mode) ? AT_REMOVEDIR : 0) != 0) {
        done = fail(cannot("remove", folder / name));
        break;
      }
      repairs.push_back(texts::removed_foreign(folder / name));
    }
  }
  ::close(fd);
  return done;
}

}  // namespace

std::filesystem::path instance_folder_path(const std::string& identifier) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // With identifier "app" and user 1000 this gives "/run/user/1000/app" for a runtime folder of
  // "/run/user/1000", or "/tmp/app-1000" in the fallback. A relative value counts as unset.
  if (runtime && runtime[0] == '/') return std::filesystem::path(runtime) / identifier;
  std::error_code ec;
  std::filesystem::path temporary = std::filesystem::temp_directory_path(ec);
  if (ec) temporary = "/tmp";
  return temporary / (identifier + "-" + std::to_string(::getuid()));
}

Result<InstanceFolder> instance_folder(const std::string& identifier) {
  const uid_t uid = ::getuid();
  InstanceFolder found{instance_folder_path(identifier), {}};
  const std::filesystem::path& folder = found.path;
  // A link or file of ours is removed and the folder made anew; twice is enough
  // unless something keeps putting one back.
  for (int attempt = 0; attempt < 3; ++attempt) {
    if (::mkdir(folder.c_str(), 0700) == 0) {
      if (::chmod(folder.c_str(), 0700) != 0) return fail(cannot("change the mode of", folder));  // whatever the umask
    } else if (errno != EEXIST) {
      return fail(cannot("create", folder));
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) return fail(cannot("read", folder));
    // lstat reports a link itself, not its target, and the owner is checked before anything is
    // removed or changed.
    if (st.st_uid != uid) return fail(texts::foreign_entry(folder, st.st_uid));
    if (!S_ISDIR(st.st_mode)) {
      if (::unlink(folder.c_str()) != 0) return fail(cannot("remove", folder));
      found.repairs.push_back(texts::replaced_entry(folder, S_ISLNK(st.st_mode)));
      continue;
    }
    if ((st.st_mode & 07777) != 0700) {
      if (auto made = make_private(folder, uid, found.repairs); !made) return fail(made.error());
    }
    return found;
  }
  return fail("cannot create " + folder.string() + ": something else keeps taking its place");
}

}  // namespace quorvane::shell
