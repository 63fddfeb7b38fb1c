#pragma once
// Owns the skills of the current run: the skill data, one dormant component per active and evolved skill,
// and the run's skill levels by code. It gives the vehicle its starting weapon, adds, levels and evolves
// skills as the player chooses them (AddSkillByString), draws the offers of the level-up choice and of the
// boss chests, and answers the screens' questions about a skill code.
//
// A skill whose component the scene does not have is left out of every offer (logged once) and cannot be
// added, so the game plays with whatever weapons exist.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventBus.h"
#include "game/common/OrderedMap.h"
#include "game/common/Signal.h"
#include "game/common/Enums.h"
#include "game/common/Wiring.h"
#include "game/skills/DataSkill.h"
#include "game/skills/EskillFlags.h"
#include "game/skills/UpgradeResult.h"

namespace Engine {
class Transform;
}
namespace Unit {
class PlayerStats;
}
namespace Skill {
class ActiveSkill;
}

namespace Manager {

class SkillController : public Engine::Component {
public:
    static SkillController* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static SkillController* Get() { return Utils::Wiring::Require(Instance, "SkillController"); }

    // ---- Configuration ----
    Data::DataSkill dataSkill;
    // The current vehicle's gun and muzzle (the skills read them from the vehicle themselves).
    Engine::Transform* GunTransform = nullptr;
    Engine::Transform* GunFirePos = nullptr;
    // The featured skills of the smart offer.
    EskillFlags skillVip{};
    // Codes offered during the tutorial and the early levels of zone 1.
    std::vector<std::string> skillTut;
    // One dormant component per active and per evolved skill (children of this object).
    std::vector<Skill::ActiveSkill*> activeSkills;
    std::vector<Skill::ActiveSkill*> evoleSkills;

    // ---- Built by GenDic ----
    std::map<EActiveSkill, Skill::ActiveSkill*> activeSkillPrefabs;
    std::map<EEvoleSkill, Skill::ActiveSkill*> evoleSkillPrefabs;

    // ---- The run ----
    // Held skills, in the order taken.
    Utils::OrderedMap<EActiveSkill, Skill::ActiveSkill*> activeSkillDict;
    Utils::OrderedMap<EEvoleSkill, Skill::ActiveSkill*> evoleSkillDict;
    // Held weapons in the order taken; an evolution takes the place of the weapon it replaces.
    std::vector<std::string> activeSkillList;
    std::vector<std::string> passiveSkillList;
    // Level of every held skill by code (actives, passives, evolutions), in the order taken.
    Utils::OrderedMap<std::string, int> dicStringCurrentSkill;

    // A run's skills are set up, the starting weapon held.
    Utils::Signal<> OnGameInit;
    Utils::Signal<EPassiveSkill> OnAddPassive;
    Utils::Signal<EActiveSkill> OnAddActive;
    Utils::Signal<EEvoleSkill> OnAddEvole;
    // After a passive reached the player's stats: every held skill works its numbers out again.
    Utils::Signal<> OnAddUpgrade;
    // A new code joined the run (not on a level-up).
    Utils::Signal<> OnChangeSkill;

    // The player's stat block and its passive levels of the run; null without a player.
    const Unit::PlayerStats* playerStats() const;
    const std::map<EPassiveSkill, int>* passiveSkillUpgradeDict() const;

    // ---- A run ----
    void GenDic();
    // A run starts: fresh maps and lists, the current vehicle's starting weapon, following the vehicle.
    void GameInit();
    // While the run plays, keeps this object (and every skill under it) on the vehicle.
    void OnUpdate();
    // The run is over: every held skill disposed, no more following. The lists stay until the next run.
    void OnEndGame();
    // The vehicle was destroyed / revived: every held skill stops / fires at once and restarts its cooldown.
    void StopAction();
    void ReturnAction();

    // ---- Taking skills ----
    void AddSkill(EActiveSkill activeSkill);
    void AddPassive(EPassiveSkill passiveSkill);
    void AddEvoleSkill(EEvoleSkill evoleSkill);
    // The choice and chest screens hand a chosen code here; "ON_SKILL_CHANGE" follows in every case.
    void AddSkillByString(const std::string& key);
    // The last free revival was used: "Revival" leaves the run's lists (the player's stats drop its count).
    void ClearRivival();

    // ---- Offers ----
    // Code -> weight of everything the choice screen may draw from.
    Utils::OrderedMap<std::string, float> GetAviableSkillRateDic();
    // Up to 3 codes: available evolutions first, then an upgrade, an evolution partner, a featured skill.
    std::vector<std::string> GetListSkillReRoll();
    // The tutorial's fixed list (also the first levels of zone 1), 3 codes in normal cases.
    std::vector<std::string> GetTutSkillNew(int lv);
    // `skillNumb` rewards of a boss chest, drawn on a working copy of the run's levels.
    std::vector<UpgradeResult> GetChestSkill(int skillNumb);

    // ---- Questions about a code ----
    int GetCurrentLevel(const std::string& key) const;
    int GetMaxLevel(const std::string& key) const;
    bool IsActiveSkill(std::string_view key) const;
    bool IsPassiveSkill(std::string_view key) const;
    bool IsEvoleSkill(std::string_view key) const;
    // The code was consumed by a held evolution (a retired weapon or a partner passive).
    bool IsEvoled(const std::string& asId) const;
    static bool IsAlreadyHasEvoleSkill(const std::vector<UpgradeResult>& lista, const std::string& key);
    // Effect keys of the next level of a held active skill / of `level` of an active code.
    std::vector<std::string> GetLevelUpEffect(const std::string& key) const;
    std::vector<std::string> GetLevelUpEffect(const std::string& key, int level) const;
    // Icon resource of a code, "NewProject/UI_UX/icon_skill/<family folder>/<code>"; empty for no family.
    std::string GetSkillSprite(const std::string& skillCode) const;
    static std::string GetActiveSprite(EActiveSkill type);
    static std::string GetPassiveSprite(EPassiveSkill type);
    static std::string GetEvoleSprite(EEvoleSkill type);
    // The sprite id the game draws for a code's icon ("icon_skill_machine_gun"); empty for no family.
    std::string GetSkillIconId(const std::string& skillCode) const;

    // Whether the scene has the component of a code (passives need none).
    bool HasComponent(const std::string& code) const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    using LevelMap = Utils::OrderedMap<std::string, int>;
    bool ActiveSlotsFull() const;
    bool PassiveSlotsFull() const;
    bool RevivalAllowed() const;
    bool IsEvoleAvailable(EEvoleSkill e, const LevelMap& levels) const;
    std::vector<std::string> AvailableEvolutions(const LevelMap& levels) const;
    bool PassiveHeld(EPassiveSkill p) const;
    int PassiveCount(EPassiveSkill p) const;
    // The featured (or, with `featured` false, the other) new skills of the smart offer's last steps.
    Utils::OrderedMap<std::string, float> NewSkillPool(bool featured, const std::vector<std::string>& result);
    void LogMissingOnce(const std::string& code);

    Engine::EventBus::ListenerId updateListener = 0;
    bool listening = false;
    std::set<std::string> loggedMissing;
};

}  // namespace Manager
