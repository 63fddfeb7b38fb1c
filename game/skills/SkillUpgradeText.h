#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/common/OrderedMap.h"
#include "game/common/Enums.h"
#include "game/skills/ActiveSkillConfig.h"

namespace Data {

// One level's upgrade text, such as "{Increase_Damage:20}{Reduce_Cooldown:0,15}", read into its entries.
//
// Reading rules: the text is split at every "}{" (empty pieces dropped); each piece loses the braces at both
// ends and is split at ":" (empty parts dropped) into key and value; a value is a decimal number in which ","
// stands for "." (so "2,5" is 2.5). A key that names no effect is kept in `keys` but changes nothing. A key
// named twice, an entry without a value and a value that is no number are faults: they are listed in
// `errors` and the entry is left out (the first of two repeated entries stays).
struct SkillUpgradeText {
    // Every key in the text's order, as written, including keys that name no effect (the choice card shows
    // one line per key).
    std::vector<std::string> keys;
    // The values of the keys that name an effect, in the text's order.
    Utils::OrderedMap<ELevelUpEffect, float> effects;
    // One line per fault; empty for a sound text.
    std::vector<std::string> errors;

    bool Ok() const { return errors.empty(); }

    // A missing or empty text has no entries.
    static SkillUpgradeText Parse(std::string_view text);
};

// A value text as a number: "," reads as ".", spaces around it and a leading "+" are allowed. Nothing for
// an empty text, a text that is not wholly a number, or a value that is not finite.
std::optional<float> ParseUpgradeValue(std::string_view text);

// Applies one effect to a working copy. Add_Projectile and Increase_Number_Of_Effect add the value truncated
// toward zero (1.9 adds one, -1 removes one); Reduce_Cooldown subtracts; the others add.
void ApplyLevelUpEffect(ActiveSkillConfig& config, ELevelUpEffect effect, float value);

// Applies every effect of a text in the text's order.
void ApplyUpgradeText(ActiveSkillConfig& config, const SkillUpgradeText& text);

}  // namespace Data
