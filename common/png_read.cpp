#include "common/png_read.h"

#include <cstdint>
#include <string>
#include <vector>

#include "common/png_file.h"
#include "platform/sys/warning.h"

namespace {

std::unique_ptr<Bitmap> Refuse(const std::string& reason) {
    ShowWarning(kPngReadCaption, "The PNG picture cannot be read: " + reason + ".");
    return nullptr;
}

}  // namespace

std::unique_ptr<Bitmap> ReadPngFile(File& file) {
    const std::int64_t start = file.Position();
    const std::int64_t length = file.Length();
    if (start < 0 || length < 0)
        return Refuse("the file's length cannot be told");
    const std::int64_t count = length - start;
    if (count > kMaxPngFileBytes)
        return Refuse("the file is larger than any picture the program can hold");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count > 0 ? count : 0));
    if (file.Read(bytes.data(), bytes.size()) != bytes.size())
        return Refuse("the file could not be read to its end");
    std::string reason;
    std::unique_ptr<Bitmap> picture = DecodePng(bytes.data(), bytes.size(), reason);
    // The decoder's own words follow, in brackets, for whoever can tell more from them.
    if (!picture && reason.rfind("PNG decoder", 0) == 0)
        return Refuse("the file is damaged or incomplete (" + reason + ")");
    if (!picture)
        return Refuse(reason);
    return picture;
}
