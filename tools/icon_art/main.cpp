// icon-art OUTDIR: draws the two program icons and writes them into OUTDIR as a hicolor icon
// theme: scalable/apps/ID.svg and NxN/apps/ID.png at the sizes desktops look for.

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/replacing_file_writer.h"
#include "tools/icon_art/drawing.h"
#include "tools/icon_art/png_image.h"
#include "tools/icon_art/raster.h"
#include "tools/icon_art/svg_text.h"

namespace {

struct Icon {
    const char* id;  // the desktop file's name without ".desktop"
    icon_art::Drawing (*draw)();
};

constexpr Icon kIcons[] = {
    {"org.kivratarvel.Kivra", icon_art::KivraIcon},
    {"org.kivratarvel.Tarvel", icon_art::TarvelIcon},
};

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            return true;
    }
}

// Through a temporary renamed into place, so a failed run leaves the previous file as it was.
bool WriteFile(const std::string& folder, const std::string& name, const void* data,
               std::size_t size) {
    const std::string path = folder + "/" + name;
    std::unique_ptr<ReplacingFileWriter> file;
    if (MakeFolders(folder))
        file = ReplacingFileWriter::Create(path);
    if (file == nullptr || size == 0 || !file->Write(data, size) || !file->Commit()) {
        std::fprintf(stderr, "icon-art: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon-art OUTDIR\n");
        return 2;
    }
    const std::string outDir = argv[1];
    for (const Icon& icon : kIcons) {
        const icon_art::Drawing drawing = icon.draw();
        const std::string svg = icon_art::SvgText(drawing);
        if (!WriteFile(outDir + "/scalable/apps", std::string(icon.id) + ".svg", svg.data(),
                       svg.size()))
            return 1;
        for (int size : kSizes) {
            const std::vector<std::uint8_t> png =
                icon_art::EncodePng(icon_art::Rasterize(drawing, size), size);
            const std::string folder =
                outDir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
            if (!WriteFile(folder, std::string(icon.id) + ".png", png.data(), png.size()))
                return 1;
        }
    }
    return 0;
}
