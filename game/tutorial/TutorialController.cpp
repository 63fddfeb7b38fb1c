/*
 * Runs the tutorial as two interlocking flows: the first timer and the popup's clicks call OnStep,
 * which loads the next step, while run events call ShowTut, which displays the loaded step and
 * moves currentId on. A step with WaitCondition is loaded by the click but stays unseen until its
 * event. OnFirstTap starts the timers and a chain of one-shot listeners in which one registers the
 * next, so events count only in the scripted order. StartTutorial clears this state before a run,
 * and TutorialDone drops the timers and listeners.
 */
#include "game/tutorial/TutorialController.h"

#include <algorithm>

#include "engine/core/EventBus.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIElement.h"
#include "game/common/Constant.h"
#include "game/enemies/Enemy.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/support/ResolutionManager.h"
#include "game/ui/PopupTut.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"
#include "game/zones/EnemySpawner.h"

namespace Game {

using Utils::Constant;

TutorialController* TutorialController::Instance = nullptr;

namespace {

constexpr float FirstStepDelay = 2.0f;
constexpr float SpawnStartDelay = 2.0f;
constexpr float FirstSpawnInterval = 0.5f;
constexpr float MoreSpawnersEvery = 30.0f;
constexpr float MoreSpawnInterval = 0.3f;
constexpr float FirstKillStepDelay = 1.0f;
constexpr float BossDeathStepDelay = 2.0f;
constexpr float WinScreenDelay = 2.0f;
// Canvas units between the highlight frame and the instruction under it: room for the pointing hand.
constexpr float BoxGap = 150.0f;
// Canvas units the instruction box keeps from the screen's edges.
constexpr float EdgeMargin = 30.0f;

// The nine events of the sequence, all dropped when the tutorial is over.
constexpr const char* TutorialEvents[] = {
    Constant::TUT_ON_FIRST_ENEMY_IN_SCENE, Constant::TUT_ON_FIRST_ENEMY_DIE,
    Constant::TUT_ON_FIRST_LEVEL_REACH,    Constant::TUT_ON_SECONDS_LEVEL_REACH,
    Constant::TUT_ON_THIRD_LEVEL_REACH,    Constant::TUT_ON_FIRST_SKILL_MAX,
    Constant::TUT_ON_LEVEL_TUT_END,        Constant::TUT_ON_UI_INIT_DONE,
    Constant::TUT_ON_QUIT_TUT,
};

}  // namespace

void TutorialController::Awake() {
    Instance = this;
}

// The timers and listeners call back into this object, so both are dropped before it goes away.
// Instance is cleared only if no later controller has taken it over.
void TutorialController::OnDestroy() {
    timers.reset();
    GetWorld().Bus().StopListeningAll(this);
    if (Instance == this) Instance = nullptr;
}

// Replacing the group also ends the timers of the old one; the boss phase relies on this to stop
// the spawners.
void TutorialController::NewTimers() {
    timers = std::make_unique<Engine::TimerGroup>(GetWorld().GetTimers());
}

// Unregisters before calling the handler, so an event that is emitted again, such as a further
// enemy's death, does not repeat the step.
void TutorialController::ListenOnce(const char* event, std::function<void()> handler) {
    Engine::EventBus& bus = GetWorld().Bus();
    bus.StartListening(
        event,
        [this, event, handler = std::move(handler)] {
            GetWorld().Bus().StopListening(event, this);
            handler();
        },
        this);
}

void TutorialController::StartTutorial() {
    // A tutorial played again from the settings starts from its first step.
    ResetForRun();
    if (Utils::Wiring::Require(popupTaptoPlay, "the tap-to-play panel (TutorialController::popupTaptoPlay)")) {
        popupTaptoPlay->SetActive(true);
    } else {
        // Without a panel nobody could tap, so the run starts at once.
        OnFirstTap();
    }
}

void TutorialController::OnFirstTap() {
    if (popupTaptoPlay) popupTaptoPlay->SetActive(false);
    // A second tap would otherwise start another set of timers and listeners; only ResetForRun
    // clears the flag.
    if (started) return;
    started = true;
    if (auto* ui = Manager::UIManager::Get()) ui->StartGame();
    firstEnemy = true;
    if (Utils::Wiring::Require(popupTut, "the tutorial popup (TutorialController::popupTut)"))
        popupTut->OnClicked = [this] { OnStep(); };
    NewTimers();
    timers->After(FirstStepDelay, [this] { OnStep(); });
    timers->After(SpawnStartDelay, [this] {
        StartSpawner(FirstSpawnInterval);
        timers->Every(MoreSpawnersEvery, [this] { StartSpawner(MoreSpawnInterval); });
    });
    ListenOnce(Constant::TUT_ON_FIRST_ENEMY_IN_SCENE, [this] {
        // The anchor has to be set before ShowTut, which passes currentStep.anchor to the popup.
        SetAnchor(pos);
        ShowTut();
        ListenOnce(Constant::TUT_ON_FIRST_ENEMY_DIE, [this] {
            SetAnchor(pos);
            timers->After(FirstKillStepDelay, [this] { ShowTut(); });
            ListenOnce(Constant::TUT_ON_FIRST_LEVEL_REACH, [this] {
                ShowTut();
                ListenOnce(Constant::TUT_ON_SECONDS_LEVEL_REACH, [this] {
                    ShowTut();
                    StartSpawner(MoreSpawnInterval);
                    ListenOnce(Constant::TUT_ON_THIRD_LEVEL_REACH, [this] {
                        ShowTut();
                        StartSpawner(MoreSpawnInterval);
                        ListenOnce(Constant::TUT_ON_FIRST_SKILL_MAX, [this] {
                            ShowTut();
                            // Ends the spawners before the boss arrives, yet leaves a fresh group
                            // for the delays after its death.
                            NewTimers();
                            spawnerCount = 0;
                            SpawnBoss();
                            ListenOnce(Constant::TUT_ON_LEVEL_TUT_END, [this] {
                                // The last instruction of the fight comes 2 s after the event and
                                // the win screen 2 s after that, 4 s in total.
                                timers->After(BossDeathStepDelay, [this] {
                                    ShowTut();
                                    timers->After(WinScreenDelay, [] {
                                        if (auto* gm = Manager::GameplayManager::Get()) gm->ShowPopupEndGame(true);
                                    });
                                });
                                ListenOnce(Constant::TUT_ON_UI_INIT_DONE, [this] { ShowTut(); });
                            });
                        });
                    });
                });
            });
        });
    });
    // Registered outside the chain, so quitting ends the tutorial at whatever stage it has
    // reached.
    ListenOnce(Constant::TUT_ON_QUIT_TUT, [this] { TutorialDone(); });
}

void TutorialController::StopSequence() {
    timers.reset();
    Engine::EventBus& bus = GetWorld().Bus();
    for (const char* event : TutorialEvents) bus.StopListening(event, this);
}

void TutorialController::ResetForRun() {
    StopSequence();
    currentId = 0;
    currentStep = {};
    hasStep = false;
    firstEnemy = false;
    skillsInited = false;
    started = false;
    done = false;
    spawnerCount = 0;
    pos = {0.0f, 0.0f, 0.0f};
}

void TutorialController::StartSpawner(float interval) {
    if (!timers) return;
    spawnerCount += 1;
    timers->Every(interval, [this] { SpawnEnemy(); });
}

// Loads the step at currentId without advancing it; only ShowTut advances. Running past the last
// step ends the tutorial.
void TutorialController::OnStep() {
    if (done) return;
    if (currentId >= static_cast<int>(tutorialSteps.size())) {
        TutorialDone();
        return;
    }
    currentStep = tutorialSteps[static_cast<size_t>(currentId)];
    hasStep = true;
    if (!currentStep.WaitCondition) ShowTut();
    // Checked after ShowTut may have raised currentId: when step 0 does not wait, it is shown
    // above, currentId becomes 1, and the skills are initialised in this same call.
    if (currentId == 1 && !skillsInited) {
        skillsInited = true;
        if (auto* skills = Manager::SkillController::Get()) skills->GameInit();
    }
}

void TutorialController::ShowTut() {
    if (done || !hasStep) return;
    if (!Utils::Wiring::Require(popupTut, "the tutorial popup (TutorialController::popupTut)")) return;
    popupTut->Show();
    popupTut->InitTut(UI::GetTranslation(GetWorld(), currentStep.I2TextKey), currentStep.showBlackBG,
                      currentStep.overideAnchor, currentStep.targetAnchor, currentStep.anchor,
                      currentStep.interactButton, currentStep.activeHand, currentStep.hideOnClick);
    // Advances only once the step has really been displayed, so a call that returned early leaves
    // the position unchanged.
    currentId += 1;
}

// Places the highlight over world point `p` and the instruction near it. It edits the loaded copy
// in currentStep, so OnStep must have loaded the step first; the configured steps stay as they
// are.
void TutorialController::SetAnchor(Engine::Vector3 p) {
    if (!popupTut || !popupTut->childRect) return;
    const Manager::ResolutionManager* camera = Manager::ResolutionManager::Get();
    if (!camera) return;
    const Support::ScreenRect screen = camera->Edges();
    // An empty screen rectangle would make the divisions below divide by zero.
    if (screen.Width() <= 0.0f || screen.Height() <= 0.0f) return;
    auto* canvas = popupTut->GetGameObject().GetComponent<Engine::UIElement>();
    const Engine::Vector2 size = canvas ? canvas->Size() : Engine::Vector2{0.0f, 0.0f};
    // Turns the world position into a fraction of the screen, then into canvas units from the
    // centre. With a screen from -5 to 5 and a canvas 1080 wide, x = 2.5 gives (0.75 - 0.5) * 1080
    // = 270.
    const Engine::Vector2 anchored{((p.x - screen.left) / screen.Width() - 0.5f) * size.x,
                                   ((p.y - screen.bottom) / screen.Height() - 0.5f) * size.y};
    popupTut->childRect->SetAnchoredPosition(anchored);
    currentStep.anchor = anchored;
    // The instruction goes just below the highlight (above it near the bottom), whole on the screen, so it
    // does not hide what it points at.
    if (!popupTut->rectTut) return;
    const Engine::Vector2 box = popupTut->rectTut->SizeDelta();
    const Engine::Vector2 frame = popupTut->childRect->SizeDelta();
    // Distance between the two centres: a frame 200 high and a box 300 high give 250 + 150 = 400.
    const float gap = (frame.y + box.y) * 0.5f + BoxGap;
    // The lower bound of zero keeps the clamp limits in order when the box is larger than the
    // canvas; std::clamp requires low <= high.
    const float halfW = std::max(0.0f, (size.x - box.x) * 0.5f - EdgeMargin);
    const float halfH = std::max(0.0f, (size.y - box.y) * 0.5f - EdgeMargin);
    float y = anchored.y - gap;
    // On a canvas 1920 high, a box 300 high has halfH = 780. A highlight at -500 with a gap of 400
    // would put the box at -900, so it goes to -100 instead.
    if (y < -halfH) y = anchored.y + gap;
    currentStep.anchor = {std::clamp(anchored.x, -halfW, halfW), std::clamp(y, -halfH, halfH)};
}

void TutorialController::SpawnEnemy() {
    Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get();
    const Manager::ResolutionManager* camera = Manager::ResolutionManager::Get();
    if (!spawner || !camera) return;
    if (firstEnemy) {
        // Stored in pos before the event is emitted, because the listeners for the first enemy's
        // arrival and death both aim the highlight there.
        pos = Support::Helper::GetRandomPosInScreen(GetWorld().GetRandom(), camera->Edges());
        spawner->SpawnEnemy(enemyToSpawn, pos);
        firstEnemy = false;
        GetWorld().Bus().Emit(Constant::TUT_ON_FIRST_ENEMY_IN_SCENE, pos);
    }
    // Also reached on the first call, which therefore requests two enemies: one on the visible
    // screen and one at a regular spawn position.
    spawner->SpawnEnemy(enemyToSpawn, spawner->GetRandomSpawnPos());
}

// Uses the same enemy kind as the regular spawns; Init below makes it the boss, with a health
// multiplier of 100 and an experience multiplier of 0.
void TutorialController::SpawnBoss() {
    Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get();
    if (!spawner) return;
    Unit::Enemy* boss = spawner->SpawnEmptyEnemy(enemyToSpawn, spawner->GetRandomSpawnPos());
    if (!boss) {
        Engine::Log::Error("tutorial: no pooled enemy \"{}\" for the boss", enemyToSpawn);
        return;
    }
    Unit::EnemyInit init;
    init.isBoss = true;
    init.hpMul = 100.0f;
    init.dmgMul = 1.0f;
    init.expMul = 0.0f;
    init.weightMulti = 10.0f;
    init.scaleEnemy = 2.0f;
    boss->Init(init);
}

void TutorialController::TutorialDone() {
    if (done) return;
    // Set before the popup is hidden, so that an OnStep or ShowTut arriving from here on does
    // nothing.
    done = true;
    spawnerCount = 0;
    if (auto* player = Unit::Player::Get()) player->SetTutDone();
    if (popupTut && popupTut->GetGameObject().ActiveSelf()) popupTut->Hide();
    StopSequence();
}

Engine::GameObject& TutorialController::BuildTapToPlay(Engine::World& world, Engine::UIElement& root,
                                                       TutorialController& controller) {
    Engine::UIElement& panel = UI::Kit::Fill(world, "TapToPlay", &root);
    UI::Kit::Panel(panel, {0.0f, 0.0f, 0.0f, 0.55f}, 0.0f, true);
    auto& tap = panel.GetGameObject().AddComponent<Engine::Button>();
    // A pressed scale of 1 keeps the full-screen panel from shrinking under the finger.
    tap.SetPressedScale(1.0f);
    tap.AddListener([&controller] { controller.OnFirstTap(); }, &controller);
    Engine::UIElement& label = UI::Kit::Element(world, "Label", &panel, {0, -300}, {900, 140});
    UI::Kit::Label(label, UI::GetTranslation(world, "Tut_Tap_To_Play"), UI::Kit::HeadText,
                   Engine::TextAlign::MiddleCenter, true);
    // Stays hidden until StartTutorial activates it through popupTaptoPlay, which is not assigned
    // here.
    panel.GetGameObject().SetActive(false);
    return panel.GetGameObject();
}

}  // namespace Game
