#include "game/autopilot/SkillPreference.h"

#include "game/common/Constant.h"
#include "game/common/Enums.h"

namespace Game {

namespace {

int HeldLevel(const std::string& code, const std::map<std::string, int>& held) {
    const auto it = held.find(code);
    return it == held.end() ? 0 : it->second;
}

}  // namespace

int SkillPreference::Score(const std::string& code, const std::map<std::string, int>& held, float hpFraction,
                           const std::set<std::string>& partners) {
    const int level = HeldLevel(code, held);
    if (Utils::ParseEnum<EEvoleSkill>(code)) return 1000;
    if (Utils::ParseEnum<EActiveSkill>(code)) return level > 0 ? 800 + level : 600;
    if (Utils::ParseEnum<EPassiveSkill>(code)) {
        if (partners.count(code) > 0) return 500 + level;
        return level > 0 ? 400 + level : 300;
    }
    if (code == Utils::Constant::HP_CHEST) return hpFraction < 0.6f ? 200 : 100;
    if (code == Utils::Constant::COIN_CHEST) return 150;
    return 0;
}

int SkillPreference::Choose(const std::vector<std::string>& offered, const std::map<std::string, int>& held,
                            float hpFraction, const std::set<std::string>& partners) {
    int best = -1;
    int bestScore = -1;
    for (int i = 0; i < static_cast<int>(offered.size()); ++i) {
        const int score = Score(offered[static_cast<size_t>(i)], held, hpFraction, partners);
        if (score > bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

}  // namespace Game
