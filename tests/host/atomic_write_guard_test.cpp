// What a save must never do: fail for a long name, replace a read-only file,
// or lose a version that another program wrote; and what opening clears up.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <set>

#include "commands/file_operations/atomic_write.hpp"
#include "commands/file_operations/disk_stamp.hpp"
#include "commands/file_operations/file_names.hpp"
#include "files_test_support.hpp"

namespace quorvane::test {
namespace {

namespace ops = commands::file_operations;
using ops::atomic_write;

// "漢" is three bytes in UTF-8.
std::string cjk(std::size_t characters) {
  // The result has three times as many bytes as characters: 83 give 249 bytes and 85 give 255.
  std::string out;
  for (std::size_t i = 0; i < characters; ++i) out += "漢";
  return out;
}

// Walks from character to character by the length its lead byte announces, and fails if the name
// ends early or a following byte is not a continuation byte.
bool valid_utf8_prefix_cut(const std::string& name) {
  // A cut inside a character would leave a lead byte without its continuation bytes.
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // The first byte of "漢" is 0xE6, which lies between 0xE0 and 0xF0 and so announces three
    // bytes.
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // For "漢" followed by a lone 0xE6 the name has 4 bytes; at i = 3 the character would need to
    // reach 6, so the cut is detected.
    if (i + length > name.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      // Continuation bytes have the bit form 10xxxxxx, which the mask reduces to 0x80.
      if ((static_cast<unsigned char>(name[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory order is unspecified, so sorting is what lets callers compare the result with a
  // fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(DocumentNames, TemporaryAndKeptNamesFitTheLimitWhateverTheDocumentsName) {
  struct Case {
    std::string name;  // the document's name, in "/d/"
    bool spec_form;    // "<name>.tmp" fits
  };
  // ".tmp" adds 4 bytes: a 251-byte name reaches exactly 255 and keeps the plain form, while a
  // 255-byte name would reach 259 and has to be shortened. The three-byte characters test that
  // shortening respects character boundaries.
  const std::vector<Case> cases = {
      {"doc.qvn", true},
      {std::string(251, 'a') + ".qvn" /* 255 bytes */, false},
      {std::string(247, 'a') + ".qvn" /* 251: .tmp fits exactly */, true},
      {cjk(83) + "ab.qvn" /* 255 bytes, 83 three-byte characters */, false},
      {cjk(85) /* 255 bytes, no extension */, false},
  };
  std::set<std::string> temporaries;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.size());
    const std::string path = "/d/" + c.name;
    const std::string temporary = ops::temporary_path(path, 255);
    ASSERT_TRUE(temporary.starts_with("/d/"));
    // Drops the three bytes of "/d/", because the limit applies to the file name and not to the
    // whole path.
    const std::string name = temporary.substr(3);
    EXPECT_LE(name.size(), 255u);
    EXPECT_TRUE(name.ends_with(".tmp"));
    EXPECT_TRUE(valid_utf8_prefix_cut(name));
    if (c.spec_form) EXPECT_EQ(temporary, path + ".tmp");
    // The name must be repeatable: opening a document works it out again to find what an
    // interrupted write left.
    EXPECT_EQ(ops::temporary_path(path, 255), temporary) << "one name per document";
    temporaries.insert(temporary);

    for (int attempt : {1, 2}) {
      const std::string kept = ops::kept_copy_path(path, "2026-12-18 10-04", attempt, 255);
      const std::string kept_name = kept.substr(3);
      EXPECT_LE(kept_name.size(), 255u);
      EXPECT_TRUE(valid_utf8_prefix_cut(kept_name));
      const std::string mark = attempt == 1 ? " (changed on disk 2026-12-18 10-04)" : " (changed on disk 2026-12-18 10-04) (2)";
      // The mark is searched for rather than compared as a whole name, because long names are
      // shortened around it. The mark itself must survive in full, including the " (2)" of a
      // second attempt.
      EXPECT_NE(kept_name.find(mark), std::string::npos) << kept_name;
    }
  }
  // A set drops duplicates, so equal counts mean that no two documents share a temporary file.
  EXPECT_EQ(temporaries.size(), cases.size());
  // Long names that share their start still get temporary files of their own.
  EXPECT_NE(ops::temporary_path("/d/" + std::string(251, 'a') + ".qvn", 255),
            ops::temporary_path("/d/" + std::string(251, 'a') + ".qvm", 255));
  // The mark goes before the extension, so the kept copy still has a document's name.
  EXPECT_EQ(ops::kept_copy_path("/d/plan.qvn", "2026-12-18 10-04", 1, 255), "/d/plan (changed on disk 2026-12-18 10-04).qvn");
}

TEST(AtomicWrite, ADocumentWithA255ByteNameIsSavedAndItsStaleTemporaryRemovedAtOpening) {
  TempFolder dir;
  const std::string target = dir / (cjk(83) + "ab.qvn");
  // Confirms the premise of the test: 83 characters of three bytes and the 6 bytes of "ab.qvn"
  // make 255.
  ASSERT_EQ(fs::path(target).filename().string().size(), 255u);

  ASSERT_TRUE(atomic_write(target, "[1]").ok());
  // The first write creates the file and the second replaces it, so both cases are tried under the
  // longest name.
  ASSERT_TRUE(atomic_write(target, "[2]").ok());
  EXPECT_EQ(read_file(target), "[2]");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{fs::path(target).filename()});

  // A write killed before its rename leaves its temporary file; opening removes it.
  const std::string stale = ops::temporary_path(target, 255);
  write_file(stale, std::string(1000, 'x'));
  const std::string stamp = ops::open_document(target);
  EXPECT_FALSE(present(stale));
  // Opening returns the stamp of the document as it is on disk, which a later save can pass to
  // atomic_write to notice a change in between.
  EXPECT_EQ(stamp, ops::disk_stamp_of(target));
  EXPECT_EQ(read_file(target), "[2]");
}

TEST(AtomicWrite, OpeningRemovesOnlyARegularStaleTemporary) {
  TempFolder dir;
  const std::string target = dir / "doc.qvn";
  write_file(target, "[]");
  // A folder occupies the temporary name. Opening must leave it alone and still return the
  // document's stamp.
  fs::create_directory(target + ".tmp");
  EXPECT_EQ(ops::open_document(target), ops::disk_stamp_of(target));
  EXPECT_TRUE(fs::is_directory(target + ".tmp"));
  // A missing document gives an empty stamp, the same value that makes atomic_write skip the
  // comparison.
  EXPECT_EQ(ops::open_document(dir / "missing.qvn"), "");
}

TEST(AtomicWrite, AFileWithoutWritePermissionIsNotReplaced) {
  TempFolder dir;
  const std::string target = dir / "locked.qvn";
  write_file(target, "[\"theirs\"]");
  ::chmod(target.c_str(), 0444);
  LogRecorder log;

  // Replacing a file by a rename needs write permission on the folder, not on the file, so mode
  // 0444 alone would not stop it. The save has to refuse by itself.
  Result<ops::Written> result = atomic_write(target, "[\"ours\"]");

  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Target file is read-only: " + target);
  EXPECT_EQ(log.messages(shell::log::Level::Error), std::vector<std::string>{"❌ ATOMIC_WRITE - " + result.error()});
  EXPECT_EQ(read_file(target), "[\"theirs\"]");
  EXPECT_EQ(mode_of(target), 0444u);
  // The refusal must also leave no temporary file behind.
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"locked.qvn"});
}

// Works out the name a save should give the kept copy, from the file's modification time in local
// time to the minute. Call it before the save: afterwards the path holds our new file with another
// time.
std::string kept_name_for(const std::string& path, int attempt) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  std::tm local{};
  ::localtime_r(&st.st_mtim.tv_sec, &local);
  char when[32];
  // Gives text such as "2026-12-18 10-04", 16 characters and a terminating NUL, well within the
  // buffer.
  std::strftime(when, sizeof when, "%Y-%m-%d %H-%M", &local);
  return fs::path(ops::kept_copy_path(path, when, attempt, 255)).filename();
}

TEST(AtomicWrite, AVersionAnotherProgramWroteIsKeptBesideOurs) {
  TempFolder dir;
  const std::string target = dir / "plan.qvn";
  auto first = atomic_write(target, "[\"a\"]", "");
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first.value().stamp, ops::disk_stamp_of(target));
  EXPECT_FALSE(first.value().kept_copy);

  // Unchanged since our write: replaced as usual.
  auto second = atomic_write(target, "[\"a\",\"b\"]", first.value().stamp);
  ASSERT_TRUE(second.ok());
  EXPECT_FALSE(second.value().kept_copy);

  // Two other programs in turn: one writes in place, the other replaces the file by a rename
  // with the same size and time.
  const auto in_place = [&] { write_file(target, "[\"a\",\"b\",\"theirs\"]"); };
  // The replacement is a different file carrying the old file's times, so a stamp that relied on
  // the modification time alone would miss it.
  const auto by_rename = [&] {
    struct stat before {};
    ::stat(target.c_str(), &before);
    write_file(dir / "other", "[\"a\",\"B\"]");
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ::utimensat(AT_FDCWD, (dir / "other").c_str(), times, 0);
    fs::rename(dir / "other", target);
  };
  std::string last = second.value().stamp;
  int attempt = 1;
  std::vector<std::string> kept_names;
  // Each round starts from the stamp of our previous save, lets one program change the file, and
  // expects the next save to keep that version and still write ours.
  for (const auto& other_program : {std::function<void()>(in_place), std::function<void()>(by_rename)}) {
    other_program();
    // Read before the save, since afterwards this content must be found in the kept copy and no
    // longer in the document.
    const std::string theirs = read_file(target);
    std::string expected_kept;
    // Both may land in one minute: the second then takes the next free name.
    for (; present(dir.path() / kept_name_for(target, attempt)); ++attempt) {}
    // If the first copy's name is already taken, the loop has moved attempt from 1 to 2, which
    // gives the same name with " (2)" added.
    expected_kept = kept_name_for(target, attempt);
    LogRecorder log;
    auto saved = atomic_write(target, "[\"ours\"]", last);
    ASSERT_TRUE(saved.ok()) << saved.error();
    ASSERT_TRUE(saved.value().kept_copy);
    EXPECT_EQ(fs::path(*saved.value().kept_copy).filename(), expected_kept);
    EXPECT_EQ(read_file(*saved.value().kept_copy), theirs);
    EXPECT_EQ(read_file(target), "[\"ours\"]");
    // Exactly one warning is expected, and it must tell the user where the other version went.
    EXPECT_EQ(log.messages(shell::log::Level::Warn),
              std::vector<std::string>{"⚠️ ATOMIC_WRITE - The file changed on disk since it was last read or written; "
                                       "that version is kept as " + *saved.value().kept_copy});
    kept_names.push_back(expected_kept);
    // Without the new stamp the next round would also see our own save as a foreign change.
    last = saved.value().stamp;
  }
  std::vector<std::string> expected = {"plan.qvn", kept_names[0], kept_names[1]};
  // A space sorts before a dot, so "plan (changed on disk ...).qvn" comes before "plan.qvn" in the
  // sorted listing.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir.path()), expected);

  // Without a stamp nothing is compared.
  write_file(target, "[\"unknown\"]");
  auto unchecked = atomic_write(target, "[\"mine\"]", "");
  ASSERT_TRUE(unchecked.ok());
  EXPECT_FALSE(unchecked.value().kept_copy);
  // Still the document and the two earlier copies: the "unknown" version was replaced without
  // being kept.
  EXPECT_EQ(names_in(dir.path()).size(), 3u);
}

TEST(AtomicWrite, ASaveThatCannotKeepTheOtherVersionFailsAndChangesNothing) {
  TempFolder dir;
  const std::string target = dir / "plan.qvn";
  const std::string stamp = atomic_write(target, "[]", "").value().stamp;
  // Must come before the folders are made, because their names are derived from the modification
  // time this write sets.
  write_file(target, "[\"theirs\"]");
  // Every kept name is taken by a folder: neither a link nor a copy can be made.
  for (int attempt = 1; attempt <= 100; ++attempt) fs::create_directory(dir.path() / kept_name_for(target, attempt));

  auto saved = atomic_write(target, "[\"ours\"]", stamp);

  ASSERT_FALSE(saved.ok());
  // The error is compared by its start, up to the folder, so the test does not depend on which
  // kept name it mentions.
  EXPECT_TRUE(saved.error().starts_with("Unable to keep the version changed on disk as " + dir.path().string() + "/"))
      << saved.error();
  // Keeping the other version comes before replacing it: when the first step fails, the document
  // must still hold their text.
  EXPECT_EQ(read_file(target), "[\"theirs\"]");
  EXPECT_FALSE(present(target + ".tmp"));
}

}  // namespace
}  // namespace quorvane::test
