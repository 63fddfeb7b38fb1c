/*
 * Keeps the built sprites in a vector in file order, with a map from id to position beside it.
 * Loading empties both, parses the content, lets SpriteBuilder make the pictures and then fills
 * the map; lookups go through the map, while listings and the contact sheet walk the vector. The
 * map holds positions in that vector, so the two must change together.
 */
#include "engine/render/SpriteLibrary.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/SpriteBuilder.h"

namespace Engine {

namespace {
// Built on the first call and kept until the program ends, so Get can return a reference to it.
const Bitmap& Placeholder() {
    static const Bitmap image = [] {
        Bitmap img(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                img.Set(
                    x, y,
                    ((x / 2 + y / 2) % 2) ? Bitmap::Pixel{255, 0, 255, 255} : Bitmap::Pixel{0, 0, 0, 255});
        return img;
    }();
    return image;
}
}  // namespace

// The old sprites are dropped before reading, so a file that fails to parse leaves the library
// empty. The caller's error list may already hold entries, so success means that the count did not
// grow.
bool SpriteLibrary::LoadFile(const std::filesystem::path& path, const std::string& label,
                             ContentErrors& errors) {
    sprites_.clear();
    index_.clear();
    size_t before = errors.Count();
    ContentFile file = ContentFile::Load(path, label, errors);
    if (!file.Ok()) return false;
    sprites_ = SpriteBuilder(file.Root(), label, errors).Build();
    for (size_t i = 0; i < sprites_.size(); ++i) index_[sprites_[i].id] = i;
    return errors.Count() == before;
}

bool SpriteLibrary::LoadText(std::string_view json, const std::string& label, ContentErrors& errors) {
    sprites_.clear();
    index_.clear();
    size_t before = errors.Count();
    ContentFile file = ContentFile::Parse(json, label, errors);
    if (!file.Ok()) return false;
    sprites_ = SpriteBuilder(file.Root(), label, errors).Build();
    for (size_t i = 0; i < sprites_.size(); ++i) index_[sprites_[i].id] = i;
    return errors.Count() == before;
}

bool SpriteLibrary::Has(const std::string& id) const {
    return index_.count(id) != 0;
}

// The pointer leads into the vector, so it is valid only until the next load.
const SpriteInfo* SpriteLibrary::Find(const std::string& id) const {
    auto it = index_.find(id);
    return it == index_.end() ? nullptr : &sprites_[it->second];
}

const Bitmap& SpriteLibrary::Get(const std::string& id) const {
    const SpriteInfo* info = Find(id);
    if (info) return info->image;
    Log::Error("sprite \"{}\" does not exist; drawing a placeholder", id);
    return Placeholder();
}

std::vector<std::string> SpriteLibrary::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(sprites_.size());
    for (const SpriteInfo& s : sprites_) ids.push_back(s.id);
    return ids;
}

std::vector<std::string> SpriteLibrary::MissingIds(const std::vector<std::string>& wanted) const {
    std::vector<std::string> missing;
    for (const std::string& id : wanted)
        if (!Has(id)) missing.push_back(id);
    return missing;
}

// Works in two passes, because the sheet's size is known only once every picture has a place: the
// first lays out rows, the second draws.
Bitmap SpriteLibrary::ContactSheet(std::string_view prefix, int magnify) const {
    magnify = std::max(1, magnify);
    const int gap = 6, maxRow = 2048;
    struct Place {
        const SpriteInfo* sprite;
        int x, y;
    };
    std::vector<Place> places;
    int x = gap, y = gap, rowHeight = 0, width = 0;
    for (const SpriteInfo& s : sprites_) {
        if (s.id.compare(0, prefix.size(), prefix) != 0) continue;
        int w = s.image.Width() * magnify, h = s.image.Height() * magnify;
        // The x > gap test lets the first picture of a row stay even when it is wider than maxRow;
        // otherwise it would leave an empty row behind.
        if (x > gap && x + w + gap > maxRow) {
            x = gap;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        places.push_back({&s, x, y});
        x += w + gap;
        // x already includes the gap on the right: two pictures 96 wide at magnify 1 start at 6
        // and 108 and give a width of 210.
        width = std::max(width, x);
        rowHeight = std::max(rowHeight, h);
    }
    // With no matching sprite the width is still 0, so the lower bound of 1 keeps the sheet from
    // having an empty side.
    Bitmap sheet(std::max(width, 1), std::max(y + rowHeight + gap, 1));
    uint8_t* px = sheet.Data();
    for (int py = 0; py < sheet.Height(); ++py)
        for (int x0 = 0; x0 < sheet.Width(); ++x0, px += 4) {
            uint8_t v = ((x0 / 8 + py / 8) % 2) ? 150 : 120;
            px[0] = px[1] = px[2] = v;
            px[3] = 255;
        }
    for (const Place& p : places) {
        const Bitmap& img = p.sprite->image;
        // A thin frame shows each picture's extent.
        for (int i = -1; i <= img.Width() * magnify; ++i) {
            sheet.Set(p.x + i, p.y - 1, {90, 90, 110, 255});
            sheet.Set(p.x + i, p.y + img.Height() * magnify, {90, 90, 110, 255});
        }
        for (int j = -1; j <= img.Height() * magnify; ++j) {
            sheet.Set(p.x - 1, p.y + j, {90, 90, 110, 255});
            sheet.Set(p.x + img.Width() * magnify, p.y + j, {90, 90, 110, 255});
        }
        sheet.BlendOver(magnify > 1 ? img.Magnified(magnify) : img, p.x, p.y);
    }
    return sheet;
}

bool SpriteLibrary::WriteContactSheet(const std::string& path, std::string_view prefix, int magnify,
                                      std::string* error) const {
    return ContactSheet(prefix, magnify).SavePng(path, error);
}

}  // namespace Engine
