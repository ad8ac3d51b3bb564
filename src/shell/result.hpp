/*
 * Carries either a value or an error text out of a call; callers test ok() or the bool conversion
 * before reading either. The implicit constructors let a function return a plain value or the
 * Error from fail() directly.
 */
#pragma once
// A value or an error text: failures travel as values with their exact texts.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quorvane {

struct Error {
  std::string text;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error error) : v_(std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const std::string& error() const { return std::get<1>(v_).text; }

 private:
  std::variant<T, Error> v_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error.text)) {}
  bool ok() const { return !error_; }
  explicit operator bool() const { return ok(); }
  // Call only after a failed check: the general form throws on the wrong alternative, but
  // dereferencing an empty optional here is undefined.
  const std::string& error() const { return *error_; }

 private:
  std::optional<std::string> error_;
};

inline Error fail(std::string text) { return Error{std::move(text)}; }

}  // namespace quorvane
