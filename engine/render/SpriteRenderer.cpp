/*
 * Enters sprite and text renderers in their world's RenderRegistry on enable, takes them out on
 * disable, and turns sorting layer names into the index both kinds store. The registry is handed
 * the raw `this`, so each Add needs its matching Remove.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderRegistry.h"

namespace Engine {

namespace {
// A negative index means the name is unknown. Returning `current` lets both setters assign the
// result unconditionally: a renderer on layer 2 stays on 2 after a misspelt name.
int LayerByName(World& world, std::string_view name, int current, const std::string& object) {
    int index = RenderRegistry::Of(world).SortingLayerIndex(name);
    if (index < 0) {
        Log::Error("unknown sorting layer \"{}\" on object \"{}\"", name, object);
        return current;
    }
    return index;
}
}  // namespace

void SpriteRenderer::SetSortingLayer(std::string_view name) {
    sortingLayer_ = LayerByName(GetWorld(), name, sortingLayer_, GetGameObject().Name());
}
void SpriteRenderer::OnEnable() {
    RenderRegistry::Of(GetWorld()).Add(this);
}
void SpriteRenderer::OnDisable() {
    RenderRegistry::Of(GetWorld()).Remove(this);
}

void TextRenderer::SetSortingLayer(std::string_view name) {
    sortingLayer_ = LayerByName(GetWorld(), name, sortingLayer_, GetGameObject().Name());
}
void TextRenderer::OnEnable() {
    RenderRegistry::Of(GetWorld()).Add(this);
}
void TextRenderer::OnDisable() {
    RenderRegistry::Of(GetWorld()).Remove(this);
}

}  // namespace Engine
