#pragma once

#include <string_view>

// The picture files the programs write. BMP is the programs' own format and stays what a name
// without a known extension gets, so every earlier use writes what it always wrote.
enum class PictureFormat { kBmp, kPng };

// kPng for a name ending in ".png" (any case), kBmp for any other.
PictureFormat PictureFormatForName(std::string_view path);

// Whether the name ends in the extension (with its dot, ".png"), letters in any case.
bool HasExtension(std::string_view path, std::string_view extension);
