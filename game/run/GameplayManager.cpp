/*
 * Runs one play session from its start to the return home. StartGame resets the counters and then
 * starts the player, spawner, map, screens and skills. The timer's tick advances the run's clock,
 * while enemy deaths, hits and collected items arrive as calls that update the counters, drop
 * pickups or emit events on the world's bus. EndGame takes the run down in timed steps. The other
 * managers are looked up at each use, and a null one generally just skips its part.
 */
#include "game/pickups/Pickups.h"
#include "game/run/GameplayManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/enemies/Enemy.h"
#include "game/player/CarController.h"
#include "game/player/Player.h"
#include "game/player/ScreenShake.h"
#include "game/common/Constant.h"
#include "game/run/DataManager.h"
#include "game/pickups/ItemInGame.h"
#include "game/support/ResolutionManager.h"
#include "game/run/RunExperience.h"
#include "game/run/SoundManager.h"
#include "game/run/TimerSystem.h"
#include "game/skills/SkillController.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"
#include "game/common/Wiring.h"
#include "game/zones/EnemySpawner.h"
#include "game/zones/MapController.h"

namespace Manager {

GameplayManager* GameplayManager::Instance = nullptr;

namespace {
constexpr int StartExpCount = 10;
constexpr float BombAttackMultiple = 20.0f;
constexpr float BossDropSpread = 0.5f;
constexpr float TutorialCoinSpread = 2.0f;
constexpr int TutorialExtraBigCoins = 9;
// One short buzz when the vehicle is hit.
constexpr float VibrateSeconds = 0.08f;

// A random direction of unit length (none when the drawn point is the centre).
Engine::Vector3 RandomDirection(Engine::Random& random) {
    const Engine::Vector2 d = random.InsideUnitCircle();
    const float length = d.Magnitude();
    // The threshold keeps a near-zero length out of the division. Such a draw gives the zero
    // vector, so whatever is placed with it lands on the spot itself.
    return length > 0.00001f ? Engine::Vector3(d / length) : Engine::Vector3{};
}
}  // namespace

void GameplayManager::Awake() {
    Instance = this;
    RunContext::Instance = this;
    GetWorld().GetTime().targetFrameRate = 300;
}

Game::RunScreens* GameplayManager::Screens() const {
    // A missing screens object is reported and comes back null, so callers test the result and the
    // run goes on without a display.
    return Utils::Wiring::Require(screens, "UIManager (the run's screens)");
}

void GameplayManager::StopTimeScale(float realSeconds, std::function<void()> then) {
    // Without a timer system nothing is stopped and `then` is never called.
    if (TimerSystem* timers = TimerSystem::Get()) timers->StopTimeScale(realSeconds, std::move(then));
}

void GameplayManager::OnDestroy() {
    // Each pointer is cleared only while it still names this object, so a newer manager that has
    // already awoken stays registered.
    if (Instance == this) Instance = nullptr;
    if (RunContext::Instance == this) RunContext::Instance = nullptr;
}

void GameplayManager::OnEnable() {
    // The handle is kept so that OnDisable can remove this very listener. While the manager is
    // disabled no tick reaches it and the run's clock stands still.
    tickListener = GetWorld().Bus().StartListening(
        Utils::Constant::TIMER_TICK_EVENT, [this] { OnTick(); }, this);
}

void GameplayManager::OnDisable() {
    GetWorld().Bus().StopListening(Utils::Constant::TIMER_TICK_EVENT, tickListener);
}

int GameplayManager::CurrentMap() const {
    const Unit::Player* player = Unit::Player::Get();
    return player ? player->CurrentMap() : 1;
}

float GameplayManager::CurrentTimeEvaluate() const {
    // The share of the zone's play time that has passed: 90 ticks of 300 give 0.3. A play time of
    // 0 gives 1 and avoids the division by zero. The result is not capped, since outside a
    // campaign the clock runs on past maxMapTime.
    return maxMapTime > 0 ? static_cast<float>(currentTimePlay) / static_cast<float>(maxMapTime) : 1.0f;
}

void GameplayManager::StartGame(GameType type) {
    state = GameState::Gameplay;
    // The type is set before anything is started because the multipliers, the tick and the drops
    // all branch on it.
    currentGameplayType = type;
    const DataManager* data = DataManager::Get();
    // Without the tables the play time is 0, and a campaign's first tick then goes straight to the
    // last wave.
    maxMapTime = data ? data->dataZoneMultiplier.zoneTimePlay : 0;
    isEndGameWave = false;
    currentCoinCount = 0;
    currentKillCount = 0;
    currentTimePlay = 0;
    currentLevel = 1;
    if (auto* xp = Game::RunExperience::Get()) xp->ResetForRun();
    // The run is seen at the camera's own size at once, whatever the home screen or the last run's boss
    // warning left, so its first spawns use the run's screen edges.
    if (auto* camera = ResolutionManager::Get()) camera->ZoomAtOnce(camera->defaultCameraSize);

    if (auto* player = Unit::Player::Get()) player->StartGame();
    if (auto* garage = CarController::Get()) garage->ShowVisual();
    if (auto* sound = SoundManager::Get()) sound->PlayMusicBattle();
    if (auto* spawner = EnemySpawner::Get()) spawner->StartGame();
    // A campaign run keeps the map its zone showed on the home screen; the others draw theirs.
    if (type != GameType::Campaign)
        if (auto* maps = MapController::Get()) maps->LoadMap();

    // EndGame does nothing while this flag is set, so clearing it here is what lets the new run be
    // ended.
    ending = false;
    currentExpDrop = 0;
    // Experience the drop limit held back in the last run is discarded, so it does not swell this
    // run's first drop.
    cachedExp = 0;
    if (type == GameType::Tutorial) {
        // The tutorial switches to the in-run display and sets up the skills at its own steps.
        if (startTutorial) {
            startTutorial();
        } else {
            Utils::Wiring::Missing("the tutorial (GameplayManager::startTutorial)");
        }
        // The tutorial leaves here, so this method gives it neither the starting pickups nor the
        // skill setup below.
        return;
    }
    if (Game::RunScreens* ui = Screens()) ui->StartGame();

    // Ten experience pickups lie about the screen.
    if (const ResolutionManager* camera = ResolutionManager::Get()) {
        const Support::ScreenRect screen = camera->Edges();
        for (int i = 0; i < StartExpCount; ++i)
            Game::Pickups::SpawnExp(Support::Helper::GetRandomPosInScreen(GetWorld().GetRandom(), screen),
                                      1);
    }
    if (auto* skills = SkillController::Get()) skills->GameInit();
}

void GameplayManager::OnTick() {
    if (state != GameState::Gameplay) return;
    // Endless and tutorial runs count up without a limit. A campaign counts to maxMapTime, and the
    // tick after that spawns the last wave once and leaves the clock where it is: with 300, the
    // 301st tick spawns it.
    if (currentGameplayType != GameType::Campaign) {
        currentTimePlay += 1;
    } else if (!isEndGameWave) {
        if (currentTimePlay < maxMapTime) {
            currentTimePlay += 1;
        } else {
            isEndGameWave = true;
            SpawnLastWave();
        }
    }
    // Each tick opens a new allowance of experience drops. cachedExp is left alone, so what was
    // held back carries over.
    currentExpDrop = 0;
    if (auto* player = Unit::Player::Get()) player->AutoRecovery();
    GetWorld().Bus().Emit(Utils::Constant::GAME_TICK_EVENT);
}

void GameplayManager::AddExp(float val) {
    // Experience gained while locked is lost; it is not kept for later.
    if (lockExp) return;
    GetWorld().Bus().Emit(Utils::Constant::ON_RECEVICE_EXP, val);
}

void GameplayManager::LevelUp() {
    currentLevel += 1;
    if (Game::RunScreens* ui = Screens()) ui->ShowPopupSelectSkill();
}

void GameplayManager::OnEnemyDie(Engine::Vector3 position, int expDrop, int chanceToDropExp,
                                 bool dropOnDeath) {
    currentKillCount += 1;
    GetWorld().Bus().Emit(Utils::Constant::ON_ENEMY_DIE);
    // The kill has been counted and announced by now, so an enemy that drops nothing still counts
    // as one.
    if (!dropOnDeath) return;
    int r = GetWorld().GetRandom().Range(0, 100);
    // A failed roll loses this enemy's experience: it does not go into cachedExp.
    if (r > chanceToDropExp) return;
    // At most enemyDropExpPerSec pickups fall per tick, and deaths beyond that save their
    // experience for the next drop. With a limit of 2 and four kills worth 5 that all pass the
    // roll, two pickups of 5 fall and 10 is held; the next tick's first such drop is then worth
    // 15.
    if (currentExpDrop < enemyDropExpPerSec) {
        currentExpDrop += 1;
        DropExp(position, expDrop + cachedExp);
        cachedExp = 0;
    } else {
        cachedExp += expDrop;
    }
}

void GameplayManager::OnEnemyDie(Unit::Enemy& e) {
    // The enemy's flag forbids drops while the parameter allows them, hence the negation.
    OnEnemyDie(e.GetTransform().Position(), e.ExpDrop(), e.ChanceToDropExp(), !e.dontDropOnDie);
}

void GameplayManager::DropExp(Engine::Vector3 position, int value) {
    // The spawner is a callback that must be set before enemies die. Without it the lack is
    // reported and the experience is lost, since OnEnemyDie empties cachedExp either way.
    if (spawnExp) {
        spawnExp(position, value);
    } else {
        Utils::Wiring::Missing("the experience pickup spawner (GameplayManager::spawnExp)");
    }
}

void GameplayManager::AddInGameCoin(int val) {
    if (SoundManager* s = SoundManager::Get()) s->PlaySoundFx(s->revicedCoinSfx);
    currentCoinCount += val;
    // The event carries the amount added, not the new total.
    GetWorld().Bus().Emit(Utils::Constant::ON_COINS_CHANGE_IN_GAME, val);
}

// The tutorial uses 1, an endless run the spawner's factor alone, and a campaign that factor times
// its zone's: 1.5 in the run and 2 for the zone give 3. A missing spawner or table counts as 1.
float GameplayManager::GetMultiple() const {
    switch (currentGameplayType) {
        case GameType::Tutorial:
            return 1.0f;
        case GameType::Endless:
        case GameType::Campaign:
            break;
    }
    const EnemySpawner* spawner = EnemySpawner::Get();
    const float inZone = spawner ? spawner->IngameMulti() : 1.0f;
    if (currentGameplayType == GameType::Endless) return inZone;
    const DataManager* data = DataManager::Get();
    return inZone * (data ? data->dataZoneMultiplier.GetZoneConfig(CurrentMap()).zoneMultiplier : 1.0f);
}

float GameplayManager::GetCoinMultiple() const {
    // An endless run's coins grow by the minute, apart from its enemies' strength.
    if (currentGameplayType == GameType::Endless) {
        const EnemySpawner* spawner = EnemySpawner::Get();
        return spawner ? spawner->EndlessCoinMulti() : 1.0f;
    }
    // A campaign's coins therefore grow with the same factor as GetMultiple gives, and the
    // tutorial's stay at 1.
    return GetMultiple();
}

void GameplayManager::StartWarning() {
    if (Game::RunScreens* ui = Screens()) ui->Warning(5.0f);
    // The camera stays zoomed out for the rest of the run.
    if (auto* screen = ResolutionManager::Get()) screen->ZoomVirtualCam(screen->highPanelZoom);
}

void GameplayManager::SpawnLastWave() {
    if (auto* spawner = EnemySpawner::Get()) spawner->SpawnLastWave();
}

void GameplayManager::ShowPopupEndGame(bool win) {
    // Invoked before the screens are looked up, so listeners learn the result even in a scene
    // without screens.
    OnShowPopupEndGame.Invoke(win);
    if (!win && currentGameplayType == GameType::Tutorial)
        GetWorld().Bus().Emit(Utils::Constant::TUT_ON_QUIT_TUT);
    Game::RunScreens* ui = Screens();
    if (!ui) return;
    if (win) {
        ui->ShowPopupWin();
    } else {
        ui->ShowPopupLose();
    }
}

void GameplayManager::EndGame(bool win) {
    // Further calls do nothing until the next StartGame, so the steps below cannot be started
    // twice for one run.
    if (ending) return;
    ending = true;
    // The end screens have stopped the game, so the end routine waits in real time.
    GetWorld().StartRoutine(
        this, Engine::Routine()
                  .Do([this] {
                      // The state leaves Gameplay first, so a tick that arrives during the later
                      // steps is ignored by OnTick.
                      state = GameState::MainUi;
                      if (auto* skills = SkillController::Get()) skills->OnEndGame();
                      if (auto* spawner = EnemySpawner::Get()) spawner->EndGame();
                  })
                  .WaitRealSeconds(0.1f)
                  .Do([] {
                      // The pools are emptied after the skills and the spawner were told that the
                      // run is over, so neither is still in play when its objects go.
                      if (auto* pooler = Pooling::ObjectPooler::Get()) pooler->ClearPool();
                  })
                  .WaitRealSeconds(0.1f)
                  .Do([this, win] {
                      // `win` is captured by value because this step runs after EndGame has
                      // returned. A won tutorial is passed on as false, so it does not count as a
                      // won level.
                      if (auto* player = Unit::Player::Get())
                          player->LevelEnd(win && currentGameplayType != GameType::Tutorial);
                      // The pools were emptied: the map is built anew around the vehicle's new place.
                      if (auto* maps = MapController::Get()) maps->Init();
                      if (Game::RunScreens* ui = Screens()) ui->ReturnHome();
                  })
                  .WaitRealSeconds(0.1f)
                  .Do([] {
                      if (auto* screen = ResolutionManager::Get()) screen->ZoomInUiPanel();
                      if (auto* sound = SoundManager::Get()) sound->PlayMusicHome();
                  }));
}

void GameplayManager::OnEnemyHit(Engine::Vector3 pos, float damage, bool isCrit) {
    // The last argument tells a heal from damage: false here, true in OnPlayerHeal.
    Support::Helper::OnEnemyHit(damage, pos, isCrit, false);
}

void GameplayManager::OnPlayerHeal(float value) {
    const Unit::Player* player = Unit::Player::Get();
    // A heal has no position of its own, so it is placed at the vehicle; without a player nothing
    // happens.
    if (player) Support::Helper::OnEnemyHit(value, player->GetTransform().Position(), false, true);
}

void GameplayManager::Vibrate() {
    const Unit::Player* player = Unit::Player::Get();
    // This check covers the buzz; ScreenShake reads the same setting again for the shake.
    if (player == nullptr || !player->GetVibrateSetting()) return;
    Engine::PlatformServices::Of(GetWorld()).Vibration().Vibrate(VibrateSeconds);
    Unit::ScreenShake::OnVehicleHit();
}

// ---- Pickups, chests and drops ----

std::optional<int> GameplayManager::RequiredQuantity(EItemInGame item) const {
    // Meant for kinds whose effect cannot work without a row. A missing row, or missing tables, is
    // logged as an error and gives an empty result, unlike DropItem, which quietly uses 0.
    const DataManager* data = DataManager::Get();
    std::optional<int> quantity = data ? data->dataZoneChestDrop.Quantity(item) : std::nullopt;
    if (!quantity) Engine::Log::Error("the drop table has no row for {}", Utils::EnumName(item));
    return quantity;
}

int GameplayManager::CoinValue(EItemInGame coin) const {
    std::optional<int> quantity = RequiredQuantity(coin);
    if (!quantity) return 0;
    const Unit::Player* player = Unit::Player::Get();
    const float bonus = player ? player->CoinBonus() : 1.0f;
    // The fraction is cut off once, after all the factors: 5 coins with a bonus of 1.25 and a
    // multiple of 1.5 come to 9.375, so 9 are paid.
    return static_cast<int>(bonus * static_cast<float>(*quantity) * GetCoinMultiple());
}

int GameplayManager::GetBigCoinValue() const {
    return CoinValue(EItemInGame::Big_Coin);
}

void GameplayManager::SpawnFx(const std::string& key, Engine::Vector3 pos) const {
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // Effects are decoration: a scene without the template shows none.
    if (!pooler || key.empty() || !pooler->Prefabs().Has(key)) return;
    // Pooled objects are used again, so a scale left over from an earlier use is set back to 1.
    if (Pooling::PoolingObject* fx = Support::Helper::Spawn(key, pos))
        fx->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void GameplayManager::ReviceItem(EItemInGame item, int _value) {
    Unit::Player* player = Unit::Player::Get();
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    const Engine::Vector3 vehicle = player ? player->GetTransform().Position() : Engine::Vector3{};
    const std::string burst = pooler ? pooler->fxReviceChest : std::string();
    // Only Exp takes its amount from _value. The coins and Heal look theirs up in the drop table,
    // and a key always counts as one.
    switch (item) {
        case EItemInGame::Small_Coin:
        case EItemInGame::Normal_Coin:
        case EItemInGame::Big_Coin:
            // The row is checked first because CoinValue gives 0 for a missing one, and
            // AddInGameCoin would still play its sound and emit its event for that 0.
            if (RequiredQuantity(item)) AddInGameCoin(CoinValue(item));
            break;
        case EItemInGame::Magnetic:
            if (SoundManager* s = SoundManager::Get()) s->PlaySoundFx(s->revicedItemSfx);
            if (pooler) {
                // Every experience pickup on the ground, on screen or not, flies in.
                const std::vector<Game::ItemInGame*> all = pooler->listExp;
                // The loop walks a copy of the pooler's list, so a pickup that leaves the list
                // during Recevied cannot upset the iteration.
                for (Game::ItemInGame* exp : all) exp->Recevied(true);
            }
            SpawnFx(burst, vehicle);
            break;
        case EItemInGame::Bomb:
            if (SoundManager* s = SoundManager::Get()) s->PlaySoundFx(s->revicedItemSfx);
            if (Game::RunScreens* ui = Screens()) ui->IEFlash();
            // Bosses take twenty times the vehicle's attack; every other enemy dies.
            if (auto* spawner = EnemySpawner::Get())
                spawner->DealDamageToAllEnemy((player ? player->AttackDamage() : 0.0f) * BombAttackMultiple);
            break;
        case EItemInGame::Heal: {
            if (SoundManager* s = SoundManager::Get()) s->PlaySoundFx(s->revicedItemSfx);
            std::optional<int> quantity = RequiredQuantity(item);
            if (!quantity || !player) break;
            player->RecoverHp(static_cast<float>(*quantity));
            // RecoverHp is given the percentage, while this call needs the hit points it stands
            // for: 20 with a maximum of 300 is 60.
            OnPlayerHeal(player->MaxHp() * static_cast<float>(*quantity) / 100.0f);
            SpawnFx(burst, vehicle);
            break;
        }
        case EItemInGame::Exp: {
            if (auto* sound = SoundManager::Get()) sound->PlayRevicedExpSound();
            const float bonus = player ? player->ExpBonus() : 0.0f;
            // The bonus is a percentage on top of the pickup's value: a bonus of 25 turns 8 into
            // 10. AddExp may still discard it while experience is locked.
            AddExp((bonus / 100.0f + 1.0f) * static_cast<float>(_value));
            break;
        }
        case EItemInGame::Boss_Chest:
            if (SoundManager* s = SoundManager::Get()) s->PlaySoundFx(s->revicedItemSfx);
            SpawnFx(burst, vehicle);
            if (Game::RunScreens* ui = Screens()) ui->ShowPopupOpenChestBoss();
            break;
        case EItemInGame::EndlessKey:
            if (SoundManager* s = SoundManager::Get()) s->PlaySoundFx(s->revicedItemSfx);
            if (player) player->AddEndlessKey(1);
            SpawnFx(burst, vehicle);
            break;
    }
}

Game::ItemInGame* GameplayManager::DropItem(Engine::Vector3 pos, EItemInGame _item) {
    const DataManager* data = DataManager::Get();
    // A kind without a row still drops and carries 0.
    const int quantity = data ? data->dataZoneChestDrop.Quantity(_item).value_or(0) : 0;
    // Experience goes through its own spawn, so it gets its sprite by value and the magnet finds it.
    if (_item == EItemInGame::Exp) return Game::Pickups::SpawnExp(pos, quantity);
    return Game::Pickups::SpawnItemIngame(pos, quantity, _item);
}

void GameplayManager::NormalChestDie(Engine::Vector3 pos) {
    const DataManager* data = DataManager::Get();
    // Without the tables there are no weights to draw from, so the chest leaves nothing.
    if (!data) return;
    const auto& rates = data->dataZoneChestDrop.ZoneChestDropRate;
    Engine::Random& random = GetWorld().GetRandom();
    std::string name = Support::Helper::GetRandomByPercent(random, rates);
    const Unit::Player* player = Unit::Player::Get();
    const float luck = player ? player->Luck() : 0.0f;
    if (Support::Helper::IsLuckApply(random, luck)) {
        std::string second = Support::Helper::GetRandomByPercent(random, rates);
        if (rates.Get(second, 0.0f) > rates.Get(name, 0.0f)) name = std::move(second);
    }
    // Small_Coin is what drops if TryToEnum leaves `item` as it is.
    EItemInGame item = EItemInGame::Small_Coin;
    Support::Helper::TryToEnum(name, item);
    DropItem(pos, item);
}

void GameplayManager::BossDie(Unit::Enemy& boss) {
    // This method only hands out drops; it does not count the kill, which is the work of
    // OnEnemyDie.
    if (boss.dontDropOnDie) return;
    Engine::Random& random = GetWorld().GetRandom();
    const Engine::Vector3 p = boss.GetTransform().Position();
    // Every call draws a new direction, which spreads the drops on a circle half a unit from the
    // boss instead of stacking them.
    auto nearBoss = [&] { return p + RandomDirection(random) * BossDropSpread; };
    const Unit::Player* player = Unit::Player::Get();

    if (currentGameplayType == GameType::Campaign) {
        // Only a campaign boss can leave a key. Luck is tried only after a failed roll and allows
        // one more: if Value() is uniform from 0 to 1, a chance of 0.1 becomes 1 - 0.9 x 0.9 =
        // 0.19 when luck applies.
        bool key = chanceDropKey > random.Value();
        const float luck = player ? player->Luck() : 0.0f;
        if (!key && Support::Helper::IsLuckApply(random, luck)) key = chanceDropKey > random.Value();
        if (key) DropItem(nearBoss(), EItemInGame::EndlessKey);
    }
    DropItem(nearBoss(), EItemInGame::Big_Coin);
    if (currentGameplayType != GameType::Tutorial) {
        DropItem(nearBoss(), EItemInGame::Boss_Chest);
        DropItem(nearBoss(), EItemInGame::Magnetic);
        // Spawned directly so that it carries the boss's own experience, where DropItem would take
        // the quantity from the table. It also does not use up the tick's allowance of experience
        // drops.
        Game::Pickups::SpawnExp(nearBoss(), boss.ExpDrop());
        return;
    }
    const Engine::Vector3 vehicle = player ? player->GetTransform().Position() : Engine::Vector3{};
    // With the coin dropped beside the boss above, the tutorial hands out ten big coins; these
    // nine land around the vehicle, up to 2 units away.
    for (int i = 0; i < TutorialExtraBigCoins; ++i)
        DropItem(vehicle + RandomDirection(random) * TutorialCoinSpread, EItemInGame::Big_Coin);
}

}  // namespace Manager
