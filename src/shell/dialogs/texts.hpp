#pragma once
// Texts of the dialog service.
#include <string_view>

namespace quorvane::shell::dialogs::text {

inline constexpr std::string_view kLogTarget = "quorvane::shell::dialog";

// The question asked when the name with the added extension is taken:
// kReplacePrefix + file name + kReplaceSuffix.
inline constexpr std::string_view kReplacePrefix = "A file named “";
inline constexpr std::string_view kReplaceSuffix = "” already exists. Do you want to replace it?";
inline constexpr std::string_view kReplace = "Replace";

inline constexpr std::string_view kOk = "OK";
inline constexpr std::string_view kCancel = "Cancel";
inline constexpr std::string_view kYes = "Yes";
inline constexpr std::string_view kNo = "No";
inline constexpr std::string_view kOpen = "Open";
inline constexpr std::string_view kSave = "Save";
inline constexpr std::string_view kSelect = "Select";

inline constexpr std::string_view kNotUtf8 = "The chosen path is not valid UTF-8 text: ";  // + path as shown
inline constexpr std::string_view kNoWindow = "The dialog has no window to belong to";

// Bad arguments: "invalid type for " + key + ", expected " + what.
inline constexpr std::string_view kInvalidType = "invalid type for ";
inline constexpr std::string_view kExpected = ", expected ";

// The test seam (builds with test hooks only).
inline constexpr const char* kAnswersVariable = "QUORVANE_TEST_DIALOG_ANSWERS";
inline constexpr std::string_view kAnswersUnreadable = "Cannot read the test dialog answers ";  // + file + ": " + cause
inline constexpr std::string_view kAnswersInvalid =
    "The test dialog answers must be a JSON array of paths, arrays of paths, null, true or false: ";  // + file
inline constexpr std::string_view kNoAnswerLeft = "No test dialog answer left in ";                    // + file
inline constexpr std::string_view kAnswerNotPath = "The test dialog answer is not a path or null: ";   // + answer
inline constexpr std::string_view kAnswerNotChoice = "The test dialog answer is not true, false or null: ";

}  // namespace quorvane::shell::dialogs::text
