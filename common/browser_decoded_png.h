#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"

// The WebAssembly build has no PNG decoder of its own: a page decodes a PNG file with the
// browser's decoder before the module reads it, and leaves the picture here, under the file's
// bytes, for DecodePng to find. Native builds decode with libpng and never look here.

// The picture (32 bits, straight alpha in the top byte) that the PNG file png decodes to.
void KeepBrowserDecodedPng(std::vector<std::uint8_t> png, std::unique_ptr<Bitmap> picture);
// Why the browser's decoder refused the PNG file png, for DecodePng to give as its reason.
void KeepBrowserPngTrouble(std::vector<std::uint8_t> png, std::string reason);
// Lets every kept picture go.
void ForgetBrowserDecodedPngs();
