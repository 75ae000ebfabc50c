// Writes the game's icon at each requested size, for the desktop's icon theme:
//   tonk_icons OUTDIR NAME SIZE...   →   OUTDIR/SIZE/NAME.png
// The picture is the one the game draws for its share attachment.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/desktop/PngFile.h"
#include "state/RgbaImage.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const std::string name = argv[2];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: bad icon size '%s'\n", argv[0], argv[i]);
            return 2;
        }
        const RgbaImage img = RgbaImage::gameIcon(size);
        const auto dir = out / std::to_string(size);
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!platform::writePngRgba((dir / (name + ".png")).string(), img.pixels.data(), size, size)) {
            std::fprintf(stderr, "%s: cannot write the %d px icon in %s\n", argv[0], size, dir.c_str());
            return 1;
        }
    }
    return 0;
}
