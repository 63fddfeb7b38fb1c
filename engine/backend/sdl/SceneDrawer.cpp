/*
 * Collects sprites, texts and playing particle systems from the registry into one list, sorts it
 * by layer and order, and draws it back to front on the canvas. The list holds only indices into
 * the registry's own lists, so those must stay unchanged until the drawing loop ends. One mapping
 * built from the camera turns world positions into canvas pixels; the canvas turns those into
 * window pixels later. The counters restart with each call and describe that frame alone.
 */
#include "engine/backend/sdl/SceneDrawer.h"

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Engine {

namespace {
// A world label is centred on its position vertically; horizontally it starts, centres or ends there.
TextAlign ToCanvasAlign(TextRenderer::Align a) {
    switch (a) {
        case TextRenderer::Align::Left:
            return TextAlign::MiddleLeft;
        case TextRenderer::Align::Right:
            return TextAlign::MiddleRight;
        default:
            return TextAlign::MiddleCenter;
    }
}
// A label that grows (a damage number) is drawn at the nearest size of a ladder 8 % apart: otherwise every
// frame of its growth would render a new texture at a new font size.
float LadderSize(float pixels) {
    constexpr float Step = 1.08f;
    // The size is rounded on a logarithmic scale, so pixels must be above zero; the caller has
    // already dropped labels below 1. Sizes 31, 32 and 33 all land on rung 45, and 1.08 to the
    // 45th is 31.9, so all three are drawn at 32.
    const float rung = std::round(std::log(pixels) / std::log(Step));
    return std::max(1.0f, std::round(std::pow(Step, rung)));
}
}  // namespace

void SceneDrawer::Draw(World& world, SdlCanvas& canvas) {
    stats_ = {};
    RenderRegistry& registry = RenderRegistry::Of(world);
    Camera* camera = registry.MainCamera();
    canvas.BeginFrame(camera ? camera->BackgroundColor() : Color::Black());
    // The canvas is already cleared at this point, so a world without a camera still gives a clean
    // frame. A size of zero would divide by zero in the unit below.
    if (!camera || camera->OrthographicSize() <= 0.0f) return;

    const auto& sprites = registry.Sprites();
    const auto& texts = registry.Texts();
    const auto& systems = registry.ParticleSystems();
    // Clearing keeps the vector's capacity, so later frames reuse the memory.
    items_.clear();
    items_.reserve(sprites.size() + texts.size() + systems.size());
    for (size_t i = 0; i < sprites.size(); ++i)
        items_.push_back({sprites[i]->SortingLayer(), sprites[i]->SortingOrder(), Kind::Sprite, i});
    for (size_t i = 0; i < texts.size(); ++i)
        items_.push_back({texts[i]->SortingLayer(), texts[i]->SortingOrder(), Kind::Text, i});
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]->IsPlaying())
            items_.push_back({systems[i]->SortingLayer(), systems[i]->SortingOrder(), Kind::Particles, i});
    // The sort must be stable: the order of the three loops above decides what lies on top when
    // layer and order are equal.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });

    const float canvasW = static_cast<float>(canvas.View().CanvasWidth());
    const float canvasH = static_cast<float>(canvas.View().CanvasHeight());
    // Canvas pixels per world unit: the camera shows twice its orthographic size across the canvas height.
    const float unit = canvasH / (2.0f * camera->OrthographicSize());
    const Vector3 eye = camera->GetTransform().Position() + Vector3(camera->ViewOffset());
    // The eye lands in the middle of the canvas, and y needs no flip because both spaces point up.
    // With a 1080 x 1920 canvas and an orthographic size of 5, a unit is 192 pixels, so a point
    // one unit right of the eye gets x = 540 + 192 = 732.
    auto toCanvas = [&](Vector3 p) {
        return Vector2{(p.x - eye.x) * unit + canvasW * 0.5f, (p.y - eye.y) * unit + canvasH * 0.5f};
    };

    for (const Item& item : items_) {
        if (item.kind == Kind::Particles) {
            const ParticleSystem& ps = *systems[item.index];
            const SpriteAtlas::Entry* sprite = canvas.FindSprite(ps.GetSettings().sprite);
            if (!sprite) continue;
            // The x scale serves both sides, which keeps particles in proportion.
            const float scale = std::fabs(ps.GetTransform().LossyScale().x);
            const float w0 = static_cast<float>(sprite->source.w) / sprite->pixelsPerUnit * scale * unit;
            const float h0 = static_cast<float>(sprite->source.h) / sprite->pixelsPerUnit * scale * unit;
            for (const ParticleSystem::Particle& p : ps.Particles()) {
                const float size = ps.SizeOf(p);
                const Color color = ps.ColorOf(p);
                if (size <= 0.0f || color.a <= 0.0f) continue;
                const Vector2 at = toCanvas(Vector3(ps.WorldPosition(p)));
                const float w = w0 * size, h = h0 * size;
                // The sum of the sides is at least the diagonal, so a turned quad is not dropped
                // while a corner still shows. Particles skipped here do not count as culled.
                const float reach = w + h;
                if (at.x + reach < 0.0f || at.x - reach > canvasW || at.y + reach < 0.0f ||
                    at.y - reach > canvasH)
                    continue;
                canvas.DrawSpriteQuad(*sprite, at, w, h, p.rotation, false, false, color);
                ++stats_.particles;
            }
            continue;
        }
        if (item.kind == Kind::Text) {
            TextRenderer& t = *texts[item.index];
            if (t.Text().empty()) continue;
            Transform& tr = t.GetTransform();
            float size = t.Size() * std::fabs(tr.LossyScale().y) * unit;
            if (size < 1.0f) continue;
            size = LadderSize(size);
            // The outline follows the snapped size, so it changes only when the rung does: 2.56
            // pixels at size 32, and at size 10 the 0.8 is raised to 1.
            float outline = t.OutlineColor().a > 0.0f ? std::max(1.0f, size * 0.08f) : 0.0f;
            // The box has no size, so the alignment alone decides on which side of the point the
            // text lies.
            UIBox at{toCanvas(tr.Position()), {0.0f, 0.0f}, 0.0f};
            canvas.DrawOutlinedText(at, t.Text(), size, t.GetColor(), ToCanvasAlign(t.Alignment()), false,
                                    t.Bold(), t.OutlineColor(), outline);
            ++stats_.texts;
            continue;
        }
        SpriteRenderer& r = *sprites[item.index];
        if (r.Alpha() <= 0.0f) continue;
        const SpriteAtlas::Entry* sprite = canvas.FindSprite(r.Sprite());
        if (!sprite) continue;
        Transform& tr = r.GetTransform();
        Vector3 scale = tr.LossyScale();
        float w =
            static_cast<float>(sprite->source.w) / sprite->pixelsPerUnit * scale.x * r.DrawScale() * unit;
        float h =
            static_cast<float>(sprite->source.h) / sprite->pixelsPerUnit * scale.y * r.DrawScale() * unit;
        // A negative scale mirrors the sprite like a flip.
        bool flipX = r.FlipX() != (w < 0.0f);
        bool flipY = r.FlipY() != (h < 0.0f);
        // DrawSpriteQuad draws nothing for a negative size, so the sign has to go into the flips
        // before it is dropped here. A flip on a sprite with negative scale cancels out.
        w = std::fabs(w);
        h = std::fabs(h);
        Vector2 at = toCanvas(tr.Position());
        float reach = w + h;  // covers any pivot and rotation
        if (at.x + reach < 0.0f || at.x - reach > canvasW || at.y + reach < 0.0f || at.y - reach > canvasH) {
            ++stats_.culled;
            continue;
        }
        canvas.DrawSpriteQuad(*sprite, at, w, h, tr.Rotation(), flipX, flipY, r.GetColor());
        ++stats_.sprites;
    }
}

}  // namespace Engine
