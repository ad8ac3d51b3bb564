/*
 * Gathers the wording of the application's log lines in one place. Fixed lines are compile-time
 * constants, while lines that carry a path are built by small functions which pass the path
 * through quoted_form first.
 */
#pragma once
// Log texts of start-up, the set-up step and the second-launch handler.
#include <string>
#include <string_view>

#include "app/debug_form.hpp"

namespace quorvane::app::texts {
inline constexpr const char* target = "quorvan_lib::app";
// Built from the pointer above, so the C string and the view name the same log target.
inline constexpr std::string_view kTarget = target;
inline constexpr const char* announcement = "Initializing Quorvane";
// Linux keeps 15 bytes of a thread's name.
inline constexpr const char* context_thread = "app-context";
// The name used now has 11 characters; a longer one than 15 stops the build here, because Linux
// refuses to set it at run time.
static_assert(std::string_view(context_thread).size() <= 15);
inline constexpr const char* thread_not_named = "warning: the context thread could not be named: ";  // + cause
inline constexpr const char* context_failed = "the generated application context failed during its creation";
inline constexpr const char* build_failed = "la construction de l'application a échoué : ";
inline constexpr const char* thread_failed = "unable to create thread with 8MiB stack";
inline constexpr const char* setup = "Setup";
inline constexpr const char* setup_phase = "🚀 APP - Application setup phase";
inline constexpr const char* platform_configuration = "🍎 APP - Linux configuration";
// The file count goes between this and the suffix, which bring their own spaces: with 2 files the
// line ends in "Processing 2 file(s) from CLI on Linux".
inline constexpr const char* processing_prefix = "📂 APP - Processing ";
inline constexpr const char* processing_suffix = " file(s) from CLI on Linux";
inline constexpr const char* setup_completed = "🏁 APP - Setup completed successfully";
inline constexpr const char* second_instance = "🔄 APP - Single-instance plugin activated";
inline constexpr const char* argument_count = "📋 APP - Number of arguments: ";
inline constexpr const char* argument = "📋 APP - Argument ";
inline constexpr const char* checking = "🔍 APP - Checking argument: ";
inline constexpr const char* detected = "✅ APP - .qvn file detected: ";
inline constexpr const char* emission_failed = "❌ APP - Error during emission: ";
inline constexpr const char* emitted = "📡 APP - file-opened event emitted successfully";
inline constexpr const char* not_document = "❌ APP - Not a .qvn file: ";
// The path is bytes that failed the UTF-8 check, so it is not appended raw to the UTF-8 log line.
inline std::string skipped_not_utf8(std::string_view path) {
  return "⚠️ APP - Skipping a path that is not valid UTF-8: " + quoted_form(path);
}

// A relative path means nothing without the folder it starts from, so the line shows it as it was
// given.
inline std::string skipped_relative(std::string_view path) {
  return "⚠️ APP - Skipping a relative path without a working folder: " + quoted_form(path);
}

// The page's web process ended and the page is loaded again.
inline std::string reopening_after_page_ended(std::string_view path) {
  return "🔁 APP - The page stopped; reopening " + quoted_form(path) + " as last saved";
}
inline std::string not_reopening_again(std::string_view path) {
  return "⚠️ APP - The page stopped again before " + quoted_form(path) + " was back; it is not reopened";
}

}  // namespace quorvane::app::texts
