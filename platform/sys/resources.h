#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Files embedded in a program at build time (the sprite pictures), looked up by name.
// A program registers its table once at start; names compare exactly.

struct EmbeddedResource {
    std::string_view name;
    std::span<const std::uint8_t> bytes;
};

void RegisterResources(std::span<const EmbeddedResource> table);
// The bytes of the named resource; empty when no resource has that name.
std::span<const std::uint8_t> FindResource(std::string_view name);
