// Any bytes as the text of a world file, read as File Open reads one.
//
// Checked on every input: a text the reader takes writes back to a text that reads to the very
// same world, an embedded background decodes or is refused with a reason, and the world it
// describes can be built and run for a few steps.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/png_file.h"
#include "common/random.h"
#include "fuzz/fuzz_support.h"
#include "kivra/document/kivra_doc.h"
#include "kivra/document/world_file.h"
#include "kivra/sprites/sprite_pictures.h"
#include "kivra/world/wander_critter.h"
#include "platform/sys/screen_metrics.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Sink();
    // A small canvas: every input builds a document.
    ScreenMetrics metrics = GetScreenMetrics();
    metrics.fullScreenClientWidth = 64;
    metrics.fullScreenClientHeight = 48 + metrics.menuBarHeight;
    SetScreenMetrics(metrics);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::Sink().Reset();
    ResetRandom();
    ResetWanderSteering();

    WorldSnapshot snapshot;
    std::string error;
    if (!ParseWorldText(text, "fuzz.kiv", snapshot, error)) {
        FUZZ_CHECK(error.rfind("fuzz.kiv: ", 0) == 0 && error.size() > 10);
        return 0;
    }
    std::string wrong;
    FUZZ_CHECK(CheckSnapshot(snapshot, wrong));
    const std::string written = WorldSnapshotText(snapshot);
    WorldSnapshot again;
    FUZZ_CHECK(ParseWorldText(written, "fuzz.kiv", again, error));
    FUZZ_CHECK(again == snapshot);
    FUZZ_CHECK(WorldSnapshotText(again) == written);

    // An embedded picture goes through the PNG decoder as Open takes it.
    if (!snapshot.backgroundPng.empty()) {
        std::string reason;
        const std::unique_ptr<Bitmap> picture =
            DecodePng(snapshot.backgroundPng.data(), snapshot.backgroundPng.size(), reason);
        FUZZ_CHECK(picture ? picture->Width() > 0 && picture->Height() > 0 : !reason.empty());
    }

    CKivraDoc doc{SpritePictures{}};
    RestoreWorld(doc, snapshot);
    FUZZ_CHECK(doc.m_pCritters->Count() == static_cast<int>(snapshot.critters.size()));
    doc.m_bRunning = true;
    for (int n = 0; n < 3; ++n)
        doc.Step();
    return 0;
}
