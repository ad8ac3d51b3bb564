#pragma once
// Decoding of command arguments: one argument at a time, by its key, from the
// JSON object a command call carries. Failures carry the texts the interface
// receives.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/json.hpp"
#include "shell/result.hpp"

namespace quorvane::app {

// Broker credentials: an object {username?, password?} or an array of two
// elements in that order.
struct Auth {
  std::optional<std::string> username;
  std::optional<std::string> password;
};

class Args {
 public:
  // The object must outlive the Args. A value that is not an object holds no keys.
  Args(std::string command, const Json& object);
  Args(std::string command, Json&& object) = delete;

  Result<std::string> text(std::string_view key) const;
  Result<std::vector<std::uint8_t>> bytes(std::string_view key) const;
  Result<std::uint8_t> u8(std::string_view key) const;
  Result<std::uint32_t> u32(std::string_view key) const;
  Result<std::uint64_t> u64(std::string_view key) const;
  Result<bool> boolean(std::string_view key) const;
  Result<Auth> auth(std::string_view key) const;
  Result<std::vector<std::string>> texts(std::string_view key) const;

  // An absent key or null gives no value.
  Result<std::optional<std::string>> optional_text(std::string_view key) const;
  Result<std::optional<std::vector<std::uint8_t>>> optional_bytes(std::string_view key) const;
  Result<std::optional<std::uint8_t>> optional_u8(std::string_view key) const;
  Result<std::optional<std::uint32_t>> optional_u32(std::string_view key) const;
  Result<std::optional<std::uint64_t>> optional_u64(std::string_view key) const;
  Result<std::optional<bool>> optional_boolean(std::string_view key) const;
  Result<std::optional<Auth>> optional_auth(std::string_view key) const;
  Result<std::optional<std::vector<std::string>>> optional_texts(std::string_view key) const;

  const std::string& command() const { return command_; }

 private:
  template <class T>
  Result<T> required(std::string_view key) const;
  template <class T>
  Result<std::optional<T>> optional(std::string_view key) const;

  std::string command_;
  const Json& object_;
};

}  // namespace quorvane::app
