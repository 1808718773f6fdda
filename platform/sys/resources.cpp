/*
 * Keeps the registered tables in one list and searches them in the order of registration, so the
 * first entry of a name wins; only spans are stored, so the tables must outlive every lookup.
 */
#include "platform/sys/resources.h"

#include <vector>

namespace {

// Built on first use, so that a static initialiser in another source file can already register a
// table.
std::vector<std::span<const EmbeddedResource>>& Tables() {
    static std::vector<std::span<const EmbeddedResource>> tables;
    return tables;
}

}  // namespace

void RegisterResources(std::span<const EmbeddedResource> table) {
    for (auto registered : Tables())
        if (registered.data() == table.data())
            return;
    Tables().push_back(table);
}

std::span<const std::uint8_t> FindResource(std::string_view name) {
    for (auto table : Tables())
        for (const EmbeddedResource& r : table)
            if (r.name == name)
                return r.bytes;
    return {};
}
