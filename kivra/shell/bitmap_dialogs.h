#pragma once

#include <QString>
#include <optional>

#include "common/picture_format.h"

class FileDialogFolder;
class QWidget;

// The file dialogs of Load Background and Save Screen Bitmap, with the design's settings: BMP
// files (either case) first, then all files (with or without an extension), the name "*.BMP"
// to start with, ".BMP" added to a name typed without one, no check that the file exists.
// Saving asks before it replaces a file.

// Load Background: the file chosen, or nullopt when cancelled. Beside the BMP files it offers
// every picture the program reads, "Pictures (*.BMP *.bmp *.PNG *.png)".
std::optional<QString> ChooseBackgroundFile(QWidget* parent, FileDialogFolder& folder);

// Save Screen Bitmap offers every picture format beside BMP: BMP stays the filter selected
// first and the format of a name that asks for none; a name ending in a format's extension is
// saved in that format, a name typed under a format's filter without one gets the filter's.
struct ScreenBitmapChoice {
    QString path;
    PictureFormat format;
};
std::optional<ScreenBitmapChoice> ChooseScreenBitmapFile(QWidget* parent, FileDialogFolder& folder);
