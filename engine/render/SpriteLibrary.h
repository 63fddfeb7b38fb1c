#pragma once
// Every sprite of the game, drawn once at start-up from vector shapes described in content/sprites.json.
//
// The file (all lengths in pixels of the sprite's picture; x right, y up, origin at the picture's centre):
//   {
//     "defaults": { "palette": "base", "outline": "@ink", "outlineWidth": 2, "ppu": 100 },   for every sprite
//     "palettes": { "name": { "body": "#5a7d3a", ... } },          named colour sets
//     "parts":    { "name": { "params": {...}, "colors": {...}, "shapes": [...] } },   reusable drawings
//     "sprites": [
//       { "id": "enemy_walker", "size": [96, 96], "pivot": [0.5, 0.5], "ppu": 100,
//         "palette": "zombie", "colors": {...}, "params": { "step": 0 },
//         "frames": [ {"step": 0}, {"step": 4}, ... ],   -> enemy_walker_0, enemy_walker_1, ... ("frames": 4
//         also) "outline": "#1c1c1c", "outlineWidth": 2,           default stroke of every shape "border": {
//         "color": "#101010", "width": 2 },        a band round the finished silhouette "silhouette":
//         "#ffffff",                             every pixel this colour (hit flashes) "scale": 1.25,
//         "rotation": 0, "offset": [0, 0],      placement of the whole drawing "shapes": [ ... ] },
//       { "id": "enemy_walker_elite", "base": "enemy_walker", "colors": { "skin": "#8a4fb0" } },
//       { "id": "enemy_walker_flash", "base": "enemy_walker_0", "silhouette": "#ffffff" }
//     ]
//   }
// A sprite with "base" starts as a copy of that sprite (a framed one, or one frame of it written
// "name_k") and overrides what it lists; "add" appends shapes to the base's. "abstract": true defines a
// base that is not drawn itself. Pivot (0, 0) is the picture's bottom-left corner, (1, 1) its top-right.
//
// Shapes: "type" is circle (center, radius), ellipse (center, radii), box (center, size, corner),
// polygon (points | contours | d, fillRule nonzero|evenodd), line (points | d, width, closed; round caps),
// ring (center, radius, width), arc (center, radius, width, from, to; degrees counter-clockwise from +x),
// star (center, tips, radius, inner, angle), ngon (center, sides, radius, angle), sector (center, radius,
// from, to), group (shapes), use (part, params, colors), sprite (sprite: another sprite's drawing, params,
// colors) or scatter (seed, count, area, wrap, scaleRange, rotationRange, colors: lists to pick from,
// shapes). "d" is path data in this y-up space: M L H V Q C Z and their relative forms.
// Every shape takes offset, rotation (degrees, counter-clockwise), scale (number or [x, y]) and pivot
// (defaults to its center); fill (colour, {"type": "linear", "from", "to", "stops"} or {"type": "radial",
// "center", "radius", "stops"}, laid out in the shape's own space), outline, outlineWidth (centred on the
// edge), opacity, soft (edge blur), blend (normal, add, erase, atop); mirror ("x", "y", "xy": drawn again
// mirrored); "if" (drawn only when the value is above 0); and repeat with offsetStep, rotationStep and
// scaleStep (each copy sees its number as $i). The style keys of a group, use or sprite are defaults for
// the shapes inside. Scatter copies see $i and $r (a random number in [0, 1), the same on every run); with
// "wrap" a copy near an edge is repeated on the other side, so tiles join without seams.
//
// Numbers may be expressions in strings: "$step * 2 + sin($t * 360)" (see SpriteExpression). Parameters
// come from the use, group, sprite, frame and file, the nearest first, plus $frame, $frames,
// $t (= frame / frames), $w and $h. Colours are "#rrggbb", "#rrggbbaa", "@name" or "none", optionally
// followed by +f (lighter), -f (darker) or *f (alpha times f): "@body-0.3".
//
// Every error names the file, the JSON path and what was expected (an error inside a part also names the
// sprite being drawn); a sprite with an error is not made, the others are. Pictures are straight-alpha
// RGBA (see Bitmap); sprites are rasterized on several threads, each independently, so the result does not
// depend on the machine.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/render/SpriteInfo.h"

namespace Engine {

class SpriteLibrary {
public:
    // Replaces the library with the sprites of the file; `label` names it in errors ("content/sprites.json").
    // True when the file had no error. Sprites without errors are kept either way.
    bool LoadFile(const std::filesystem::path& path, const std::string& label, ContentErrors& errors);
    bool LoadText(std::string_view json, const std::string& label, ContentErrors& errors);

    bool Has(const std::string& id) const;
    // The picture of a sprite; an unknown id is logged and gives a small magenta placeholder.
    const Bitmap& Get(const std::string& id) const;
    // Picture, pivot and pixels per unit; null for an unknown id.
    const SpriteInfo* Find(const std::string& id) const;
    // Every id, in file order.
    std::vector<std::string> Ids() const;
    size_t Count() const { return sprites_.size(); }
    // The ids of `wanted` that the library lacks (in the order given), so that the game can refuse to
    // start when its content names a sprite that was never drawn.
    std::vector<std::string> MissingIds(const std::vector<std::string>& wanted) const;

    // All sprites whose id starts with `prefix` (all when empty) laid out in rows over a grey checker
    // board, each enlarged `magnify` times: a page to look at while drawing.
    Bitmap ContactSheet(std::string_view prefix = {}, int magnify = 1) const;
    bool WriteContactSheet(const std::string& path, std::string_view prefix = {}, int magnify = 1,
                           std::string* error = nullptr) const;

private:
    std::vector<SpriteInfo> sprites_;
    std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace Engine
