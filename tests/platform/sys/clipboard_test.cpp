/*
 * Puts two bitmaps in turn and expects the second back.
 */
#include "platform/sys/clipboard.h"

#include <gtest/gtest.h>

TEST(Clipboard, HeadlessClipboardHoldsTheLastBitmapPut) {
    auto first = Bitmap::Create(3, 2, 32);
    auto second = Bitmap::Create(5, 4, 32);
    // Taken before the move, which leaves second null.
    const Bitmap* secondRaw = second.get();
    PutClipboardBitmap(std::move(first));
    PutClipboardBitmap(std::move(second));
    EXPECT_EQ(GetClipboardBitmap(), secondRaw);
    EXPECT_EQ(GetClipboardBitmap()->Width(), 5);
}
