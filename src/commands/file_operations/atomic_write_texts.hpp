#pragma once
// Every log line and failure text of atomic_write. A value named in a comment
// follows the text directly, with nothing added in between.
#include <string_view>

namespace quorvane::commands::file_operations::text {

inline constexpr std::string_view kLogTarget = "quorvan_lib::commands::file_operations";

// Log lines.
inline constexpr std::string_view kStarting = "💾 ATOMIC_WRITE - Starting atomic write";
inline constexpr std::string_view kTargetFile = "📁 ATOMIC_WRITE - Target file: ";        // + path
inline constexpr std::string_view kContentSize = "📏 ATOMIC_WRITE - Content size: ";      // + bytes + kBytes
inline constexpr std::string_view kBytes = " bytes";
inline constexpr std::string_view kTemporaryFile = "🔄 ATOMIC_WRITE - Temporary file: ";  // + temporary path
inline constexpr std::string_view kStep1 = "📝 ATOMIC_WRITE - Step 1/3: Creating temporary file";
inline constexpr std::string_view kCreated = "✅ ATOMIC_WRITE - Temporary file created successfully";
inline constexpr std::string_view kStep2 = "📝 ATOMIC_WRITE - Step 2/3: Writing content";
inline constexpr std::string_view kWritten = "✅ ATOMIC_WRITE - Content written and synchronized successfully";
inline constexpr std::string_view kStep3 = "🔄 ATOMIC_WRITE - Step 3/3: Atomic rename";
inline constexpr std::string_view kRenamed = "✅ ATOMIC_WRITE - Atomic rename successful";
inline constexpr std::string_view kCompleted = "🎉 ATOMIC_WRITE - Atomic write completed successfully";
inline constexpr std::string_view kStatistics = "📊 ATOMIC_WRITE - Final statistics:";
inline constexpr std::string_view kFinalSize = "   📏 Final size: ";  // + size + kBytes
inline constexpr std::string_view kIntegrity = "   ✅ Integrity: Size matches written content";
inline constexpr std::string_view kNoMetadata = "   ⚠️ Unable to read final file metadata: ";  // + cause
inline constexpr std::string_view kFailurePrefix = "❌ ATOMIC_WRITE - ";                       // + failure text
inline constexpr std::string_view kTargetUnchanged = "❌ ATOMIC_WRITE - Target file remained unchanged";
inline constexpr std::string_view kCleanedUp = "🧹 ATOMIC_WRITE - Temporary file cleaned up: ";  // + temporary path
inline constexpr std::string_view kCleanUpFailed =
    "⚠️ ATOMIC_WRITE - Failed to clean up temporary file ";  // + temporary path + ": " + cause
// The rename is in place but the folder entry may not be on the device yet.
inline constexpr std::string_view kFolderSyncFailed =
    "⚠️ ATOMIC_WRITE - Unable to synchronize folder ";  // + folder + ": " + cause
// Another program changed the file since the page last read or wrote it.
inline constexpr std::string_view kKeptOther =
    "⚠️ ATOMIC_WRITE - The file changed on disk since it was last read or written; that version is kept as ";  // + path
inline constexpr std::string_view kStaleRemoved = "🧹 ATOMIC_WRITE - Stale temporary file removed: ";  // + path
inline constexpr std::string_view kStaleRemoveFailed =
    "⚠️ ATOMIC_WRITE - Failed to remove stale temporary file ";  // + path + ": " + cause

// Failure texts (returned, and logged after kFailurePrefix).
inline constexpr std::string_view kNoParent = "Unable to determine parent directory of target file";
inline constexpr std::string_view kParentMissing = "Parent directory does not exist: ";  // + parent
inline constexpr std::string_view kCreateFailed = "Unable to create temporary file ";    // + temporary path + ": " + cause
inline constexpr std::string_view kWriteFailed = "Unable to write to temporary file: ";  // + cause
inline constexpr std::string_view kRenameFailed = "Atomic rename failed from ";          // + temporary path
inline constexpr std::string_view kRenameTo = " to ";                                   // + target path + ": " + cause
inline constexpr std::string_view kReadOnly = "Target file is read-only: ";               // + target path
inline constexpr std::string_view kKeepFailed =
    "Unable to keep the version changed on disk as ";  // + kept path + ": " + cause

// The name that keeps another program's version: stem + kKeptCopyOpen + time + kKeptCopyClose + extension.
inline constexpr std::string_view kKeptCopyOpen = " (changed on disk ";
inline constexpr std::string_view kKeptCopyClose = ")";
inline constexpr const char* kKeptCopyTime = "%Y-%m-%d %H-%M";  // strftime, local time

inline constexpr std::string_view kTemporarySuffix = ".tmp";

// Arguments of the document commands of the file-system service (document_fs_service.hpp).
inline constexpr std::string_view kNoStagedText = "No text is staged under ";  // + id
inline constexpr std::string_view kStageMissingText = "missing required key text";
inline constexpr std::string_view kStageTextNotString = "invalid type for text, expected a string";
inline constexpr std::string_view kStageIdNotNumber = "invalid type for id, expected a staging id";
inline constexpr std::string_view kStageIndexNotNumber = "invalid type for index, expected a piece number";
inline constexpr std::string_view kStagedPieceTaken = "The staged text already has its piece ";  // + index
inline constexpr std::string_view kOpenMissingPath = "missing required key filePath";
inline constexpr std::string_view kOpenPathNotString = "invalid type for filePath, expected a string";
inline constexpr std::string_view kStagedPieceMissing = "The staged text lacks its piece ";      // + index

}  // namespace quorvane::commands::file_operations::text
