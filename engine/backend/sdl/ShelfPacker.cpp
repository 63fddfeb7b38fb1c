/*
 * Sorts the rectangles by height, then fills shelves from left to right, starting a new shelf when
 * the row is full and a new page when the shelf would run off the bottom. Placements are written
 * back under the input's index, and each call to Pack replaces the page count and heights of the
 * one before.
 */
#include "engine/backend/sdl/ShelfPacker.h"

#include <algorithm>
#include <numeric>

namespace Engine {

std::vector<ShelfPacker::Placement> ShelfPacker::Pack(const std::vector<std::pair<int, int>>& sizes) {
    std::vector<Placement> out(sizes.size());
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first keeps the shelves tight; ties by width, then input order, so packing repeats.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (sizes[a].second != sizes[b].second) return sizes[a].second > sizes[b].second;
        return sizes[a].first > sizes[b].first;
    });

    pageCount_ = 0;
    pageHeights_.clear();
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    for (size_t i : order) {
        int w = sizes[i].first + padding_ * 2;
        int h = sizes[i].second + padding_ * 2;
        // Padding counts towards the limit: a page of 64 with padding 1 takes at most 62. Skipped
        // sizes keep page -1.
        if (w > pageSize_ || h > pageSize_ || sizes[i].first <= 0 || sizes[i].second <= 0) continue;
        if (pageCount_ == 0) {
            pageCount_ = 1;
            pageHeights_.push_back(0);
            shelfX = shelfY = shelfHeight = 0;
        }
        if (shelfX + w > pageSize_) {  // next shelf
            shelfY += shelfHeight;
            shelfX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > pageSize_) {  // next page
            ++pageCount_;
            pageHeights_.push_back(0);
            shelfX = shelfY = shelfHeight = 0;
        }
        // Later rectangles are no taller, so the first one's height holds for the whole shelf.
        if (shelfHeight == 0) shelfHeight = h;
        out[i] = {pageCount_ - 1, shelfX + padding_, shelfY + padding_};
        shelfX += w;
        pageHeights_.back() = std::max(pageHeights_.back(), shelfY + h);
    }
    return out;
}

}  // namespace Engine
