#include "game/autopilot/Autopilot.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/common/Constant.h"
#include "game/autopilot/SkillPreference.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyBullet.h"
#include "game/player/JoyStick.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/run/GameplayManager.h"
#include "game/pickups/ItemInGame.h"
#include "game/run/TimerSystem.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/tutorial/TutorialController.h"
#include "game/ui/PopupTut.h"
#include "game/ui/SkillSlotItem.h"
#include "game/ui/UIDie.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiHome.h"
#include "game/ui/UISelectVehicle.h"
#include "game/ui/UIPopupEndGame.h"
#include "game/ui/UIPopupOpenChest.h"
#include "game/ui/UISelectSkill.h"
#include "game/zones/EnemySpawner.h"

namespace Game {

namespace {

// Real seconds the autopilot looks at the home screen before it starts the next run, and at a run that
// asked for its end when no end screen answers.
constexpr double HomeWait = 1.0;
constexpr double EndWait = 0.5;
// Real seconds the run manager's end routine takes, with a margin.
constexpr double CloseWait = 0.5;
// Real seconds between two taps, so a tap has landed (and the screen answered) before the next.
constexpr double TapWait = 0.15;
// A boss pushes the vehicle away as hard as this many ordinary enemies at the same distance.
constexpr float BossWeight = 6.0f;

std::string LowerName(GameType type) {
    std::string name(Utils::EnumName(type));
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

}  // namespace

void Autopilot::Start() {
    if (Manager::GameplayManager* gm = Manager::GameplayManager::Get()) {
        endListener = gm->OnShowPopupEndGame.Add([this](bool win) { OnEndPopup(win); });
        listening = true;
    }
}

void Autopilot::OnDestroy() {
    // The world is being torn down: the run manager may be gone already, and its listeners with it.
    if (listening && Manager::GameplayManager::Instance)
        Manager::GameplayManager::Instance->OnShowPopupEndGame.Remove(endListener);
    listening = false;
}

void Autopilot::Stop() {
    Release();
    stopped = true;
}

Engine::Vector2 Autopilot::CanvasToScreen(Engine::Vector2 canvas) const {
    const int h = GetWorld().ScreenHeight();
    return h > 0 ? canvas * (static_cast<float>(h) / 1920.0f) : canvas;
}

void Autopilot::Update() {
    Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    if (!gm || stopped) {
        Release();
        return;
    }
    const double now = GetWorld().GetTime().unscaledTime;

    if (!inRun) {
        // The tutorial's last steps on the home screen are read and tapped away too.
        if (FollowTutorial()) return;
        if (gm->State() != GameState::MainUi) {
            // The play button it pressed has started the run, or the launch has started the tutorial.
            if ((pressedPlay || gm->CurrentGameplayType() == GameType::Tutorial) &&
                gm->State() == GameState::Gameplay)
                BeginRun();
            homeSince = -1.0;
            return;
        }
        if (homeSince < 0.0) homeSince = now;
        if (options.keepPlaying && now - homeSince >= HomeWait && !PressPlay()) StartRun();
        return;
    }

    if (endAsked) {
        Release();
        HandleScreens();
        if (!gm->Ending()) {
            // No end screen took the run: close it as the reward button would.
            const Manager::UIManager* ui = Manager::UIManager::Get();
            const bool endScreen = ui && (lastReport.win ? ui->uIPopupWin : ui->uIPopupLose);
            if (!endScreen && now - endAskedAt >= EndWait) {
                if (auto* timers = Manager::TimerSystem::Get()) timers->ReturnTimeScale();
                gm->EndGame(lastReport.win);
            }
        } else if (gm->State() == GameState::MainUi) {
            // Home again; the run is closed once the end routine has returned the pools and saved.
            if (closingSince < 0.0) closingSince = now;
            if (now - closingSince >= CloseWait) {
                inRun = false;
                homeSince = now;
                closingSince = -1.0;
            }
        }
        return;
    }

    if (const Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get())
        peakEnemies = std::max(peakEnemies, spawner->CurrentEnemy());
    if (HandleScreens()) {
        Release();
        return;
    }
    PickSkillsDirectly();
    Steer();
}

bool Autopilot::Tap(const std::string& path) {
    const double now = GetWorld().GetTime().unscaledTime;
    if (lastTapAt >= 0.0 && now - lastTapAt < TapWait) return false;
    lastTapAt = now;
    return Engine::UISystem::Of(GetWorld()).Click(path);
}

bool Autopilot::HandleScreens() {
    const Manager::UIManager* ui = Manager::UIManager::Get();
    if (!ui) return false;
    // An advertisement covers every screen and is watched to its end: a press now would only land on it
    // (and a decline pressed behind it would be taken for the player's answer).
    const auto* sdk = Orrin::SDK::SDKVellManager::Get();
    if (sdk && sdk->AdsManager() && sdk->AdsManager()->IsShowingRewardedAd()) return true;
    if (FollowTutorial()) return true;
    if (ui->uISelectSkill && ui->uISelectSkill->IsOpen()) {
        PickCard();
        return true;
    }
    if (auto* chest = dynamic_cast<UI::UIPopupOpenChest*>(ui->uIPopupOpenChest); chest && chest->IsOpen()) {
        OpenChest(*chest);
        return true;
    }
    if (auto* die = dynamic_cast<UI::UIDie*>(ui->uIDie); die && die->IsOpen()) {
        AnswerRevival(*die);
        return true;
    }
    // A run paused behind the pilot's back (the window lost its focus) goes on.
    if (ui->uIPauseInGame && ui->uIPauseInGame->IsOpen()) {
        if (Ready(*ui->uIPauseInGame)) Tap("UIPauseInGame/Panel/ButtonContinue");
        return true;
    }
    for (UI::UIBase* screen : {ui->uIPopupWin, ui->uIPopupLose}) {
        if (auto* end = dynamic_cast<UI::UIPopupEndGame*>(screen); end && end->IsOpen()) {
            TakeReward(*end);
            return true;
        }
    }
    // A screen between two of these (closing, or waiting in the queue) holds the game too.
    adsTried.clear();
    return ui->currentGameUI != nullptr;
}

bool Autopilot::FollowTutorial() {
    const Game::TutorialController* tutorial = Game::TutorialController::Instance;
    if (!tutorial || tutorial->Done()) return false;
    if (Shown(tutorial->popupTaptoPlay)) {
        Tap("TapToPlay");
        return true;
    }
    // A player reads the instruction, then taps it away.
    if (tutorial->popupTut && tutorial->popupTut->IsOpen()) {
        if (Ready(*tutorial->popupTut)) Tap("PopupTut/Black");
        return true;
    }
    return false;
}

bool Autopilot::Ready(const UI::UIBase& screen) const {
    return !screen.IsClosing() && !(screen.blockPanel && screen.blockPanel->ActiveInHierarchy());
}

bool Autopilot::Shown(const Engine::GameObject* button) {
    return button && button->ActiveInHierarchy();
}

// Offers an advertisement button once per opening of its screen.
bool Autopilot::TryAd(const std::string& path) {
    if (!options.watchAds) return false;
    if (std::find(adsTried.begin(), adsTried.end(), path) != adsTried.end()) return false;
    if (!Tap(path)) return false;
    adsTried.push_back(path);
    return true;
}

// The boss chest: one grade up for an advertisement when told to watch them, open it, close it once the
// rewards are in.
void Autopilot::OpenChest(UI::UIPopupOpenChest& chest) {
    if (!Ready(chest)) return;
    const std::string name = chest.GetGameObject().Name();
    if (Shown(chest.buttonClose)) {
        Tap(name + "/ButtonClose");
        return;
    }
    if (Shown(chest.buttonUpgrade) && TryAd(name + "/ButtonUpgrade")) return;
    if (Shown(chest.buttonOpen)) Tap(name + "/ButtonOpen");
}

// The revival screen: the free revival when there is one, else the advertisement's when told to watch
// them; otherwise (or once the advertisement has been tried) the run is given up.
void Autopilot::AnswerRevival(UI::UIDie& die) {
    if (!Ready(die)) return;
    const std::string panel = std::string(die.GetGameObject().Name()) + "/Panel";
    if (Shown(die.buttonFreeRive)) {
        Tap(panel + "/ButtonFreeRevive");
        return;
    }
    if (Shown(die.buttonRivaAds) && TryAd(panel + "/ButtonAdsRevive")) return;
    if (Tap(panel + "/NoThanks")) declinedRevival = true;
}

// The win and lose screens: the coin multiplier for an advertisement when told to watch them, then the
// decline button (shown a few seconds after the screen opened), which takes the reward and ends the run.
void Autopilot::TakeReward(UI::UIPopupEndGame& end) {
    if (!Ready(end) || end.RewardTaken() || end.IsCounting()) return;
    const std::string panel = std::string(end.GetGameObject().Name()) + "/Panel";
    if (Shown(end.RewardButton) && TryAd(panel + "/RewardButton")) return;
    if (Shown(end.noThanks)) Tap(panel + "/NoThanks");
}

// The level-up screen: once it has opened (its blocker gone) and no card is turning, the best card of those
// on show is tapped.
bool Autopilot::PickCard() {
    UI::UISelectSkill& screen = *Manager::UIManager::Instance->uISelectSkill;
    if (screen.Selected) return false;
    if (screen.blockPanel && screen.blockPanel->ActiveInHierarchy()) return false;
    std::vector<std::string> offered;
    std::vector<int> cardOf;
    for (int i = 0; i < static_cast<int>(screen.slotItems.size()); ++i) {
        const UI::SkillSlotItem* card = screen.slotItems[static_cast<size_t>(i)];
        if (!card || !card->GetGameObject().ActiveInHierarchy()) continue;
        if (card->IsFlipping() || card->clicked) return false;
        offered.push_back(card->currentCode);
        cardOf.push_back(i);
    }
    const int choice = SkillPreference::Choose(offered, HeldSkills(), HpFraction(), EvolutionPartners());
    if (choice < 0) return false;
    return Tap(std::string(screen.GetGameObject().Name()) + "/Cards/Card" +
               std::to_string(cardOf[static_cast<size_t>(choice)]));
}

namespace {

int LevelOf(CareerSpending::Item item, const Unit::DataPlayer& profile) {
    switch (item) {
        case CareerSpending::Item::Attack_Talent:
            return profile.GlobalAttackIncreaseLevel;
        case CareerSpending::Item::Hp_Talent:
            return profile.GlobalHpIncreaseLevel;
        case CareerSpending::Item::Vehicle_Level:
            return profile.VehicleLevel(profile.currentVehicle);
    }
    return 0;
}

}  // namespace

bool Autopilot::ShopStep() {
    const Manager::UIManager* ui = Manager::UIManager::Get();
    const Unit::Player* player = Unit::Player::Get();
    const Manager::CarController* cars = Manager::CarController::Get();
    const auto* home = ui ? dynamic_cast<const UI::UiHome*>(ui->uiHome) : nullptr;
    const auto* garage = ui ? dynamic_cast<const UI::UISelectVehicle*>(ui->uISelectVehicle) : nullptr;
    if (!player || !cars || !home || !garage || !player->dataGlobalUpgrade) return true;
    const Unit::DataPlayer& profile = player->PLayerData();
    // A tap that has landed shows in the profile; one that has not within a second is tried again.
    if (tappedFor && LevelOf(tappedFor->item, profile) > tappedLevel) {
        bought.push_back(*tappedFor);
        tappedFor.reset();
    } else if (tappedFor && GetWorld().GetTime().unscaledTime - lastTapAt > 1.0) {
        tappedFor.reset();
    }
    const std::optional<CareerSpending::Purchase> next = CareerSpending::Next(profile, *player->dataGlobalUpgrade);
    const auto tapFor = [&](const std::string& path) {
        if (!Tap(path)) return;
        tappedFor = next;
        tappedLevel = LevelOf(next->item, profile);
    };
    if (garage->IsOpen()) {
        if (!Ready(*garage) || cars->currentUpgrade) return false;
        if (next && next->item == CareerSpending::Item::Vehicle_Level && !tappedFor) {
            if (Shown(&garage->UpgradeButton->GetGameObject())) tapFor("UISelectVehicle/Panel/UpgradeButton");
            return false;
        }
        if (!tappedFor) Tap("UISelectVehicle/Panel/CloseButton");
        return false;
    }
    if (!home->IsOpen() || !Ready(*home) || garage->IsHiding()) return false;
    if (tappedFor) return false;
    if (!next) return true;
    switch (next->item) {
        case CareerSpending::Item::Attack_Talent:
            tapFor("UiHome/UpgradePanel/Talent_Attack_Increase/BuyButton");
            break;
        case CareerSpending::Item::Hp_Talent:
            tapFor("UiHome/UpgradePanel/Talent_Hp_Increase/BuyButton");
            break;
        case CareerSpending::Item::Vehicle_Level:
            Tap("UiHome/SelectCarButton");
            break;
    }
    return false;
}

bool Autopilot::PressPlay() {
    // A campaign run starts from the home screen's play button, once it takes presses; an endless one
    // (which would spend a key or an advertisement) the way the run manager starts it.
    const Manager::UIManager* ui = Manager::UIManager::Get();
    const auto* home = ui ? dynamic_cast<const UI::UiHome*>(ui->uiHome) : nullptr;
    if (options.mode != GameType::Campaign || !home || !home->IsOpen()) return false;
    if (Ready(*home) && !home->IsPlayLocked() && Tap("UiHome/PlayButton")) pressedPlay = true;
    return true;
}

void Autopilot::StartRun() {
    Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    if (!gm) return;
    BeginRun();
    gm->StartGame(options.mode);
}

void Autopilot::BeginRun() {
    pressedPlay = false;
    inRun = true;
    endAsked = false;
    declinedRevival = false;
    adsTried.clear();
    levelsPicked = 0;
    peakEnemies = 0;
    heading = {};
    homeSince = -1.0;
    closingSince = -1.0;
    ++runsStarted;
    runStartTime = GetWorld().GetTime().time;
}

RunReport Autopilot::Snapshot() const {
    RunReport r;
    r.mode = LowerName(options.mode);
    if (const Manager::GameplayManager* gm = Manager::GameplayManager::Get()) {
        if (gm->CurrentGameplayType() == GameType::Tutorial) r.mode = LowerName(GameType::Tutorial);
        r.zone = gm->CurrentMap();
        r.clock = gm->CurrentTimePlay();
        r.kills = gm->CurrentKillCount();
        r.level = gm->CurrentLevel();
        r.coins = gm->CurrentCoinCount();
    }
    r.gameSeconds = GetWorld().GetTime().time - runStartTime;
    r.peakEnemies = peakEnemies;
    if (const Manager::SkillController* skills = Manager::SkillController::Get()) {
        // Weapons in the order taken, then passives.
        for (const std::vector<std::string>* list : {&skills->activeSkillList, &skills->passiveSkillList})
            for (const std::string& code : *list) r.skills.emplace_back(code, skills->GetCurrentLevel(code));
    }
    return r;
}

void Autopilot::OnEndPopup(bool win) {
    if (!inRun || endAsked) return;
    endAsked = true;
    endAskedAt = GetWorld().GetTime().unscaledTime;
    lastReport = Snapshot();
    lastReport.win = win;
    lastReport.endReason = win ? "victory" : (declinedRevival ? "revival_declined" : "destroyed");
    ++runsEnded;
    Release();
}

// A scene without the choice screen: each new run level is taken here, from the offer the screen would
// show (the early levels of zone 1 draw from the tutorial's list, later ones three codes by weight), and the
// pick is applied as the screen applies it.
bool Autopilot::PickSkillsDirectly() {
    Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    Manager::SkillController* skills = Manager::SkillController::Get();
    Unit::Player* player = Unit::Player::Get();
    if (!gm || !skills || !player || gm->State() != GameState::Gameplay) return false;
    // The choice screen takes the level-ups itself.
    if (const Manager::UIManager* ui = Manager::UIManager::Get(); ui && ui->uISelectSkill) return false;
    bool picked = false;
    while (levelsPicked + 1 < gm->CurrentLevel()) {
        ++levelsPicked;
        std::vector<std::string> offer;
        const int levelNow = levelsPicked + 1;
        if (gm->CurrentMap() == 1 && levelNow < 18) {
            offer = skills->GetTutSkillNew(levelNow - 1);
        } else {
            Utils::OrderedMap<std::string, float> pool = skills->GetAviableSkillRateDic();
            if (pool.Empty()) {
                offer = {Utils::Constant::COIN_CHEST, Utils::Constant::HP_CHEST};
            } else if (pool.Count() <= 3) {
                for (const auto& [code, weight] : pool) offer.push_back(code);
            } else {
                offer = Support::Helper::GetRandomListByPercent(GetWorld().GetRandom(), pool, 3);
            }
        }
        const int card = SkillPreference::Choose(offer, HeldSkills(), HpFraction(), EvolutionPartners());
        if (card < 0) continue;
        const std::string& code = offer[static_cast<size_t>(card)];
        if (code == Utils::Constant::COIN_CHEST) {
            gm->ReviceItem(EItemInGame::Big_Coin, 0);
        } else if (code == Utils::Constant::HP_CHEST) {
            gm->ReviceItem(EItemInGame::Heal, 0);
        } else {
            skills->AddSkillByString(code);
        }
        picked = true;
    }
    return picked;
}

std::map<std::string, int> Autopilot::HeldSkills() const {
    std::map<std::string, int> held;
    if (const Manager::SkillController* skills = Manager::SkillController::Get())
        for (const auto& [code, skillLevel] : skills->dicStringCurrentSkill) held[code] = skillLevel;
    return held;
}

std::set<std::string> Autopilot::EvolutionPartners() const {
    std::set<std::string> partners;
    const Manager::SkillController* skills = Manager::SkillController::Get();
    if (!skills) return partners;
    for (const auto& [passive, actives] : skills->dataSkill.DicEvole)
        for (const std::string& active : actives)
            if (skills->GetCurrentLevel(active) > 0) partners.insert(passive);
    return partners;
}

float Autopilot::HpFraction() const {
    const Unit::Player* player = Unit::Player::Get();
    return player && player->MaxHp() > 0.0f ? player->CurrentHp() / player->MaxHp() : 1.0f;
}

void Autopilot::Steer() {
    Engine::World& world = GetWorld();
    Manager::GameplayManager* gm = Manager::GameplayManager::Get();
    Unit::Player* player = Unit::Player::Get();
    JoyStick* joy = JoyStick::Get();
    const bool normal = gm && gm->State() == GameState::Gameplay && world.GetTime().timeScale > 0.0f &&
                        player && player->IsAlive() && joy;
    if (!normal) {
        heading = {};
        Release();
        return;
    }

    const Engine::Vector2 position = player->GetTransform().Position().XY();
    threats.clear();
    if (const Manager::EnemySpawner* spawner = Manager::EnemySpawner::Get()) {
        for (const Unit::Enemy* e : spawner->listActiveEnemy)
            if (e->IsAlive())
                threats.push_back({e->GetTransform().Position().XY(), e->IsBoss() ? BossWeight : 1.0f});
    }
    GatherPickups(HpFraction());
    GatherShots(position);

    const Engine::Vector2 want = Steering::Direction(position, threats, pickups, options.steering, shots);
    if (want.SqrMagnitude() <= 0.0f) {
        heading = {};
        Release();
        return;
    }
    Engine::Vector2 mixed = want + heading * options.inertia;
    if (mixed.SqrMagnitude() < 1e-8f) mixed = want;
    heading = mixed.Normalized();

    Engine::Input& input = world.GetInput();
    if (!fingerDown || joy->TouchId() != options.pointerId) {
        // A finger the joystick did not take (or lost) is lifted and put down again.
        if (fingerDown) Release();
        fingerAt = options.touchPoint;
        input.PointerDown(options.pointerId, CanvasToScreen(fingerAt));
        fingerDown = true;
        return;
    }
    // The joystick reads the vertical drag stretched by its factor: lean the drag to cancel it.
    const float stretch = joy->speedDeltaDrag > 0.0f ? joy->speedDeltaDrag : 1.0f;
    Engine::Vector2 drag{heading.x, heading.y / stretch};
    const float length = std::min(options.dragLength, joy->MRadius() * 0.8f);
    drag = drag.Normalized() * length;
    fingerAt = joy->Origin() + drag;
    input.PointerMove(options.pointerId, CanvasToScreen(fingerAt));
}

// What lies on the ground and is worth a detour: pickups not yet drawn in (the boss chest, the items and
// the heal when hurt above experience and coins) and the breakable chests.
void Autopilot::GatherPickups(float hpFraction) {
    pickups.clear();
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    if (!pooler) return;
    for (const Game::ItemInGame* item : pooler->listItemInGames) {
        if (item->Reviced()) continue;
        float weight = 1.0f;
        switch (item->type) {
            case EItemInGame::Boss_Chest:
                weight = 6.0f;
                break;
            case EItemInGame::Heal:
                weight = hpFraction < 0.7f ? 5.0f : 0.5f;
                break;
            case EItemInGame::Magnetic:
            case EItemInGame::Bomb:
            case EItemInGame::EndlessKey:
                weight = 3.0f;
                break;
            default:
                break;
        }
        pickups.push_back({item->GetTransform().Position().XY(), weight});
    }
    if (const Pooling::ObjectPooler::Pool* chests = pooler->FindPool(pooler->chestInGamePrefabs))
        for (const Pooling::PoolingObject* chest : chests->activeList)
            pickups.push_back({chest->GetTransform().Position().XY(), 2.0f});
}

void Autopilot::GatherShots(Engine::Vector2 position) {
    shots.clear();
    Engine::World& world = GetWorld();
    const Engine::LayerMask mask =
        Engine::PhysicsSystem::Install(world).Mask({Utils::Constant::LAYER_EnemyBullet});
    for (Engine::Collider2D* c : Support::Helper::OverlapCircleAll(world, {position.x, position.y, 0.0f},
                                                                   options.steering.shotRadius, mask)) {
        const auto* bullet = c->GetGameObject().GetComponent<SkillEnemy::EnemyBullet>();
        if (!bullet || !bullet->IsFlying()) continue;
        const Engine::Vector2 at = bullet->GetTransform().Position().XY();
        const Engine::Vector2 to = bullet->Destination().XY() - at;
        if (to.SqrMagnitude() < 1e-8f) continue;
        shots.push_back({at, to.Normalized(), bullet->Destination().XY()});
    }
}

void Autopilot::Release() {
    if (!fingerDown) return;
    GetWorld().GetInput().PointerUp(options.pointerId, CanvasToScreen(fingerAt));
    fingerDown = false;
}

}  // namespace Game
