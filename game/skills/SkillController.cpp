/*
 * Holds the skills of a run: weapons and evolutions as pointers to scene components, passives
 * through the player's stats, and one map from code to level that spans all three kinds. GameInit
 * has to run before skills are added, since it finds the components and clears the last run. Picks
 * then come in through AddSkillByString or the separate add methods, and the offer and chest
 * methods read the resulting state to build the next choices. StopAction and ReturnAction pause
 * and resume the weapons, and OnEndGame disposes of them.
 */
#include "game/skills/SkillController.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/player/PlayerStats.h"
#include "game/common/Constant.h"
#include "game/common/RunContext.h"
#include "game/skills/ActiveSkill.h"
#include "game/support/Helper.h"

namespace Manager {

SkillController* SkillController::Instance = nullptr;

namespace {

// Weight of an available evolution in GetAviableSkillRateDic, where it competes with the
// configured Priority of the other codes.
constexpr float EvolutionWeight = 500.0f;
// Codes in a full offer. GetListSkillReRoll stops once it has this many; GetTutSkillNew trims or
// tops up its list to it.
constexpr int OfferSize = 3;

bool Contains(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The enum name is the skill's code: the key of dicStringCurrentSkill, the entry in the skill
// lists and the text that ParseEnum turns back into a value.
std::string Name(EActiveSkill a) {
    return std::string(Utils::EnumName(a));
}
std::string Name(EPassiveSkill p) {
    return std::string(Utils::EnumName(p));
}
std::string Name(EEvoleSkill e) {
    return std::string(Utils::EnumName(e));
}

// Appends `count` distinct codes drawn by weight from `pool`, or the whole pool in order when it holds
// fewer.
void AppendDrawn(Engine::Random& random, Utils::OrderedMap<std::string, float> pool, int count,
                 std::vector<std::string>& out) {
    if (count <= 0) return;
    // Weights play no part here. A pool of exactly `count` still goes through the draw below.
    if (static_cast<int>(pool.Count()) < count) {
        for (const auto& [code, weight] : pool) out.push_back(code);
        return;
    }
    for (std::string& code : Support::Helper::GetRandomListByPercent(random, pool, count))
        out.push_back(std::move(code));
}

}  // namespace

void SkillController::Awake() {
    Instance = this;
}

void SkillController::OnDestroy() {
    // OnEndGame may have removed the listener already; the flag keeps it from being removed twice.
    if (listening) GetWorld().Bus().StopListening(Utils::Constant::TIMER_UPDATE_EVENT, updateListener);
    listening = false;
    // Another controller may have taken over Instance in its own Awake, and the end of this one
    // must not clear that.
    if (Instance == this) Instance = nullptr;
}

const Unit::PlayerStats* SkillController::playerStats() const {
    const Unit::Player* player = Unit::Player::Get();
    return player ? &player->Stats() : nullptr;
}

const std::map<EPassiveSkill, int>* SkillController::passiveSkillUpgradeDict() const {
    const Unit::PlayerStats* stats = playerStats();
    // Null while there is no player. The slot and level questions below then answer as if no
    // passive were held: not full, not held, count 0.
    return stats ? &stats->supportSkillUpgradeDict : nullptr;
}

void SkillController::LogMissingOnce(const std::string& code) {
    // The insert succeeds the first time a code is seen. GenDic notes codes in the same set, so
    // one it has listed is not logged again here.
    if (!loggedMissing.insert(code).second) return;
    Engine::Log::Info("skill {} has no component in this scene: it is left out of the offers", code);
}

bool SkillController::HasComponent(const std::string& code) const {
    // Weapons and evolutions need a component in the scene. A passive needs none, so its name
    // alone is enough, and a code of no known kind gives false.
    if (const auto a = Utils::ParseEnum<EActiveSkill>(code)) return activeSkillPrefabs.contains(*a);
    if (const auto e = Utils::ParseEnum<EEvoleSkill>(code)) return evoleSkillPrefabs.contains(*e);
    return Utils::ParseEnum<EPassiveSkill>(code).has_value();
}

// ---- A run ----

void SkillController::GenDic() {
    // Built afresh from the two component lists. Null entries are skipped, and of two components
    // with the same type the later one wins.
    activeSkillPrefabs.clear();
    evoleSkillPrefabs.clear();
    for (Skill::ActiveSkill* s : activeSkills)
        if (s != nullptr) activeSkillPrefabs[s->SkillType] = s;
    for (Skill::ActiveSkill* s : evoleSkills)
        if (s != nullptr) evoleSkillPrefabs[s->EvoleSkillType] = s;
    // One line for every skill still without a component, the first time it is seen missing.
    std::string missing;
    // Collects the newly missing codes into one comma-separated string, so that the log gets a
    // single line instead of one for each code.
    auto note = [&](const std::string& code) {
        if (!loggedMissing.insert(code).second) return;
        missing += missing.empty() ? code : ", " + code;
    };
    for (const auto& [a, config] : dataSkill.ActiveSkillConfigData)
        if (!activeSkillPrefabs.contains(a)) note(Name(a));
    for (const auto& [e, config] : dataSkill.EvoleSkillConfigData)
        if (!evoleSkillPrefabs.contains(e)) note(Name(e));
    if (!missing.empty())
        Engine::Log::Info("skills without a component in this scene, left out of the offers: {}", missing);
}

void SkillController::GameInit() {
    // Must come before AddSkill below, which finds the starting weapon's component in the maps
    // built here.
    GenDic();
    // A run that was never ended must not leave its weapons firing.
    for (const auto& [a, skill] : activeSkillDict)
        if (skill->Initilized) skill->Dispose();
    for (const auto& [e, skill] : evoleSkillDict)
        if (skill->Initilized) skill->Dispose();
    // Emptied after the loops above, which need the old entries to reach the skills still running.
    activeSkillDict = {};
    evoleSkillDict = {};
    dicStringCurrentSkill = {};
    activeSkillList.clear();
    passiveSkillList.clear();

    Unit::Player* player = Unit::Player::Get();
    if (player) GetTransform().SetPosition(player->GetTransform().Position());
    const CarController* garage = CarController::Get();
    const Data::VehicleConfig* vehicle =
        garage && player ? garage->dataVehicle.Find(player->CurrentTank()) : nullptr;
    // With the dictionaries just emptied, AddSkill takes its first-time path, so the linked weapon
    // is initialised at level 1 rather than levelled up.
    if (vehicle) {
        AddSkill(vehicle->LinkedSkill);
    } else {
        Engine::Log::Error(
            "the run starts without a weapon: no vehicle configuration for the current vehicle");
    }

    // A run started without an OnEndGame before it still has its listener; a second one would make
    // OnUpdate run twice for each event.
    if (!listening) {
        updateListener = GetWorld().Bus().StartListening(
            Utils::Constant::TIMER_UPDATE_EVENT, [this] { OnUpdate(); }, this);
        listening = true;
    }
    // The in-run display shows the starting weapon.
    OnGameInit.Invoke();
}

void SkillController::OnUpdate() {
    const Game::RunContext* gm = Game::Run();
    // Outside Gameplay the controller keeps its last position. GameInit places it once by itself,
    // so the start does not depend on this state.
    if (!gm || gm->State() != GameState::Gameplay) return;
    if (const Unit::Player* player = Unit::Player::Get())
        GetTransform().SetPosition(player->GetTransform().Position());
}

void SkillController::OnEndGame() {
    // The skills are disposed of but stay in the dictionaries, so questions about levels and held
    // skills can still be answered until the next GameInit empties them.
    for (const auto& [a, skill] : activeSkillDict) skill->Dispose();
    for (const auto& [e, skill] : evoleSkillDict) skill->Dispose();
    if (listening) GetWorld().Bus().StopListening(Utils::Constant::TIMER_UPDATE_EVENT, updateListener);
    listening = false;
}

void SkillController::StopAction() {
    // Unlike Dispose in OnEndGame, this is a pause: the dictionaries stay as they are, and
    // ReturnAction starts the same skills again.
    for (const auto& [a, skill] : activeSkillDict) skill->Stop();
    for (const auto& [e, skill] : evoleSkillDict) skill->Stop();
}

void SkillController::ReturnAction() {
    for (const auto& [a, skill] : activeSkillDict) skill->StartAction();
    for (const auto& [e, skill] : evoleSkillDict) skill->StartAction();
}

// ---- Taking skills ----

void SkillController::AddSkill(EActiveSkill activeSkill) {
    const std::string code = Name(activeSkill);
    // Find gives a pointer to the stored component, or null when the weapon is not held. A held
    // weapon gains a level; one not yet held is looked up among the scene's components and
    // initialised.
    if (Skill::ActiveSkill* const* held = activeSkillDict.Find(activeSkill)) {
        (*held)->AddLevel();
        // The level is kept in two places that must rise together: the offers compare the
        // component's currentLevel with MaxLevel, while evolution conditions and chests read this
        // map.
        dicStringCurrentSkill.Set(code, dicStringCurrentSkill.Get(code) + 1);
    } else {
        auto it = activeSkillPrefabs.find(activeSkill);
        if (it == activeSkillPrefabs.end()) {
            LogMissingOnce(code);
            Engine::Log::Error("cannot add {}: the scene has no component for it", code);
            return;
        }
        Skill::ActiveSkill* skill = it->second;
        // Entered in the dictionary, the level map and the list before Init, so that a lookup made
        // during Init already finds the weapon at level 1.
        activeSkillDict.Set(activeSkill, skill);
        dicStringCurrentSkill.Set(code, 1);
        activeSkillList.push_back(code);
        skill->Init();
        OnChangeSkill.Invoke();
    }
    // Raised for a new weapon and for a level-up alike, whereas OnChangeSkill above marks a new
    // entry in the list. A missing component returns earlier and raises neither.
    OnAddActive.Invoke(activeSkill);
}

void SkillController::AddPassive(EPassiveSkill passiveSkill) {
    const std::string code = Name(passiveSkill);
    // This map feeds evolution conditions, chests and GetCurrentLevel. The regular offers take a
    // passive's level from the player's supportSkillUpgradeDict instead.
    if (dicStringCurrentSkill.Contains(code)) {
        dicStringCurrentSkill.Set(code, dicStringCurrentSkill.Get(code) + 1);
    } else {
        dicStringCurrentSkill.Set(code, 1);
        passiveSkillList.push_back(code);
        OnChangeSkill.Invoke();
    }
    const Data::PassiveSkillConfig* config = dataSkill.PassiveSkillData.Find(passiveSkill);
    // A passive without configuration is still passed on and counted, with a value of 0.
    if (auto* player = Unit::Player::Get())
        player->AddPassive(passiveSkill, config ? config->ValuePerLevel : 0);
    OnAddPassive.Invoke(passiveSkill);
    // Raised after the player has received the passive, so listeners run with it already handed
    // over.
    OnAddUpgrade.Invoke();
}

void SkillController::AddEvoleSkill(EEvoleSkill evoleSkill) {
    const std::string code = Name(evoleSkill);
    // An evolution already held skips this block: it has no further levels, its entry stays at 1,
    // and just the two events at the end are raised.
    if (!evoleSkillDict.Contains(evoleSkill)) {
        auto it = evoleSkillPrefabs.find(evoleSkill);
        if (it == evoleSkillPrefabs.end()) {
            LogMissingOnce(code);
            Engine::Log::Error("cannot add {}: the scene has no component for it", code);
            return;
        }
        const Data::EvoleSkillCondition condition = dataSkill.EvoleConditionData.Get(evoleSkill);
        bool placed = false;
        // Every weapon the evolution names retires; its first slot in the list goes to the evolution.
        for (const std::string& key : {condition.keyCondition1, condition.keyCondition2}) {
            // A key that names a passive does not parse as a weapon, so the passive stays held and
            // keeps its slot.
            const std::optional<EActiveSkill> active = Utils::ParseEnum<EActiveSkill>(key);
            if (!active) continue;
            // Disposed of while the dictionary still leads to it; after the erase below the
            // controller no longer reaches it as a held weapon.
            if (Skill::ActiveSkill* const* held = activeSkillDict.Find(*active)) (*held)->Dispose();
            activeSkillDict.Erase(*active);
            dicStringCurrentSkill.Erase(key);
            auto at = std::find(activeSkillList.begin(), activeSkillList.end(), key);
            if (at == activeSkillList.end()) continue;
            // With weapons A, B and C held and an evolution E of A and C, A's place becomes E and
            // C's is removed, which leaves E, B.
            if (placed) {
                activeSkillList.erase(at);
            } else {
                *at = code;
                placed = true;
            }
        }
        // An evolution of passives alone still shows in the weapon list.
        if (!placed) activeSkillList.push_back(code);
        Skill::ActiveSkill* skill = it->second;
        evoleSkillDict.Set(evoleSkill, skill);
        skill->Init();
        dicStringCurrentSkill.Set(code, 1);
    }
    OnAddEvole.Invoke(evoleSkill);
    OnChangeSkill.Invoke();
}

void SkillController::AddSkillByString(const std::string& key) {
    // The kinds are tried in the order weapon, passive, evolution, and the first that knows the
    // name takes it.
    if (const auto a = Utils::ParseEnum<EActiveSkill>(key)) {
        AddSkill(*a);
    } else if (const auto p = Utils::ParseEnum<EPassiveSkill>(key)) {
        AddPassive(*p);
    } else if (const auto e = Utils::ParseEnum<EEvoleSkill>(key)) {
        AddEvoleSkill(*e);
    } else {
        Engine::Log::Error("Null Input String");
    }
    // Sent once for each call, whichever branch ran, in addition to the events raised by the add
    // methods.
    GetWorld().Bus().Emit(Utils::Constant::ON_SKILL_CHANGE);
}

void SkillController::ClearRivival() {
    // Takes the passive out of the controller's list and level map. The player's
    // supportSkillUpgradeDict is not changed here, and RevivalAllowed asks the player separately.
    const std::string code = Name(EPassiveSkill::Revival);
    std::erase(passiveSkillList, code);
    dicStringCurrentSkill.Erase(code);
}

// ---- Offers ----

bool SkillController::ActiveSlotsFull() const {
    // Weapons and evolutions share one limit. An evolution that uses up two weapons therefore
    // frees a slot: two entries go and one comes.
    return static_cast<int>(activeSkillDict.Count() + evoleSkillDict.Count()) >=
           Utils::Constant::MAX_SKILL_STLOT;
}

bool SkillController::PassiveSlotsFull() const {
    const auto* dict = passiveSkillUpgradeDict();
    return dict && static_cast<int>(dict->size()) >= Utils::Constant::MAX_SKILL_STLOT;
}

bool SkillController::RevivalAllowed() const {
    const Unit::Player* player = Unit::Player::Get();
    return !(player && player->IsGetRevieSkill());
}

bool SkillController::PassiveHeld(EPassiveSkill p) const {
    const auto* dict = passiveSkillUpgradeDict();
    return dict && dict->contains(p);
}

int SkillController::PassiveCount(EPassiveSkill p) const {
    const auto* dict = passiveSkillUpgradeDict();
    if (!dict) return 0;
    auto it = dict->find(p);
    return it == dict->end() ? 0 : it->second;
}

bool SkillController::IsEvoleAvailable(EEvoleSkill e, const LevelMap& levels) const {
    // The levels come in as a parameter because GetChestSkill asks about a working copy that runs
    // ahead of what is held. An evolution already held, or one without a component or a condition,
    // is never available.
    if (evoleSkillDict.Contains(e) || !evoleSkillPrefabs.contains(e)) return false;
    const Data::EvoleSkillCondition* c = dataSkill.EvoleConditionData.Find(e);
    if (c == nullptr) return false;
    const int* l1 = levels.Find(c->keyCondition1);
    const int* l2 = levels.Find(c->keyCondition2);
    // Both codes must be present and high enough. With required levels 5 and 1, levels 5 and 2
    // pass, 4 and 2 fail, and a code missing from the map fails whatever its required level.
    return l1 && l2 && *l1 >= c->valueCondition1 && *l2 >= c->valueCondition2;
}

std::vector<std::string> SkillController::AvailableEvolutions(const LevelMap& levels) const {
    std::vector<std::string> out;
    // Results keep the order of the configuration, which decides who comes first when
    // GetListSkillReRoll has more evolutions than places.
    for (const auto& [e, config] : dataSkill.EvoleSkillConfigData)
        if (IsEvoleAvailable(e, levels)) out.push_back(Name(e));
    return out;
}

Utils::OrderedMap<std::string, float> SkillController::GetAviableSkillRateDic() {
    Utils::OrderedMap<std::string, float> pool;
    for (const std::string& code : AvailableEvolutions(dicStringCurrentSkill))
        pool.Set(code, EvolutionWeight);

    // A held weapon stays in the pool until it reaches MaxLevel, even with all slots taken: with a
    // maximum of 5, level 4 is in and level 5 is out. A new one needs a free slot, a component and
    // IsFreeToDrop, and must not have gone into a held evolution, or a consumed weapon would be
    // offered again.
    for (const auto& [a, config] : dataSkill.ActiveSkillConfigData) {
        const std::string code = Name(a);
        const auto weight = static_cast<float>(config.Priority);
        if (Skill::ActiveSkill* const* held = activeSkillDict.Find(a)) {
            if ((*held)->currentLevel < config.MaxLevel) pool.Set(code, weight);
        } else if (!ActiveSlotsFull() && !IsEvoled(code) && config.IsFreeToDrop && HasComponent(code)) {
            pool.Set(code, weight);
        }
    }

    const auto* dict = passiveSkillUpgradeDict();
    for (const auto& [p, config] : dataSkill.PassiveSkillData) {
        const bool revivalOk = p != EPassiveSkill::Revival || RevivalAllowed();
        const auto weight = static_cast<float>(config.Priority);
        // Without a player no levels are known, so the passives enter as new ones, with Revival
        // still subject to its own test.
        if (!dict) {
            if (revivalOk) pool.Set(Name(p), weight);
        } else if (dict->contains(p)) {
            if (dict->at(p) < config.MaxLevel) pool.Set(Name(p), weight);
        } else if (!PassiveSlotsFull() && revivalOk) {
            pool.Set(Name(p), weight);
        }
    }
    return pool;
}

Utils::OrderedMap<std::string, float> SkillController::NewSkillPool(bool featured,
                                                                    const std::vector<std::string>& result) {
    auto flagTest = [&](const std::string& code) {
        // A code without a flag of its own counts as not featured, so the featured and the
        // ordinary pool share no code and together cover all new skills that qualify.
        const std::optional<EskillFlags> flag = ParseSkillFlag(code);
        const bool inside = flag && HasFlags(skillVip, *flag);
        return featured ? inside : !inside;
    };
    Utils::OrderedMap<std::string, float> pool;
    if (!ActiveSlotsFull()) {
        for (const auto& [a, config] : dataSkill.ActiveSkillConfigData) {
            const std::string code = Name(a);
            if (activeSkillDict.Contains(a) || IsEvoled(code) || !config.IsFreeToDrop || !HasComponent(code))
                continue;
            // Codes chosen by earlier steps are left out, which keeps an offer free of duplicates.
            if (flagTest(code) && !Contains(result, code))
                pool.Set(code, static_cast<float>(config.Priority));
        }
    }
    const bool dictAbsent = passiveSkillUpgradeDict() == nullptr;
    if (dictAbsent || !PassiveSlotsFull()) {
        for (const auto& [p, config] : dataSkill.PassiveSkillData) {
            const std::string code = Name(p);
            if (!dictAbsent && PassiveHeld(p)) continue;
            if (p == EPassiveSkill::Revival && !RevivalAllowed()) continue;
            if (flagTest(code) && !Contains(result, code))
                pool.Set(code, static_cast<float>(config.Priority));
        }
    }
    return pool;
}

std::vector<std::string> SkillController::GetListSkillReRoll() {
    // The steps run in order of preference and each sees what the earlier ones chose. Three
    // available evolutions fill the offer without any draw.
    Engine::Random& random = GetWorld().GetRandom();
    std::vector<std::string> result;
    auto full = [&] { return static_cast<int>(result.size()) >= OfferSize; };

    // 1. Evolutions that can be taken now.
    for (const std::string& code : AvailableEvolutions(dicStringCurrentSkill)) {
        result.push_back(code);
        if (full()) return result;
    }

    // 2. One upgrade of something held.
    Utils::OrderedMap<std::string, float> upgrades;
    // Weapon levels come from the components and passive levels from the player. All candidates go
    // into one pool, but a single code is drawn from it, so an offer holds at most one ordinary
    // upgrade.
    for (const auto& [a, config] : dataSkill.ActiveSkillConfigData)
        if (Skill::ActiveSkill* const* held = activeSkillDict.Find(a))
            if ((*held)->currentLevel < config.MaxLevel)
                upgrades.Set(Name(a), static_cast<float>(config.Priority));
    for (const auto& [p, config] : dataSkill.PassiveSkillData)
        if (PassiveHeld(p) && PassiveCount(p) < config.MaxLevel)
            upgrades.Set(Name(p), static_cast<float>(config.Priority));
    if (!upgrades.Empty()) {
        result.push_back(Support::Helper::From(random, upgrades));
        if (full()) return result;
    }

    // 3. One partner passive of a held skill's evolution.
    if (!PassiveSlotsFull()) {
        Utils::OrderedMap<std::string, float> partners;
        // DicEvole leads from a passive's code to the codes it evolves with. The passive is a
        // candidate when at least one of those is held and the passive itself is not.
        for (const auto& [passiveCode, actives] : dataSkill.DicEvole) {
            const std::optional<EPassiveSkill> p = Utils::ParseEnum<EPassiveSkill>(passiveCode);
            const Data::PassiveSkillConfig* config = p ? dataSkill.PassiveSkillData.Find(*p) : nullptr;
            // A null config covers both a code that is no passive and a passive without
            // configuration.
            if (!config || PassiveHeld(*p) || Contains(result, passiveCode)) continue;
            const bool namesHeld = std::any_of(actives.begin(), actives.end(), [&](const std::string& code) {
                return dicStringCurrentSkill.Contains(code);
            });
            if (namesHeld) partners.Set(passiveCode, static_cast<float>(config->Priority));
        }
        if (!partners.Empty()) {
            result.push_back(Support::Helper::From(random, partners));
            if (full()) return result;
        }
    }

    // 4. One featured new skill.
    Utils::OrderedMap<std::string, float> featured = NewSkillPool(true, result);
    if (!featured.Empty()) {
        result.push_back(Support::Helper::From(random, featured));
        if (full()) return result;
    }

    // 5. The rest from the other new skills.
    AppendDrawn(random, NewSkillPool(false, result), OfferSize - static_cast<int>(result.size()), result);
    // The result can be shorter than OfferSize: with all slots full and no evolution ready, just
    // the one upgrade from step 2 is left, and with nothing to upgrade the list is empty.
    return result;
}

std::vector<std::string> SkillController::GetTutSkillNew(int /*lv*/) {
    // Works on a copy, so the configured tutorial list stays whole for the next call.
    std::vector<std::string> offer = skillTut;
    const std::string machineGun = Name(EActiveSkill::Machine_Gun);
    if (Contains(offer, machineGun) && !Contains(activeSkillList, machineGun) &&
        !Contains(activeSkillList, Name(EEvoleSkill::Machine_Gun_Evole)))
        std::erase(offer, machineGun);

    // The partner passive of each listed skill joins it.
    const std::vector<std::string> listed = offer;
    // The loop runs over the snapshot because push_back may move the storage of `offer`, and
    // because passives added here must not look for partners in turn.
    for (const std::string& code : listed)
        for (const auto& [passiveCode, actives] : dataSkill.DicEvole)
            if (Contains(actives, code) && !Contains(passiveSkillList, passiveCode) &&
                !Contains(offer, passiveCode))
                offer.push_back(passiveCode);

    // Nothing consumed, at its top level, without a component, or new while its slots are full.
    std::erase_if(offer, [&](const std::string& code) {
        if (IsEvoled(code) || !HasComponent(code)) return true;
        const int level = GetCurrentLevel(code);
        // A held skill is judged by its level alone; the slot tests below concern skills that
        // would need a new slot.
        if (level > 0) return level >= dataSkill.GetMaxLevel(code);
        if (IsActiveSkill(code) || IsEvoleSkill(code)) return ActiveSlotsFull();
        return PassiveSlotsFull();
    });

    Engine::Random& random = GetWorld().GetRandom();
    if (offer.empty()) return GetListSkillReRoll();
    // Surplus entries are removed at random positions. This relies on the integer Range leaving
    // out its upper bound, since an index equal to the size would be the end iterator, which
    // cannot be erased.
    while (static_cast<int>(offer.size()) > OfferSize)
        offer.erase(offer.begin() + random.Range(0, static_cast<int>(offer.size())));
    if (static_cast<int>(offer.size()) < OfferSize) {
        Utils::OrderedMap<std::string, float> pool;
        // Codes already on offer are kept out of the pool, so topping up cannot repeat one.
        for (const auto& [code, weight] : GetAviableSkillRateDic())
            if (!Contains(offer, code)) pool.Set(code, weight);
        AppendDrawn(random, std::move(pool), OfferSize - static_cast<int>(offer.size()), offer);
    }
    return offer;
}

std::vector<UpgradeResult> SkillController::GetChestSkill(int skillNumb) {
    std::vector<UpgradeResult> chest;
    if (skillNumb <= 0) return chest;
    Engine::Random& random = GetWorld().GetRandom();
    // The copy rises with every reward, so one chest can raise a weapon to its top and then evolve it.
    LevelMap copy = dicStringCurrentSkill;
    for (int reward = 0; reward < skillNumb; ++reward) {
        bool granted = false;
        for (const auto& [e, config] : dataSkill.EvoleSkillConfigData) {
            const std::string code = Name(e);
            // IsEvoleAvailable rules out evolutions already held; those granted earlier in this
            // same chest are not held yet and need the second test.
            if (IsEvoleAvailable(e, copy) && !IsAlreadyHasEvoleSkill(chest, code)) {
                chest.push_back({code, 1});
                granted = true;
                break;
            }
        }
        // As many tries as there are codes, each drawn afresh, so a code can come up twice and an
        // upgradable one can be missed. With nothing held there are no tries and the reward falls
        // through to coins.
        const int attempts = static_cast<int>(copy.Count());
        for (int attempt = 0; !granted && attempt < attempts; ++attempt) {
            const auto& entry = *(copy.begin() + random.Range(0, attempts));
            // Copied out of the entry before Set changes the map. Set works on a code that is
            // already present, so the number of entries still matches `attempts`.
            const std::string code = entry.first;
            const int level = entry.second;
            if (IsEvoleSkill(code) || level >= GetMaxLevel(code)) continue;
            copy.Set(code, level + 1);
            // The second value is the level reached, not the number gained: a weapon at 2 drawn
            // twice gives entries with 3 and then 4.
            chest.push_back({code, level + 1});
            granted = true;
        }
        if (!granted) chest.push_back({Utils::Constant::COIN_CHEST, 1});
    }
    // Holds exactly `skillNumb` rewards. Just the copy was raised, so the held skills are
    // unchanged until the rewards are applied.
    return chest;
}

// ---- Questions about a code ----

int SkillController::GetCurrentLevel(const std::string& key) const {
    // A code that is not held counts as level 0, which GetTutSkillNew uses to tell new skills from
    // upgrades.
    return dicStringCurrentSkill.Get(key, 0);
}

int SkillController::GetMaxLevel(const std::string& key) const {
    if (!IsActiveSkill(key) && !IsPassiveSkill(key) && !IsEvoleSkill(key)) {
        Engine::Log::Error("Wrong input string");
        return 0;
    }
    return dataSkill.GetMaxLevel(key);
}

bool SkillController::IsActiveSkill(std::string_view key) const {
    return Utils::ParseEnum<EActiveSkill>(key).has_value();
}

bool SkillController::IsPassiveSkill(std::string_view key) const {
    return Utils::ParseEnum<EPassiveSkill>(key).has_value();
}

bool SkillController::IsEvoleSkill(std::string_view key) const {
    return Utils::ParseEnum<EEvoleSkill>(key).has_value();
}

bool SkillController::IsEvoled(const std::string& asId) const {
    // Looks at both conditions of each held evolution, so the answer is true for its partner
    // passive as well, although AddEvoleSkill leaves that passive held.
    for (const auto& [e, skill] : evoleSkillDict) {
        const Data::EvoleSkillCondition* c = dataSkill.EvoleConditionData.Find(e);
        if (c && (c->keyCondition1 == asId || c->keyCondition2 == asId)) return true;
    }
    return false;
}

bool SkillController::IsAlreadyHasEvoleSkill(const std::vector<UpgradeResult>& lista,
                                             const std::string& key) {
    // Compares the key alone; the level in the entry does not matter.
    return std::any_of(lista.begin(), lista.end(), [&](const UpgradeResult& r) { return r.key == key; });
}

std::vector<std::string> SkillController::GetLevelUpEffect(const std::string& key) const {
    // Asks about the next level: 3 for a skill at 2, and 1 for a skill not yet held.
    return GetLevelUpEffect(key, GetCurrentLevel(key) + 1);
}

std::vector<std::string> SkillController::GetLevelUpEffect(const std::string& key, int level) const {
    const std::optional<EActiveSkill> a = Utils::ParseEnum<EActiveSkill>(key);
    // Just weapons have level texts here; a passive, an evolution or an unknown code is logged and
    // gives an empty list.
    if (!a) {
        Engine::Log::Error(" Null Here");
        return {};
    }
    return dataSkill.GetLevelUpEffect(*a, level);
}

std::string SkillController::GetSkillSprite(const std::string& skillCode) const {
    if (const auto a = Utils::ParseEnum<EActiveSkill>(skillCode)) return GetActiveSprite(*a);
    if (const auto p = Utils::ParseEnum<EPassiveSkill>(skillCode)) return GetPassiveSprite(*p);
    if (const auto e = Utils::ParseEnum<EEvoleSkill>(skillCode)) return GetEvoleSprite(*e);
    Engine::Log::Error("Wrong Skill Code");
    return {};
}

std::string SkillController::GetActiveSprite(EActiveSkill type) {
    return "NewProject/UI_UX/icon_skill/skill_normal/" + Name(type);
}

std::string SkillController::GetPassiveSprite(EPassiveSkill type) {
    return "NewProject/UI_UX/icon_skill/skill_support/" + Name(type);
}

std::string SkillController::GetEvoleSprite(EEvoleSkill type) {
    return "NewProject/UI_UX/icon_skill/skill_evolution/" + Name(type);
}

std::string SkillController::GetSkillIconId(const std::string& skillCode) const {
    // The two chest rewards are not skills but have icons too, so they pass the test. Other
    // unknown codes give an empty id without a log line.
    const bool reward = skillCode == Utils::Constant::COIN_CHEST || skillCode == Utils::Constant::HP_CHEST;
    if (!reward && !IsActiveSkill(skillCode) && !IsPassiveSkill(skillCode) && !IsEvoleSkill(skillCode))
        return {};
    std::string id = "icon_skill_" + skillCode;
    // The codes carry capitals and the ids do not: Machine_Gun becomes icon_skill_machine_gun. The
    // lambda takes unsigned char because std::tolower is undefined for negative values other than
    // EOF.
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return id;
}

}  // namespace Manager
