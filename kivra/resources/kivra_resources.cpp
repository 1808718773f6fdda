#include "kivra/resources/kivra_resources.h"

#include <span>

#include "platform/sys/resources.h"

// Generated at build time from the picture files (kt_embed_resources).
std::span<const EmbeddedResource> KivraResources();

void RegisterKivraResources() {
    RegisterResources(KivraResources());
}
