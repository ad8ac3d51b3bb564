#pragma once
// The application context compiled into the program.
#include <span>

#include "shell/context.hpp"

namespace quorvane::context {

inline constexpr const char* product_name = "Quorvane";
inline constexpr const char* identifier = "com.quorvane";
inline constexpr const char* description =
    "Quorvane is a desktop application to manage your todo lists and print them.";
inline constexpr const char* main_window = "main";
// The document type, as the desktop integration installs it (packaging/com.quorvane.xml).
inline constexpr const char* document_extension = "qvn";
inline constexpr const char* document_mime_type = "application/x-quorvane";

// Builds the whole context from the build settings (a test build may point the stack service at loopback).
shell::AppContext generate_context();

// The grant of the main window: every service command its page may call.
shell::Grant main_window_grant();

// Generated at build time from the interface's output folder.
std::span<const shell::EmbeddedAsset> embedded_assets();

}  // namespace quorvane::context
