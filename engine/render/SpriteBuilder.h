#pragma once
// Turns the definitions of a sprite file into pictures: resolves bases, palettes and frames, evaluates
// parameters, flattens groups, parts, repeats and scatters into shapes, rasterizes them (on several
// threads: every sprite is independent, so the result does not depend on the order) and applies the
// finishing steps (silhouette, border). Used by `SpriteLibrary`; see there for the file format.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/render/SpriteInfo.h"

namespace Engine {

class SpriteBuilder {
public:
    SpriteBuilder(const JsonNode& root, std::string label, ContentErrors& errors);
    ~SpriteBuilder();
    SpriteBuilder(const SpriteBuilder&) = delete;
    SpriteBuilder& operator=(const SpriteBuilder&) = delete;

    // Every sprite that was built without an error, in file order (frames in order). Errors are recorded
    // in the `ContentErrors` given to the constructor.
    std::vector<SpriteInfo> Build();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
