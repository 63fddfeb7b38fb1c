#pragma once
// Packs rectangles into pages of a fixed size, row by row ("shelves"): tallest first, each row as high as
// its first rectangle. Good enough for a few hundred sprites packed once at start-up.
#include <vector>

namespace Engine {

class ShelfPacker {
public:
    struct Placement {
        int page = -1;  // -1: larger than a page, not placed
        int x = 0;
        int y = 0;
    };

    // pageSize: width and height of a page; padding: empty pixels kept around every rectangle.
    ShelfPacker(int pageSize, int padding) : pageSize_(pageSize), padding_(padding) {}

    // Places every size (width, height); the result is in the order of the input.
    std::vector<Placement> Pack(const std::vector<std::pair<int, int>>& sizes);
    int PageCount() const { return pageCount_; }
    // Height used on each page, so a page's texture can be cut short.
    const std::vector<int>& PageHeights() const { return pageHeights_; }

private:
    int pageSize_;
    int padding_;
    int pageCount_ = 0;
    std::vector<int> pageHeights_;
};

}  // namespace Engine
