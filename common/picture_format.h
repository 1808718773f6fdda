#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "common/picture_text.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/pixel_rect.h"
#include "platform/sys/file.h"

// The picture files the programs write and read, one row each in PictureFormats(): what a
// file name asks for, what the file dialogs offer, how a picture is written and how a file is
// recognised and read. The batch programs, the desktop programs' dialogs and the document all
// go through the rows, so a new format is one row (and its encoder).
//
// BMP is the programs' own format: a name that asks for no format gets it, and a file that no
// row recognises is read as one (whose reader then says what is wrong with it).
enum class PictureFormat { kBmp, kPng };

struct PictureFormatInfo {
    PictureFormat format;
    // Lower case, without the dot: a name ending in ".png" (any case) asks for the format.
    std::string_view extension;
    // The file dialogs' filter, shown as "PNG Files (*.PNG)" with the extension in the case
    // the program writes its patterns in.
    std::string_view filterLabel;
    // The bytes every file of the format starts with.
    std::string_view signature;
    // Writes the area of the bitmap (which must lie inside it) as a file at path, replacing
    // an earlier file whole or not at all. A failure (also a null bitmap) has shown the
    // format's warning and left an earlier file as it was; false then. The text goes into the
    // file where the format has room for it (PNG), else nowhere.
    bool (*save)(const std::string& path, const Bitmap* bitmap, const PixelRect& area,
                 const PictureText& text);
    // Reads the file, from its position, as a new bitmap; nullptr after the format's warnings.
    // Null for a format the programs only write.
    std::unique_ptr<Bitmap> (*read)(File& file);
};

// Every format, BMP first.
std::span<const PictureFormatInfo> PictureFormats();
const PictureFormatInfo& PictureFormatOf(PictureFormat format);

// The one choice of a picture's format by its name: the format whose extension the name ends
// in (any case), else `otherwise` (a file dialog passes the format of its chosen filter).
PictureFormat PictureFormatForName(std::string_view path,
                                   PictureFormat otherwise = PictureFormat::kBmp);

// Whether the name ends in the extension (with its dot, ".png"), letters in any case.
bool HasExtension(std::string_view path, std::string_view extension);

// Writes the bitmap (or its area) as a picture file in the format the name asks for, or in
// the one given; the row's save, with its warnings. The text, the picture's source, is kept in
// a format that has room for it.
bool SavePicture(const std::string& path, const Bitmap* bitmap);
bool SavePicture(const std::string& path, const Bitmap* bitmap, const PixelRect& area);
bool SavePicture(const std::string& path, PictureFormat format, const Bitmap* bitmap);
bool SavePicture(const std::string& path, PictureFormat format, const Bitmap* bitmap,
                 const PixelRect& area, const PictureText& text = {});

// Reads the picture in the file, from its position, by its content: the format whose
// signature the file starts with, among those the programs read; else BMP. nullptr after
// that format's warnings. The cursor is the caller's (ScopedWaitCursor).
std::unique_ptr<Bitmap> ReadPicture(File& file);

// The readable format whose signature the file starts with (its position is left where it
// was), or null when it starts as no picture the programs read.
const PictureFormatInfo* ReadableFormatOfContent(File& file);
// The readable formats' names for a message, upper case: "BMP nor a PNG" with `joint` "nor a".
std::string ReadableFormatNames(std::string_view joint);
