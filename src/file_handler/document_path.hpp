#pragma once
#include <optional>
#include <string_view>

namespace quorvane::file_handler {

// The bytes after the last dot of the file name; none without a dot, or when
// the only dot is the name's first character.
std::optional<std::string_view> extension(std::string_view path);

// The extension is valid UTF-8 and equals "qvn" without regard to ASCII case.
bool is_document_path(std::string_view path);

}  // namespace quorvane::file_handler
