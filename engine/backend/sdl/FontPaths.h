#pragma once
// Where the text fonts are. The first choice is Noto Sans CJK (its Simplified Chinese face, which also
// covers Latin), then DejaVu Sans (no Chinese).
#include <string>

namespace Engine {

struct FontPaths {
    std::string regular = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    std::string bold = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
    std::string fallbackRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string fallbackBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The face to take from a font collection.
    std::string family = "Noto Sans CJK SC";
};

}  // namespace Engine
