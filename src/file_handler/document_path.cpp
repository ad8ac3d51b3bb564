/*
 * Recognises documents by name alone, without touching the disk. Trailing slashes are ignored, so
 * "/a/b.QVN/" counts as a document.
 */
#include "file_handler/document_path.hpp"

#include <cctype>

namespace quorvane::file_handler {
namespace {

std::string_view file_name(std::string_view path) {
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  const auto slash = path.rfind('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Without this, the second dot of ".." would pass for the start of an empty extension.
  if (name == "..") return {};
  return name;
}

}  // namespace

std::optional<std::string_view> extension(std::string_view path) {
  const std::string_view name = file_name(path);
  const auto dot = name.rfind('.');
  // ".qvn" has no extension, while "a." has an empty one.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

bool is_document_path(std::string_view path) {
  const auto ext = extension(path);
  if (!ext || ext->size() != 3) return false;
  constexpr std::string_view kDocumentExtension = "qvn";
  for (std::size_t i = 0; i < 3; ++i) {
    const auto c = static_cast<unsigned char>((*ext)[i]);
    // Bytes from 0x80 up are turned away before `tolower`, whose answer for them depends on the
    // locale.
    if (c >= 0x80 || std::tolower(c) != kDocumentExtension[i]) return false;
  }
  return true;
}

}  // namespace quorvane::file_handler
