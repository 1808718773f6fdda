#pragma once

#include <string>

#include "common/movie_recording.h"
#include "platform/qt/record_animation_dialog.h"

class QWidget;
class CKivraDoc;

// File > "Record Animation...": an animated WebP or GIF of a document's whole canvas (the
// picture Save Screen Bitmap writes), its first frame the canvas as it stands, then one frame
// every `every` steps of the document. The document steps on the UI thread a few steps at a
// time under a progress dialog, so the window keeps repainting; the other documents stand
// still meanwhile, as under any modal dialog. Cancelled or failed (after its warning), no file
// is left and an earlier one stays; true when the file was written.
bool RecordDocumentAnimation(QWidget* parent, CKivraDoc& doc, const std::string& path,
                             const MovieSettings& settings);

// The dialog's choice as recording settings.
MovieSettings SettingsOf(const RecordAnimationDialog::Choice& choice);
