/*
 * Runs the player's vehicle from one level to the next and is the gateway to the saved profile.
 * Init loads the profile and builds the stats from it, StartGame resets the state of a run, and
 * LevelEnd stores the outcome and calls Init again. Damage leads through PlayerDie to the end
 * popup or to Revival, with the dieing flag marking the time between. Profile methods mostly
 * follow one pattern: change playerData, save if it was marked as changed, and tell listeners over
 * the world's bus. Systems such as the garage, pooler and run context are looked up when needed
 * and may be absent.
 */
#include "game/player/Player.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/player/CarController.h"
#include "game/player/DataGlobalUpgrade.h"
#include "game/player/DataVehicle.h"
#include "game/player/GlobalUpgradeRules.h"
#include "game/player/HpBarPlayer.h"
#include "game/player/ProfileStore.h"
#include "game/player/TankMovement.h"
#include "game/player/TankRange.h"
#include "game/common/Constant.h"
#include "game/common/RunContext.h"
#include "game/common/SoundEffects.h"
#include "game/common/Wiring.h"
#include "game/support/Helper.h"
#include "game/support/ObjectPooler.h"

namespace Unit {

Player* Player::Instance = nullptr;

namespace {

constexpr float TutorialAbsorbRange = 4.5f;
constexpr float RevivalImmortalSeconds = 2.0f;
constexpr float RevivalHealPercent = 50.0f;
// Aim point while nothing is targeted: 10 units above the world's origin.
const Engine::Vector3 NoTargetPoint{0.0f, 10.0f, 0.0f};

Game::RunContext* Gameplay() {
    return Game::Run();
}

}  // namespace

void Player::Awake() {
    Instance = this;
}

void Player::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

const Data::DataVehicle& Player::Vehicles() const {
    // Static, so the returned reference stays valid when there is no garage.
    static const Data::DataVehicle none{};
    const Manager::CarController* garage = Manager::CarController::Get();
    return garage ? garage->dataVehicle : none;
}

const Data::DataGlobalUpgrade& Player::Upgrades() const {
    static const Data::DataGlobalUpgrade defaults{};
    const Data::DataGlobalUpgrade* wired = Utils::Wiring::Require(dataGlobalUpgrade, "the upgrade table");
    return wired ? *wired : defaults;
}

// ---- A run ----

void Player::Init() {
    // The profile comes first because it sets currentTank and clears playerStats; RebuildStats
    // then needs both the profile and the vehicle table. The hit points are filled last, from the
    // finished stats.
    LoadData();
    if (auto* garage = Manager::CarController::Get()) garage->Init();
    RebuildStats();
    playerStats.InitSkill();
    if (auto* pooler = Pooling::ObjectPooler::Get()) pooler->Init();
    if (graveStone) graveStone->SetActive(false);
    shieldObj = cachedShieldObj;
    if (shieldObj) shieldObj->SetActive(false);
    AttachHpBar(false);
    currentHp = MaxHp();
    IsInitialize = true;
}

void Player::StartGame() {
    // An immortality left over from the last run must not end one of this run.
    GetWorld().GetRoutines().StopAll(this);
    isGetRevieSkill = false;
    isImortal = false;
    revivalCount = 0;
    // Each run starts with one revival by advertisement and no free ones; AddRevival adds the free
    // ones during the run.
    adsRevieCount = 1;
    dieing = false;
    // Filled before the bar is attached, since HpBarPlayer::Init draws a full bar without reading
    // the hit points.
    currentHp = MaxHp();
    if (tankMovement) tankMovement->Init();
    AttachHpBar(true);
}

void Player::LevelEnd(bool win) {
    if (auto* garage = Manager::CarController::Get()) garage->ResetVisual();
    // The content's last zone ends the campaign: nothing lies beyond it to unlock.
    if (lastZone <= 0) Utils::Wiring::Missing("the content's zone count");
    const bool beyondTheLast = lastZone > 0 && playerData.maxMapUnlock >= lastZone;
    if (win && !beyondTheLast) {
        // Without a session zone a win always counts. With one, it unlocks only when that zone is
        // the newest: with zone 5 as the highest unlocked, winning a session in zone 3 changes
        // nothing, while zone 5 calls UnlockLevel.
        if (!sessionZone) {
            playerData.Winlevel();
        } else if (*sessionZone == playerData.maxMapUnlock) {
            playerData.UnlockLevel();
        }
    }
    if (tankMovement) tankMovement->Stop();
    // Must come before Init, which replaces playerData with what the store holds; an unsaved win
    // would be lost.
    SaveData();
    GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    Init();
}

void Player::AttachHpBar(bool attach) {
    if (!hpBar) return;
    Engine::Transform& bar = hpBar->GetTransform();
    if (attach) {
        // The parent is set first so that hpBarOffset is measured from the vehicle.
        bar.SetParent(&GetTransform(), false);
        bar.SetLocalPosition(hpBarOffset);
        hpBar->Init();
    } else {
        hpBar->Despawn();
        bar.SetParent(nullptr, true);
    }
}

// ---- Hit points ----

void Player::TakeDamage(float value, const Enemy* /*source*/) {
    if (isImortal || currentHp < 0.0f || dieing) return;
    const float r = DamageReviceReduction();
    // The reduction is a percentage: a hit of 40 with a reduction of 25 takes 30 points. Above 100
    // % the hit would heal, hence the cap at the maximum below.
    currentHp = currentHp - value * (1.0f - r / 100.0f);
    if (currentHp > MaxHp()) currentHp = MaxHp();
    if (currentHp <= 0.0f) {
        currentHp = 0.0f;
        // PlayerDie sets dieing, which makes later hits return at the top until Revival or
        // StartGame clears it. Listeners are notified afterwards, with the hit points already at
        // 0.
        PlayerDie();
    }
    if (Gameplay()) Gameplay()->Vibrate();
    NotifyHp();
}

void Player::RecoverHp(float value) {
    // The value is a percentage of the maximum, not points: 50 with a maximum of 200 restores 100.
    currentHp += MaxHp() * value / 100.0f;
    if (currentHp > MaxHp()) currentHp = MaxHp();
    NotifyHp();
}

void Player::AutoRecovery() {
    RecoverHp(HpRecover());
}

void Player::SavePercentCurrentHp() {
    // First half of a pair with UpdateMaxHp: the share is taken before the maximum changes and
    // applied after it. At 50 of 100 the share is 0.5, so a new maximum of 120 gives 60 points.
    cachedPercentHp = MaxHp() > 0.0f ? currentHp / MaxHp() : 0.0f;
}

void Player::UpdateMaxHp() {
    currentHp = MaxHp() * cachedPercentHp;
    NotifyHp();
}

void Player::AddPassive(EPassiveSkill passive, float valuePerLevel) {
    // PlayerStats knows nothing of current hit points or revivals, so it reaches them through
    // these hooks.
    PlayerStats::PassiveHooks hooks;
    hooks.SavePercentCurrentHp = [this] { SavePercentCurrentHp(); };
    hooks.UpdateMaxHp = [this] { UpdateMaxHp(); };
    hooks.AddRevival = [this] { AddRevival(); };
    playerStats.AddPassive(passive, valuePerLevel, hooks);
}

// ---- Immortality ----

void Player::SetShield(Engine::GameObject* shield) {
    // The old shield is hidden before it is replaced; afterwards nothing here would switch it off.
    // The new one stays as it is until SetImortal shows it.
    if (shieldObj) shieldObj->SetActive(false);
    shieldObj = shield;
}

void Player::SetImortal() {
    isImortal = true;
    if (!shieldObj) shieldObj = cachedShieldObj;
    if (shieldObj) shieldObj->SetActive(true);
}

void Player::SetImortal(float t) {
    // The shield skill calls this on every charge: the routine is built again only for a new length.
    if (t != immortalSeconds_ || immortalFor_.Steps().empty()) {
        immortalFor_ =
            Engine::Routine().Do([this] { SetImortal(); }).WaitSeconds(t).Do([this] { StopImortal(); });
        immortalSeconds_ = t;
    }
    // The routine belongs to this player, which is how StopAll in StartGame can cancel it.
    GetWorld().StartRoutine(this, immortalFor_);
}

void Player::StopImortal() {
    isImortal = false;
    if (!shieldObj) shieldObj = cachedShieldObj;
    if (shieldObj) shieldObj->SetActive(false);
}

// ---- Destruction and revival ----

void Player::PlayerDie() {
    Game::SoundEffects::Play(Game::SoundEffects::Cue::Destroyed);
    dieing = true;
    if (auto* garage = Manager::CarController::Get()) garage->HideVisual();
    if (tankMovement) tankMovement->Stop();
    if (graveStone) graveStone->SetActive(true);
    OnDestroyed.Invoke();
    Game::RunContext* gm = Gameplay();
    // The tutorial offers no revival: its end popup opens at once, without the delay below.
    if (gm && gm->CurrentGameplayType() == GameType::Tutorial) {
        gm->ShowPopupEndGame(false);
        return;
    }
    // The wreck stays in sight for one real second before the game stops.
    if (gm) gm->StopTimeScale(1.0f, [this] { CheckShowPopupDie(); });
}

void Player::CheckShowPopupDie() {
    Game::RunContext* gm = Gameplay();
    // Free and advertisement revivals count together. One advertisement revival and no free ones
    // still offers the screen; once both are used up, the run is lost.
    if (revivalCount + adsRevieCount <= 0) {
        if (gm) gm->ShowPopupEndGame(false);
        return;
    }
    if (showRevivalScreen) {
        showRevivalScreen();
        return;
    }
    // Without the revival screen the run is lost, and the scene has a fault to report.
    Utils::Wiring::Missing("the revival screen (Player::showRevivalScreen)");
    if (gm) gm->ShowPopupEndGame(false);
}

void Player::Revival() {
    // Only a destroyed vehicle can be revived; a second call must not spend a second revival.
    if (!dieing) return;
    Game::SoundEffects::Play(Game::SoundEffects::Cue::Revived);
    // A bomb clears the crowd that destroyed the vehicle: every enemy but a boss dies, bosses are hurt.
    if (Game::RunContext* gm = Gameplay()) gm->ReviceItem(EItemInGame::Bomb, 0);
    // Free revivals are spent before the one by advertisement. With two free ones, the first two
    // calls lower revivalCount and the third lowers adsRevieCount.
    if (revivalCount <= 0) {
        adsRevieCount -= 1;
    } else {
        // Noted before the count drops, so that the passive is cleared and listeners are told
        // exactly when the last free revival goes.
        const bool lastFree = revivalCount == 1;
        revivalCount -= 1;
        if (lastFree) {
            playerStats.ClearRivival();
            OnFreeRevivalsSpent.Invoke();
        }
    }
    dieing = false;
    if (graveStone) graveStone->SetActive(false);
    if (auto* garage = Manager::CarController::Get()) garage->ShowVisual();
    if (tankMovement) tankMovement->Init();
    SetImortal(RevivalImmortalSeconds);
    // The hit points were set to 0 on destruction, so this brings the vehicle back at half its
    // maximum.
    RecoverHp(RevivalHealPercent);
    OnRevived.Invoke();
}

void Player::AddRevival() {
    revivalCount += 1;
    isGetRevieSkill = true;
}

// ---- Aiming ----

void Player::GetTarget() {
    Engine::GameObject* target = tankRange ? tankRange->GetTarget() : nullptr;
    Target = target ? target->GetTransform().Position() : NoTargetPoint;
}

void Player::UseWeapon(float attackTime) {
    // The target is refreshed for each shot, so Target holds a current position before the garage
    // fires.
    GetTarget();
    if (auto* garage = Manager::CarController::Get()) garage->UseWeapon(attackTime);
}

float Player::AbsorbRange() const {
    const Game::RunContext* gm = Gameplay();
    // A fixed range in the tutorial, whatever the item bonus. Elsewhere the bonus is a percentage:
    // a base of 4 with 50 gives 6.
    if (gm && gm->CurrentGameplayType() == GameType::Tutorial) return TutorialAbsorbRange;
    return baseAbsorbRange * (1.0f + ItemAbsorbRankIncrease() / 100.0f);
}

// ---- The profile ----

void Player::LoadData() {
    playerData = DataPlayer{};
    playerStats = PlayerStats{};
    if (profileStore) {
        playerData = profileStore->Load().profile;
    } else {
        Engine::Log::Error("The player has no profile store: playing a new profile that is not kept");
        playerData = DataPlayer::NewProfile(Utils::DateTime());
    }
    // Only changes made after loading should cause SaveIfChanged to write.
    playerData.ClearNeedsSave();
    // A session vehicle takes precedence over the profile's choice without being written to it.
    currentTank = sessionVehicle.value_or(playerData.currentVehicle);
}

void Player::SaveData() {
    if (profileStore) {
        profileStore->Save(playerData);
    } else {
        playerData.ClearNeedsSave();
    }
}

void Player::SaveIfChanged() {
    if (playerData.NeedsSave()) SaveData();
}

void Player::ChangeProfile(const std::function<void(DataPlayer&)>& change) {
    // No event is sent from here; a caller that changes coins has to follow up with AnnounceCoins.
    change(playerData);
    SaveIfChanged();
}

void Player::AddCoin(int val) {
    // A negative amount spends coins, as BuyGlobalUpgrade does with the price.
    playerData.AddCoin(val);
    SaveIfChanged();
    GetWorld().Bus().Emit(Utils::Constant::ON_COINS_CHANGE);
}

Utils::DateTime Player::Now() const {
    // Without a store the profile lives in memory only, and so does its day: the start of the calendar.
    return profileStore ? profileStore->Now() : Utils::DateTime();
}

bool Player::IsDailyGiftWaiting() const {
    return playerData.dailyLoginToDay >= 1 && !playerData.IsReceivedToDayGift();
}

bool Player::IsFreeLuckyWheel() const {
    return playerData.IsFreeLuckyWheel(Now());
}

long long Player::SecondsToFreeLuckyWheel() const {
    // The clock is read once, so the check and the subtraction use the same moment. The division
    // drops fractions: 90.7 seconds left gives 90.
    const Utils::DateTime now = Now();
    if (playerData.IsFreeLuckyWheel(now)) return 0;
    return (playerData.nextFreeLuckyWheel.UtcTicks() - now.UtcTicks()) / Utils::DateTime::TicksPerSecond;
}

long long Player::CooldownNewDay() const {
    return playerData.CooldownNewDay(Now());
}

int Player::CoinPackAdsLeft() const {
    // Never negative, even if the stored count exceeds the daily limit.
    return std::max(0, Utils::Constant::COIN_PACK_ADS_DAILY - playerData.coinPackAdsToday);
}

bool Player::TakeDailyLoginGift(int coins) {
    if (!playerData.TakeDailyLoginGift(coins)) return false;
    SaveIfChanged();
    GetWorld().Bus().Emit(Utils::Constant::ON_COINS_CHANGE);
    return true;
}

bool Player::GrantWheelPrize(int coins, bool free, double spinSeconds) {
    // Unlike the daily gift, a granted prize sends no ON_COINS_CHANGE; AnnounceCoins does that
    // separately.
    if (!playerData.GrantWheelPrize(coins, free, Now(), spinSeconds)) return false;
    SaveIfChanged();
    return true;
}

void Player::AnnounceCoins() {
    GetWorld().Bus().Emit(Utils::Constant::ON_COINS_CHANGE);
}

bool Player::CountCoinPackAd(int packCoins) {
    if (!playerData.CountCoinPackAd(packCoins)) return false;
    SaveIfChanged();
    GetWorld().Bus().Emit(Utils::Constant::ON_COINS_CHANGE);
    return true;
}

void Player::AddEndlessKey(int val) {
    playerData.AddKey(val);
    SaveIfChanged();
}

void Player::ConsumeKey() {
    playerData.UseKey();
    SaveIfChanged();
}

void Player::AddEnemyKill(int val) {
    playerData.AddEnemyKill(val);
    SaveIfChanged();
}

int Player::CurrentMap() const {
    const Game::RunContext* gm = Gameplay();
    // A session zone hides the profile's current map. The run's type and state then decide which
    // zone is shown; without a run the selected one is returned as it is.
    const int selected = sessionZone.value_or(playerData.currentMap);
    if (!gm) return selected;
    return DataPlayer::ZoneShown(selected, gm->CurrentGameplayType(), gm->State());
}

bool Player::CanPreviousLevel() const {
    return CurrentMap() > 1;
}

bool Player::CanNextLevel() const {
    return CurrentMap() < playerData.maxMapUnlock;
}

void Player::PreviousLevel() {
    sessionZone.reset();  // the player picks a zone of the profile again
    playerData.PreviousLevel();
    // Listeners hear of the new zone before the profile is saved.
    GetWorld().Bus().Emit(Utils::Constant::ON_CHANGE_ZONE);
    SaveIfChanged();
}

void Player::NextLevel() {
    sessionZone.reset();
    playerData.NextLevel();
    GetWorld().Bus().Emit(Utils::Constant::ON_CHANGE_ZONE);
    SaveIfChanged();
}

void Player::ToggleSoundSetting() {
    playerData.ToggleSoundSetting();
    SaveIfChanged();
    GetWorld().Bus().Emit(Utils::Constant::ON_SOUND_SETTING_CHANGE);
}

void Player::ToggVibrateSetting() {
    playerData.ToggleVibrateSetting();
    SaveIfChanged();
    // Vibration and music share the sound setting's event, so one listener can refresh all three
    // switches.
    GetWorld().Bus().Emit(Utils::Constant::ON_SOUND_SETTING_CHANGE);
}

void Player::ToggleMusicSetting() {
    playerData.ToggleMusicSetting();
    SaveIfChanged();
    GetWorld().Bus().Emit(Utils::Constant::ON_SOUND_SETTING_CHANGE);
}

void Player::AddRecord(int sec) {
    const int zone = CurrentMap();
    // A zone played beyond the unlocked ones leaves no record behind.
    if (sessionZone && zone > playerData.maxMapUnlock) return;
    // Nothing is saved here; the record stays in memory until a later save, such as the one in
    // LevelEnd.
    playerData.AddRecord(sec, zone);
}

void Player::AddEndlessRecord(int timer, int killCount) {
    playerData.SetEndlessRecord(timer, killCount);
}

int Player::GetAdsCount(EVehicleType t) {
    const int count = playerData.GetVehicleAds(t);
    // Saves in case the lookup itself changed the profile.
    SaveIfChanged();
    return count;
}

void Player::AddVehicleAds(EVehicleType t) {
    playerData.UpdateAds(t);
    SaveIfChanged();
}

void Player::SetTutDone() {
    playerData.SetTutDone();
    SaveIfChanged();
}

void Player::CheckNewDay() {
    // Without a store Now() stands still at the start of the calendar, so there is no new day to
    // detect.
    if (!profileStore) return;
    if (playerData.CheckNewDay(profileStore->Now())) SaveData();
}

// ---- Vehicles ----

void Player::RebuildStats() {
    const EVehicleType vehicle = currentTank;
    if (!playerStats.SetCar(vehicle, playerData, Vehicles(), Upgrades()))
        Engine::Log::Error("The vehicle table has no {}", Utils::EnumName(vehicle));
    // Sent even when the table lacks the vehicle, after the error is logged.
    OnCarChange.Invoke(vehicle);
}

void Player::UnlockCar(EVehicleType t) {
    playerData.UnlockVehicle(t);
    playerData.SelectVehicle(t);
    SaveIfChanged();
    // Drops the session's vehicle; otherwise the next LoadData would put it back in place of the
    // one chosen here.
    sessionVehicle.reset();
    currentTank = t;
    RebuildStats();
}

void Player::SelectCar(EVehicleType t) {
    playerData.SelectVehicle(t);
    SaveIfChanged();
    sessionVehicle.reset();
    currentTank = t;
    RebuildStats();
}

void Player::UpgradeCar(EVehicleType t) {
    playerData.UpgradeVehicle(t);
    SaveIfChanged();
    // Rebuilds the stats of currentTank, which need not be the vehicle just upgraded.
    RebuildStats();
}

// ---- Global upgrades ----

int Player::GetGlobalUpgradeCost(GolobalUpgrade t) const {
    return GlobalUpgradeRules::GetGlobalUpgradeCost(t, playerData, Upgrades());
}

int Player::GetGlobalUpgradeValue(GolobalUpgrade t) const {
    return GlobalUpgradeRules::GetGlobalUpgradeValue(t, playerData, Upgrades());
}

void Player::AddGlobalUpgrade(GolobalUpgrade t) {
    if (!GlobalUpgradeRules::AddGlobalUpgrade(t, playerData)) return;
    Game::SoundEffects::Play(Game::SoundEffects::Cue::Upgrade);
    // Runs after the profile's level has risen, because the stats are worked out from the profile.
    playerStats.OnAddGlobalUpgrade(playerData, Upgrades());
    ShowUpgradeEffect();
    SaveIfChanged();
    GetWorld().Bus().Emit(Utils::Constant::ON_ADD_GLOBAL_UPGRADE);
}

void Player::ShowUpgradeEffect() {
    const Pooling::ObjectPooler* pooler = Pooling::ObjectPooler::Get();
    // The effect is decoration: a scene without its template simply shows none.
    if (!pooler || pooler->fxUiUpgare.empty() || !pooler->Prefabs().Has(pooler->fxUiUpgare)) return;
    if (Pooling::PoolingObject* fx =
            Support::Helper::Spawn(pooler->fxUiUpgare, GetTransform().Position(), 0.0f, &GetTransform()))
        fx->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

bool Player::BuyGlobalUpgrade(GolobalUpgrade t) {
    if (!Utils::IsEnumValue<GolobalUpgrade>(static_cast<std::int64_t>(t))) return false;
    // Read before the upgrade: afterwards the same call would return the price of the following
    // level.
    const int cost = GetGlobalUpgradeCost(t);
    if (!CanBuyItem(cost)) {
        Engine::Log::Info("Not enough coins for the {} upgrade ({} needed, {} owned)", Utils::EnumName(t),
                          cost, playerData.currentCoin);
        return false;
    }
    // This plays the sound, refreshes the stats and sends ON_ADD_GLOBAL_UPGRADE; AddCoin then
    // takes the price and sends ON_COINS_CHANGE.
    AddGlobalUpgrade(t);
    AddCoin(-cost);
    return true;
}

}  // namespace Unit
