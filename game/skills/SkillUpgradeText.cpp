/*
 * Turns an upgrade text into effect values and applies those to a skill's numbers, in two separate
 * stages. Parse cuts the text into entries, has ParseUpgradeValue read each number, and collects
 * faults as messages instead of stopping, so one bad entry does not cost the others.
 * ApplyUpgradeText then feeds the recognised effects to ApplyLevelUpEffect, which changes the
 * config in place. It does not look at the faults, so a caller that wants only sound texts applied
 * must check Ok() first.
 */
#include "game/skills/SkillUpgradeText.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Data {
namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Needed since splitting at "}{" leaves the outermost braces: "{A:1}{B:2}" arrives here as "{A:1"
// and "B:2}".
std::string_view TrimBraces(std::string_view piece) {
    while (!piece.empty() && (piece.front() == '{' || piece.front() == '}')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == '{' || piece.back() == '}')) piece.remove_suffix(1);
    return piece;
}

// Splits at every occurrence of `separator`, dropping empty pieces.
std::vector<std::string_view> SplitNonEmpty(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // A text ending in the separator makes start equal the size; that last round finds an empty
    // piece and stops.
    while (start <= text.size()) {
        const std::size_t at = text.find(separator, start);
        const std::size_t end = at == std::string_view::npos ? text.size() : at;
        if (end > start) pieces.push_back(text.substr(start, end - start));
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return pieces;
}

// `base` + `value` truncated toward zero, kept inside the range of int.
int AddTruncated(int base, float value) {
    // Truncating the value before the sum matters for negatives: 3 and -0.5 give 3, while
    // truncating 2.5 would give 2.
    const double sum = static_cast<double>(base) + std::trunc(static_cast<double>(value));
    // The negated test also catches NaN, whose conversion to int would be undefined.
    if (!(sum >= static_cast<double>(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (sum > static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(sum);
}

}  // namespace

std::optional<float> ParseUpgradeValue(std::string_view text) {
    std::string number(text);
    for (char& c : number) {
        if (c == ',') c = '.';
    }
    std::string_view view(number);
    while (!view.empty() && IsSpace(view.front())) view.remove_prefix(1);
    while (!view.empty() && IsSpace(view.back())) view.remove_suffix(1);
    // from_chars takes no leading plus, so it is removed here; the minus check keeps "+-5" from
    // passing as -5.
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && view.front() == '-') return std::nullopt;
    }
    if (view.empty()) return std::nullopt;
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), value);
    // from_chars stops at the first character it cannot use, so the end test rejects "20%" and
    // "1,2,3" (by now "1.2.3"); the finite test rejects "inf" and "nan", which it does parse.
    if (ec != std::errc() || end != view.data() + view.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

SkillUpgradeText SkillUpgradeText::Parse(std::string_view text) {
    SkillUpgradeText result;
    for (std::string_view rawPiece : SplitNonEmpty(text, "}{")) {
        const std::string_view piece = TrimBraces(rawPiece);
        // Empty parts vanish, so "{:5}" leaves "5" as the key and is reported as having no value.
        const std::vector<std::string_view> parts = SplitNonEmpty(piece, ":");
        if (parts.empty()) {
            result.errors.push_back("an entry is empty (expected {Effect:value})");
            continue;
        }
        const std::string key(parts[0]);
        if (parts.size() < 2) {
            result.errors.push_back("entry \"" + key + "\" has no value (expected {Effect:value})");
            continue;
        }
        const std::optional<float> value = ParseUpgradeValue(parts[1]);
        if (!value) {
            result.errors.push_back("value \"" + std::string(parts[1]) + "\" of " + key + " is not a number");
            continue;
        }
        bool repeated = false;
        // Compares with accepted keys only: after a faulty first entry, a later one with the same
        // key still counts.
        for (const std::string& seen : result.keys) repeated = repeated || seen == key;
        if (repeated) {
            result.errors.push_back(key + " is named twice (each effect at most once per level)");
            continue;
        }
        result.keys.push_back(key);
        if (const std::optional<ELevelUpEffect> effect = Utils::ParseEnum<ELevelUpEffect>(key)) {
            result.effects.Set(*effect, *value);
        }
    }
    return result;
}

void ApplyLevelUpEffect(ActiveSkillConfig& config, ELevelUpEffect effect, float value) {
    switch (effect) {
        case ELevelUpEffect::Add_Projectile:
            config.BaseBulletNumb = AddTruncated(config.BaseBulletNumb, value);
            break;
        case ELevelUpEffect::Reduce_Cooldown:
            config.BaseCooldown -= value;
            break;
        case ELevelUpEffect::Increase_Damage:
            config.BaseDamage += value;
            break;
        case ELevelUpEffect::Increase_Projectile_Speed:
            config.BaseBulletSpeed += value;
            break;
        case ELevelUpEffect::Increase_Effect_Radius:
            config.BaseAreaScale += value;
            break;
        case ELevelUpEffect::Increase_Effect_Duration:
            config.BaseDuration += value;
            break;
        case ELevelUpEffect::Increase_Hit_Per_Sec:
            config.BaseHitPerSec += value;
            break;
        case ELevelUpEffect::Increase_Number_Of_Effect:
            config.BaseHitEffect = AddTruncated(config.BaseHitEffect, value);
            break;
        case ELevelUpEffect::Increase_Push_Back_Force:
            config.PushBackForce += value;
            break;
    }
}

// Changes are relative: "{Reduce_Cooldown:0,15}" takes a cooldown of 2 to 1.85, and applying it
// again gives 1.7.
void ApplyUpgradeText(ActiveSkillConfig& config, const SkillUpgradeText& text) {
    for (const auto& [effect, value] : text.effects) ApplyLevelUpEffect(config, effect, value);
}

}  // namespace Data
