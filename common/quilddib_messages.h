#pragma once

#include <string_view>

// The BMP routines' warning texts, shown with the caption kQuilddibCaption. The two open
// failures are raised by the memory bitmap's file operations, which open the files; their
// texts name ReadBitmapFile for both directions, as the programs have always shown them.

inline constexpr std::string_view kQuilddibCaption = "QUILDDIB module";

inline constexpr std::string_view kOpenBitmapFileFailed =
    "ReadBitmapFile(): Unable to open bitmap file";
inline constexpr std::string_view kCreateBitmapFileFailed =
    "ReadBitmapFile(): Unable to open bitmap file for writing";

inline constexpr std::string_view kFileHeaderReadFailed =
    "ReadBitmapFile(): Error reading BITMAPFILEHEADER";
inline constexpr std::string_view kPackedDibAllocFailed =
    "ReadBitmapFile(): Unable to allocate memory for packed DIB";
// Kept with the others; the owned block of this implementation has no lock that can fail.
inline constexpr std::string_view kPackedDibLockFailed =
    "ReadBitmapFile(): Error locking packed DIB memory";
inline constexpr std::string_view kBmpFileReadFailed = "ReadBitmapFile(): Error reading BMP file";

// Kept with the others; the conversion needs no window device context and no lock here.
inline constexpr std::string_view kNoMainWindowDc =
    "BitmapToDIB(): Unable to get DC from main window";
inline constexpr std::string_view kDibLockFailed = "BitmapToDIB(): Unable to lock DIB memory";

// A null packed DIB given to WriteBitmapFile (the conversion before it failed).
inline constexpr std::string_view kWriteDibLockFailed =
    "WriteBitmapFile(): Error locking bitmap into memory";
// The file took fewer bytes than written (a full disk, a failing device).
inline constexpr std::string_view kBmpFileWriteFailed = "WriteBitmapFile(): Error writing BMP file";
