/*
 * Plays one floating number from spawn to return: InitText sets its value, place and look and
 * starts the tweens, whose end leads to FadeOut and from there to Despawn. The tween callbacks
 * work on this object, so Despawn and OnDestroy cancel them before the base class takes over. Add
 * may change the value in between without restarting the animation.
 */
#include "game/support/TextDamage.h"

#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/support/ObjectPooler.h"

namespace Game {

namespace {
constexpr float StartAlpha = 0.6f;
}

void TextDamage::InitText(float value, bool isCrit, bool isHeal) {
    Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (pooler == nullptr || textDamage == nullptr) {
        Despawn();
        return;
    }
    value_ = std::trunc(value);
    isCrit_ = isCrit;
    isHeal_ = isHeal && !isCrit;
    // Taken before the move tween starts, because Origin has to keep reporting the spawn point.
    origin_ = GetTransform().Position();
    ShowValue();

    const float fade = pooler->fadeTime;
    textDamage->SetColor({1.0f, 1.0f, 1.0f, StartAlpha});
    SetSize(pooler->normalTextSize * 0.5f);

    Engine::World& world = GetWorld();
    Engine::TweenManager& tweens = world.Tweens();
    const Engine::Vector2 spread = world.GetRandom().InsideUnitCircle() * pooler->textRandomOffset;
    const Engine::Vector3 to = origin_ + Engine::Vector3(spread.x, spread.y + pooler->textRise, 0.0f);
    tweens.Move(GetTransform(), to, fade).SetEase(Engine::Ease::OutQuad);

    Engine::Color color = pooler->normalHitColor;
    float size = pooler->normalTextSize;
    if (isCrit_) {
        color = pooler->critHitColor;
        size = pooler->critTextSize;
    } else if (isHeal_) {
        color = pooler->healTextColor;
        size = pooler->healTextSize;
    }
    color.a = StartAlpha;
    textDamage->SetColor(color);
    // Every kind starts from half the normal size: with a normal size of 40 and a critical size of
    // 60, a critical hit grows from 20 to 60.
    const float from = pooler->normalTextSize * 0.5f;
    tweens.Value(from, size, fade, [this](float s) { SetSize(s); }).SetEase(Engine::Ease::OutBack).SetTarget(this);
    tweens.Value(StartAlpha, 1.0f, fade, [this](float a) { SetAlpha(a); })
        .SetTarget(this)
        .OnComplete([this] { FadeOut(); });
}

void TextDamage::FadeOut() {
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    const float fade = pooler ? pooler->fadeTime : 0.2f;
    GetWorld()
        .Tweens()
        .Value(textDamage ? textDamage->GetColor().a : 1.0f, StartAlpha, fade, [this](float a) { SetAlpha(a); })
        .SetTarget(this)
        .OnComplete([this] { Despawn(); });
}

// Truncates each hit before summing, so 2.7 followed by 3.6 shows 5, not 6.
void TextDamage::Add(float value) {
    value_ += std::trunc(value);
    ShowValue();
}

void TextDamage::ShowValue() {
    if (textDamage == nullptr) return;
    // Short texts stay in the string's own storage: no allocation per number.
    char buffer[24];
    char* at = buffer;
    if (isHeal_) *at++ = '+';
    // Converting a float beyond the range of long long is undefined, so the magnitude stops at
    // 1e15; NaN fails the comparison and ends at the limit too. Its 16 digits and the signs fit
    // the buffer.
    const double shown = std::fabs(value_) < 1e15 ? value_ : std::copysign(1e15, value_);
    const auto [end, ec] = std::to_chars(at, buffer + sizeof buffer, static_cast<long long>(shown));
    const char* last = ec == std::errc() ? end : at;
    textDamage->SetText(std::string_view(buffer, static_cast<size_t>(last - buffer)));
}

void TextDamage::SetAlpha(float a) {
    if (textDamage == nullptr) return;
    Engine::Color c = textDamage->GetColor();
    c.a = a;
    textDamage->SetColor(c);
}

void TextDamage::SetSize(float pixels) {
    if (textDamage) textDamage->SetSize(pixels / PixelsPerUnit);
}

// Tweens go first: a leftover callback would keep fading or resizing this object after the pool
// hands it out for another number.
void TextDamage::Despawn() {
    GetWorld().Tweens().Kill(this);
    Pooling::PoolingObject::Despawn();
}

void TextDamage::OnDestroy() {
    GetWorld().Tweens().Kill(this);
    Pooling::PoolingObject::OnDestroy();
}

}  // namespace Game
