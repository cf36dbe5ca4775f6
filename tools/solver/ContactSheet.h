#pragma once
// Lays PNG pictures out in a grid, each shrunk with an area filter, and writes the sheet as a PNG.
#include <string>
#include <vector>

namespace levelplay {

struct SheetLayout {
    int columns = 5;
    int cellWidth = 216;  // each picture is shrunk to this width, keeping its aspect
    int margin = 12;
    unsigned background = 0x2B2838;  // 0xRRGGBB
};

// False (with a message on stderr) when a picture cannot be read or the sheet cannot be written.
bool WriteContactSheet(const std::vector<std::string>& pictures, const std::string& out,
                       const SheetLayout& layout);

}  // namespace levelplay
