#pragma once
// A real headless world from the shipped content for the skill tests: start a run with a chosen vehicle,
// take skills by code as the choice screen does, and watch the pools.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/player/Player.h"
#include "game/common/Enums.h"
#include "game/run/GameplayManager.h"
#include "game/skills/ActiveSkill.h"
#include "game/skills/SkillController.h"
#include "game/support/ObjectPooler.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UISelectSkill.h"
#include "tests/support/TestGame.h"

namespace SkillTest {

// The content's numbers of a skill or an evolution, to read or to tweak before the world is built.
inline Data::ActiveSkillConfig& Config(Game::GameContent& c, EActiveSkill skill) {
    return *c.skills.dataSkill.ActiveSkillConfigData.Find(skill);
}
inline Data::ActiveSkillConfig& Config(Game::GameContent& c, EEvoleSkill skill) {
    return *c.skills.dataSkill.EvoleSkillConfigData.Find(skill);
}

// A skill that only notes the game time of each activation: a stand-in weapon for skills whose own
// component the game does not have.
class CountingSkill : public Skill::ActiveSkill {
public:
    std::vector<double> fired;
    void ExcuteSkill() override { fired.push_back(GetWorld().GetTime().time); }
};

class SkillGame : public TestSupport::TestGame {
public:
    using TestGame::TestGame;

    Manager::SkillController& Controller() { return *Manager::SkillController::Instance; }
    Unit::Player& Player() { return *scene.player; }
    Manager::GameplayManager& Gameplay() { return *Manager::GameplayManager::Instance; }

    // A campaign run with `vehicle` (unlocked and selected first).
    void StartRun(EVehicleType vehicle = EVehicleType::Machine_Gun_Vehicle) {
        if (Player().CurrentTank() != vehicle) Player().UnlockCar(vehicle);
        Gameplay().StartGame(GameType::Campaign);
    }
    // The code taken `times` times, as the choice screen hands it over.
    void Take(const std::string& code, int times = 1) {
        for (int i = 0; i < times; ++i) Controller().AddSkillByString(code);
    }
    // A dormant CountingSkill for `type`, under the controller like the scene's own components.
    CountingSkill& AddCountingSkill(EActiveSkill type, float maxdistance = 8.0f) {
        Engine::GameObject& go =
            world.CreateObject(std::string(Utils::EnumName(type)), &Controller().GetTransform());
        go.SetActive(false);
        auto& skill = go.AddComponent<CountingSkill>();
        skill.SkillType = type;
        skill.Maxdistance = maxdistance;
        Controller().activeSkills.push_back(&skill);
        Controller().GenDic();
        return skill;
    }
    // The bullets of a template that are out of the pool.
    std::vector<Pooling::PoolingObject*> Live(const std::string& key) const {
        const Pooling::ObjectPooler::Pool* pool = Pooling::ObjectPooler::Instance->FindPool(key);
        return pool ? pool->activeList : std::vector<Pooling::PoolingObject*>{};
    }
    double Now() const { return world.GetTime().time; }
    // Plays on for `seconds` of game time (while the vehicle lives, and at most two minutes of frames),
    // answering each level-up's choice with a passive, else a weapon already held, else the first card,
    // so that no other weapon joins in.
    void PlayTakingPassives(double seconds) {
        const double end = Now() + seconds;
        int frames = 0;
        while (Now() < end && Player().IsAlive() && frames++ < 60 * 120) {
            Frames(1);
            UI::UISelectSkill& choice = *Manager::UIManager::Instance->uISelectSkill;
            if (!choice.IsOpen() || choice.Selected) continue;
            UI::SkillSlotItem* pick = nullptr;
            int best = -1;
            for (UI::SkillSlotItem* card : choice.slotItems) {
                if (!card->GetGameObject().ActiveInHierarchy()) continue;
                const std::string& c = card->currentCode;
                const int score = !Controller().IsActiveSkill(c) && !Controller().IsEvoleSkill(c) ? 2
                                  : Controller().GetCurrentLevel(c) > 0                         ? 1
                                                                                                : 0;
                if (score > best) {
                    best = score;
                    pick = card;
                }
            }
            if (pick) choice.SelectSkill(*pick);
        }
    }
    // No hit is critical, so damage is the skill's own number.
    void NoCriticalHits() {
        Player().Stats().Crit_Rate_Increase.Value(0);
        Player().Stats().Luck_Increase.Value(0);
    }
};

}  // namespace SkillTest
