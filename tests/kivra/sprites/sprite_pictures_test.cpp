/*
 * Loads the embedded sprite pictures and checks their sizes, their magenta key and their masks
 * pixel by pixel. The second test checks that the table handed to the demos refers to the set's
 * own pictures. Both register the resources first, since the set loads from them as it is
 * constructed.
 */
#include "kivra/sprites/sprite_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "kivra/resources/kivra_resources.h"
#include "platform/sys/warning_capture.h"

namespace {

constexpr Color kMagenta = MakeColor(255, 0, 255);

struct Expected {
    const char* name;
    // A pointer to a const getter, so that one loop can run the same checks over the whole table.
    const TransparentBitmap& (SpritePictureSet::*picture)() const;
    int width;
    int height;
};

const Expected kExpected[] = {
    {"EARTH", &SpritePictureSet::Earth, 30, 32},   {"SUN", &SpritePictureSet::Sun, 71, 68},
    {"FACE", &SpritePictureSet::Face, 71, 68},     {"GNARLY", &SpritePictureSet::Gnarly, 30, 40},
    {"SPRING", &SpritePictureSet::Spring, 30, 40}, {"BUM", &SpritePictureSet::Bum, 30, 40},
    {"UFO", &SpritePictureSet::Ufo, 95, 44},
};

TEST(SpritePictureSet, LoadsTheSevenEmbeddedPicturesKeyedMagenta) {
    RegisterKivraResources();
    // Must exist before the set does, to catch warnings raised while its constructor loads.
    WarningCapture warnings;
    const SpritePictureSet set;
    EXPECT_TRUE(warnings.entries.empty());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const TransparentBitmap& picture = (set.*e.picture)();
        EXPECT_EQ(picture.Width(), e.width);
        EXPECT_EQ(picture.Height(), e.height);
        EXPECT_EQ(picture.color, kMagenta);
        ASSERT_NE(picture.mask, nullptr);
        ASSERT_NE(picture.mask->Picture(), nullptr);
        int transparent = 0;
        int opaque = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const Color m = picture.mask->GetPixel(x, y);
                if (m == kWhite) {
                    ++transparent;
                    // A transparent pixel is black in the picture as well; the key colour itself
                    // is no longer there.
                    EXPECT_EQ(picture.GetPixel(x, y), kBlack);
                } else {
                    ++opaque;
                    EXPECT_EQ(m, kBlack);
                }
            }
        // The corner belongs to the background, so it has to be transparent.
        EXPECT_EQ(picture.mask->GetPixel(0, 0), kWhite);
        EXPECT_GT(transparent, 0);
        // Guards against a mask that hides nearly everything: EARTH has 960 pixels and needs more
        // than 96 opaque ones.
        EXPECT_GT(opaque, picture.Width() * picture.Height() / 10);
    }
}

TEST(SpritePictureSet, FillsTheDemoTableWithItsPictures) {
    RegisterKivraResources();
    const SpritePictureSet set;
    const SpritePictures table = set.Pictures();
    // Addresses are compared, not pixels: the table points into the set, so the set must outlive
    // it.
    EXPECT_EQ(table.earth, &set.Earth());
    EXPECT_EQ(table.sun, &set.Sun());
    EXPECT_EQ(table.face, &set.Face());
    EXPECT_EQ(table.gnarly, &set.Gnarly());
    EXPECT_EQ(table.spring, &set.Spring());
    EXPECT_EQ(table.bum, &set.Bum());
    EXPECT_EQ(table.ufo, &set.Ufo());
}

}  // namespace
