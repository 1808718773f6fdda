#pragma once

#include <string>

#include "common/movie_recording.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/qt/record_animation_dialog.h"

class QWidget;
class CKivraDoc;

// File > "Record Animation...": an animated WebP or GIF of the part of a document's canvas the
// world is drawn into (RecordedArea: what the window shows; the whole canvas in kivra-batch,
// whose world fills it), its first frame the canvas as it stands, then one frame every `every`
// steps of the document. The document steps on the UI thread a few steps at a
// time under a progress dialog, so the window keeps repainting; the other documents stand
// still meanwhile, as under any modal dialog. Cancelled or failed (after its warning), no file
// is left and an earlier one stays; true when the file was written.
bool RecordDocumentAnimation(QWidget* parent, CKivraDoc& doc, const std::string& path,
                             const MovieSettings& settings);

// The world region of the canvas, from its top-left corner, as far as the canvas reaches.
PixelRect RecordedArea(const CKivraDoc& doc);

// The dialog's choice as recording settings.
MovieSettings SettingsOf(const RecordAnimationDialog::Choice& choice);
