#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kivra/document/world_snapshot.h"

class CKivraDoc;
class File;

// The world file: a document's whole world as versioned, human-readable JSON. Every double is
// written with 17 significant digits, so a world read back is the world that was written and
// runs on exactly as it would have.
inline constexpr const char* kWorldFormatName = "kivra-world";
inline constexpr int kWorldFormatVersion = 1;

// How a file is written. The background is named by the path of its file; with
// embedBackground a loaded background picture goes into the file as well, as a PNG file in
// base64, so the world opens with its picture wherever the file is taken. The picture kept is
// the one the user gave, at its own size: an embedded PNG the world was opened with goes back
// byte for byte, a picture loaded from a file as that picture (never the copy stretched over
// the background's fixed size).
struct WorldFileOptions {
    bool embedBackground = false;
    // Where the file goes: a background in or below its folder is named relative to it (with
    // its absolute path beside), any other by its absolute path. Empty: absolute.
    std::string worldPath;
};

// The document's world as the file's text, the background named by its path only.
std::string WorldFileText(const CKivraDoc& doc);
// The same as the options ask; false only when the background cannot be embedded, with error
// saying why.
bool WorldFileText(const CKivraDoc& doc, const WorldFileOptions& options, std::string& text,
                   std::string& error);
std::string WorldSnapshotText(const WorldSnapshot& snapshot);
// The world a picture or film of the document keeps, written to path: the world file's text,
// with the background embedded only when the document embeds it (one that cannot be embedded
// is named by its path).
std::string WorldSourceText(const CKivraDoc& doc, const std::string& path);

// Parses and checks a world file's text into snapshot; nothing else changes. `fileName` names
// the file in the message; `folder` is where a relative background path is looked for. An
// empty text is not a world: the caller decides what that means (the document opens it as the
// default world). On failure, error is "FILE: what is wrong".
bool ParseWorldText(std::string_view text, const std::string& fileName, WorldSnapshot& snapshot,
                    std::string& error);

// Reads a whole world file into the document: the text checked completely, the background
// loaded into a new picture (from the embedded PNG when there is one, else from its file: a
// relative path in the world file's folder, then at the absolute path written beside it, then
// beside the world file by its name), and only then the document's world and background
// replaced; the document's m_bEmbedBackground then says whether the file embedded its
// background, so saving again keeps it inside. A picture that cannot be found or read leaves
// the white background, with a warning naming it, and the world opens (keeping the picture's
// path for the next save). An empty text leaves the document's world as it is (the default
// world of a new document). On failure nothing about the document changes and error names the
// file and what is wrong.
bool LoadWorldText(CKivraDoc& doc, std::string_view text, const std::string& path,
                   std::string& error);
// The world file's text in the file, from its start: the file itself (at most
// kMaxWorldFileBytes), or the world a PNG picture kivra saved keeps (picture_text.h). False with
// error for a longer file and a picture without a world (WorldlessPictureText).
bool ReadWorldSource(File& file, const std::string& path, std::string& text, std::string& error);
// "NAME was not made by kivra: it holds no world", NAME without the folder.
std::string WorldlessPictureText(const std::string& path);
// For a PNG file, whether it holds a world; nothing for any other file (or one not read).
std::optional<bool> HoldsWorld(const std::string& path);
// LoadWorldText on the file's source (ReadWorldSource); a file that cannot be read fails the
// same way.
bool ReadWorldFile(CKivraDoc& doc, const std::string& path, std::string& error);
// WorldFileText written through a temporary that replaces path only when complete.
bool WriteWorldFile(const CKivraDoc& doc, const std::string& path, std::string& error,
                    const WorldFileOptions& options = {});

// The caption of the world file's warnings.
inline constexpr const char* kWorldFileCaption = "World File";
// A world file larger than this is refused before it is parsed.
inline constexpr std::size_t kMaxWorldFileBytes = 64u << 20;
