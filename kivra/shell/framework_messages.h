#pragma once

#include <string_view>

class QString;
class QWidget;

// The boxes the application framework itself shows (file and dialog-data errors), with the
// program's name as caption. They go through ShowWarning, so they are owned by the main frame
// and tests read them with a WarningCapture instead of a modal box.
inline constexpr std::string_view kFrameworkCaption = "Kivra";
inline constexpr std::string_view kEnterNumberText = "Please enter a number.";
inline constexpr std::string_view kEnterRunSpeedText = "Please enter a number between -10 and 10.";
inline constexpr std::string_view kFailedToOpenText = "Failed to open document.";
inline constexpr std::string_view kFailedToSaveText = "Failed to save document.";
inline constexpr std::string_view kFailedToPrintText = "Failed to print document.";

void ShowFrameworkMessage(std::string_view text);
// The same box about a file: the text, then the file's name on a line of its own.
void ShowFileMessage(std::string_view text, const QString& path);

// The question before a modified document closes: "Save changes to NAME?" with Save, Discard
// and Cancel (Save the default, Escape cancels), owned by parent.
enum class SaveChangesAnswer { kSave, kDiscard, kCancel };
SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& documentName);
