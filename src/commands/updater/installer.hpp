#pragma once
// Replaces the program's own file with a verified package: only an ELF
// executable for this machine, written beside the program, synced, and
// renamed over it, so that the file is always the old program or the new one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "shell/result.hpp"

namespace quorvane::commands::updater {

struct ElfIdentity {
  unsigned char elf_class = 0;  // ELFCLASS32 or ELFCLASS64
  unsigned char byte_order = 0;
  std::uint16_t machine = 0;
  bool operator==(const ElfIdentity&) const = default;
};

// The identity of an executable or shared-object ELF file; none for anything else.
std::optional<ElfIdentity> elf_identity(std::span<const unsigned char> bytes);
// The running program's own identity.
std::optional<ElfIdentity> running_identity();
// "Linux x86_64": the platform named by a refusal.
std::string platform_name();

// Whether the program's file can be replaced at all; checked before a download.
Result<void> check_replaceable(const std::filesystem::path& program);

// The bytes must be an executable of the expected identity; the program's
// file keeps its permission bits. A failure leaves the old file untouched.
Result<void> install_program(std::span<const unsigned char> bytes, const std::filesystem::path& program,
                             const ElfIdentity& expected);

}  // namespace quorvane::commands::updater
