#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/gfx/bitmap.h"

// FNV-1a, 64 bits, over the bytes of each value in the order they are added: two states hash
// alike only when every value has the same bit pattern (0.0 and -0.0 differ).
class Fnv1a {
  public:
    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 1099511628211ull;
        }
    }
    template <class T>
    requires std::is_trivially_copyable_v<T> && std::has_unique_object_representations_v<T>
    void Add(const T& value) { AddBytes(&value, sizeof(T)); }
    void Add(double value) { AddBytes(&value, sizeof value); }
    std::uint64_t Value() const { return hash_; }

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The colours of a 32-bit picture, row by row, as the programs define them (so a hash stays the
// same whatever the layout in memory).
inline std::uint64_t HashPixels(const Bitmap& bitmap) {
    Fnv1a h;
    h.Add(bitmap.Width());
    h.Add(bitmap.Height());
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            h.Add(ColorOfPixel32(bitmap.Row32(y)[x]));
    return h.Value();
}
