#pragma once
// Plays the game through the inputs a person has: it drags the joystick (pointer events on the canvas) to
// keep away from the crowd, out of the way of enemy shots and to pick things up, taps a card when the skill choice screen opens, opens boss
// chests, presses or declines the advertisement buttons as told (and sits through an advertisement it asked
// for) and takes the reward on the end screens.
// It starts a run whenever the game waits on the home screen (pressing its play button once it takes
// presses), so one world can play run after run.
//
// Until a screen exists in the scene, the autopilot does what that screen's button would call: it picks
// skills through the skill controller and closes the run when the run asks for its end screen.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/autopilot/CareerSpending.h"
#include "game/autopilot/RunReport.h"
#include "game/autopilot/Steering.h"
#include "game/common/Signal.h"
#include "game/common/Enums.h"

namespace UI {
class UIBase;
class UIDie;
class UIPopupEndGame;
class UIPopupOpenChest;
}  // namespace UI

namespace Game {

class Autopilot : public Engine::Component {
public:
    struct Options {
        GameType mode = GameType::Campaign;
        // Press the advertisement buttons (revival, coin multiplier, chest grade-up); what a showing then
        // does is the advertising service's. Otherwise they are declined.
        bool watchAds = false;
        // Start a new run each time the game is back on the home screen.
        bool keepPlaying = true;
        // The finger on the joystick, and where it first touches (canvas pixels).
        int pointerId = 1;
        Engine::Vector2 touchPoint{540.0f, 520.0f};
        // How far the finger drags from where it touched (canvas pixels): inside the joystick's radius.
        float dragLength = 100.0f;
        // Share of the last frame's heading kept in the new one; smooths jitter between equal pulls.
        float inertia = 0.35f;
        Steering::Settings steering;
    };

    Options options;

    // Runs whose end the game has asked for, and the report of the last one (filled at that moment).
    int RunsEnded() const { return runsEnded; }
    int RunsStarted() const { return runsStarted; }
    const RunReport& LastReport() const { return lastReport; }
    // From the start of a run until it has been closed (the end routine done, the game back home).
    bool InRun() const { return inRun; }
    // Stops driving: lifts the finger and starts no more runs.
    void Stop();
    // The report of the run under way as it stands now (the driver's time limit uses it).
    RunReport Snapshot() const;
    // What the card choice weighs: every held code with its level, the passives that evolve a weapon held
    // now, the vehicle's hit points as a share of the most.
    std::map<std::string, int> HeldSkills() const;
    std::set<std::string> EvolutionPartners() const;
    float HpFraction() const;
    // Between two runs of a career, at home: one step of spending the coins by the career's rule
    // (CareerSpending::Next) through the screens: a talent's buy button, or the garage's upgrade of the
    // vehicle in use. True once nothing more is affordable and the garage is closed again.
    bool ShopStep();
    // What the steps have bought so far, in order.
    const std::vector<CareerSpending::Purchase>& Bought() const { return bought; }

    // The current steering direction in world units (zero when the finger is up).
    Engine::Vector2 Heading() const { return heading; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Starts a run as the run manager would (no home screen, or an endless run).
    void StartRun();
    // Presses the home screen's play button for a campaign run; false when there is no home screen to
    // press it on.
    bool PressPlay();
    // The run has started: the counts of the new run.
    void BeginRun();
    void OnEndPopup(bool win);
    void Steer();
    void GatherPickups(float hpFraction);
    // The enemy shots in the air within the steering's sight of the vehicle.
    void GatherShots(Engine::Vector2 position);
    void Release();
    bool PickSkillsDirectly();
    // Answers the screen that is open, if any; true while a screen holds the game.
    // Taps the tutorial's tap-to-play panel and its popups; true while one of them holds the game.
    bool FollowTutorial();
    bool HandleScreens();
    bool PickCard();
    void OpenChest(UI::UIPopupOpenChest& chest);
    void AnswerRevival(UI::UIDie& die);
    void TakeReward(UI::UIPopupEndGame& end);
    // Open and answering taps: not closing, its input blocker gone.
    bool Ready(const UI::UIBase& screen) const;
    static bool Shown(const Engine::GameObject* button);
    bool TryAd(const std::string& path);
    // Taps the element at `path`, at most once per short wait (the tap lands in the next frame).
    bool Tap(const std::string& path);

    Engine::Vector2 CanvasToScreen(Engine::Vector2 canvas) const;

    Utils::Signal<bool>::Id endListener = 0;
    bool listening = false;
    bool pressedPlay = false;
    std::vector<CareerSpending::Purchase> bought;
    // The purchase tapped for and not yet seen in the profile.
    std::optional<CareerSpending::Purchase> tappedFor;
    int tappedLevel = 0;
    bool stopped = false;
    bool inRun = false;
    bool fingerDown = false;
    bool endAsked = false;
    bool declinedRevival = false;
    // Advertisement buttons already pressed on the screens open now.
    std::vector<std::string> adsTried;
    int runsEnded = 0;
    int runsStarted = 0;
    int levelsPicked = 0;
    // The most enemies alive at once in the run under way.
    int peakEnemies = 0;
    double endAskedAt = 0.0;
    double homeSince = -1.0;
    double closingSince = -1.0;
    double runStartTime = 0.0;
    double lastTapAt = -1.0;
    Engine::Vector2 fingerAt;
    Engine::Vector2 heading;
    RunReport lastReport;
    std::vector<Steering::Threat> threats;
    std::vector<Steering::Pickup> pickups;
    std::vector<Steering::Shot> shots;
};

}  // namespace Game
