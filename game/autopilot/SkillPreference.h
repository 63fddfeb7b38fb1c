#pragma once
// Which card the autopilot takes on the skill choice screen: an evolution first, then another level of a
// weapon it holds (the one nearest its top level first, to reach its evolution sooner), then a new weapon
// (a device around the vehicle before a gun, valued by its area, uptime and safety), then passives (the
// partner that evolves a held weapon first, then held ones before new ones), and last the stand-by rewards
// (the heal when the vehicle is hurt, else the coins). Ties go to the card further left.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Game {

class SkillPreference {
public:
    // Larger is better. `held` maps every held code to its level; `partners` are the passives that evolve a
    // held weapon.
    static int Score(const std::string& code, const std::map<std::string, int>& held, float hpFraction,
                     const std::set<std::string>& partners = {});
    // Index of the card to take among `offered` (screen order); -1 when nothing is offered.
    static int Choose(const std::vector<std::string>& offered, const std::map<std::string, int>& held,
                      float hpFraction, const std::set<std::string>& partners = {});
};

}  // namespace Game
