#pragma once
// A sprite drawn at its object's transform: which sprite, on which sorting layer and order, flipped,
// tinted. The game sets these; the window backend draws every active one.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RenderRegistry;

class SpriteRenderer : public Component {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite) : sprite_(std::move(sprite)) {}

    const std::string& Sprite() const { return sprite_; }
    // Copied into the renderer's own text, which keeps its storage: animations set sprites every few frames.
    void SetSprite(std::string_view id) { sprite_.assign(id.data(), id.size()); }

    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(int index) { sortingLayer_ = index; }
    // By name; an unknown name is logged and leaves the layer unchanged.
    void SetSortingLayer(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    bool FlipX() const { return flipX_; }
    void SetFlipX(bool f) { flipX_ = f; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool f) { flipY_ = f; }

    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }

    // Extra scale on top of the transform's, for art drawn larger than its collider.
    float DrawScale() const { return drawScale_; }
    void SetDrawScale(float s) { drawScale_ = s; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    // Where the registry lists it (-1: not listed), so that listing and unlisting cost the same however
    // many renderers there are.
    int registryIndex_ = -1;
    std::string sprite_;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
    bool flipX_ = false;
    bool flipY_ = false;
    Color color_{};
    float drawScale_ = 1.0f;
};

// Text drawn in the world (damage numbers, labels), sized in world units.
class TextRenderer : public Component {
public:
    enum class Align { Left, Center, Right };

    const std::string& Text() const { return text_; }
    // Copied into the text's own storage, which keeps its room: a number that changes every hit does not
    // build a string each time.
    void SetText(std::string_view t) { text_.assign(t); }
    float Size() const { return size_; }
    void SetSize(float worldUnits) { size_ = worldUnits; }
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    Color OutlineColor() const { return outline_; }
    void SetOutlineColor(Color c) { outline_ = c; }
    Align Alignment() const { return align_; }
    void SetAlignment(Align a) { align_ = a; }
    bool Bold() const { return bold_; }
    void SetBold(bool b) { bold_ = b; }
    int SortingLayer() const { return sortingLayer_; }
    void SetSortingLayer(std::string_view name);
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderRegistry;
    int registryIndex_ = -1;
    std::string text_;
    float size_ = 0.5f;
    Color color_{};
    Color outline_{0, 0, 0, 0};
    Align align_ = Align::Center;
    bool bold_ = false;
    int sortingLayer_ = 0;
    int sortingOrder_ = 0;
};

}  // namespace Engine
