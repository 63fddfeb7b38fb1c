#pragma once
// Which card the autopilot takes on the skill choice screen: an evolution first (of two, the one worth
// more round the vehicle), then another level of a weapon it holds (the one nearest its top level first, to
// reach its evolution sooner), then a new weapon (a device around the vehicle before a gun; every weapon and
// evolution is valued by its area, uptime and safety), then passives (the partner that evolves a held
// weapon first, then held ones before new ones), and last the stand-by rewards (the heal when the vehicle is
// hurt, else the coins). Ties go to the card further left.
//
// The flame gun and the laser gun it knows better (GunTraits): how much of the crowd one hit reaches, how
// much of the time the gun deals damage and how far from the vehicle it kills. Holding one of them, it
// prefers among passives of the same rank those that make up for what that gun lacks (a longer burst,
// wider beams, hit points for a gun that burns up close), and while every weapon it holds kills up close it
// takes the heal sooner. It knows the lightning, the fire bottles and the tesla ball the same way.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Game {

// Each from 0 to 1.
struct GunTraits {
    // Share of a crowd one hit reaches: 0 a single enemy, 1 everything around.
    float area = 0.0f;
    // Share of the time the gun is dealing damage.
    float uptime = 0.0f;
    // How far from the vehicle it kills: 0 touching, 1 across the screen.
    float safety = 0.0f;
    // An area passive widens what it hits (the flame gun sizes its damage once, when it is taken).
    bool areaPassiveWidensHits = true;
};

class SkillPreference {
public:
    // Larger is better. `held` maps every held code to its level; `partners` are the passives that evolve a
    // held weapon.
    static int Score(const std::string& code, const std::map<std::string, int>& held, float hpFraction,
                     const std::set<std::string>& partners = {});
    // Index of the card to take among `offered` (screen order); -1 when nothing is offered.
    static int Choose(const std::vector<std::string>& offered, const std::map<std::string, int>& held,
                      float hpFraction, const std::set<std::string>& partners = {});

    // True when the autopilot has a value for this weapon or evolution code.
    static bool Knows(const std::string& weapon);

    // What the autopilot knows of a weapon code (the flame gun, the laser gun, the lightning, the fire
    // bottles, the tesla ball, their evolutions); nothing for the others.
    static std::optional<GunTraits> Traits(const std::string& gun);
};

}  // namespace Game
