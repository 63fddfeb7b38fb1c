#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/common/Enums.h"
#include "game/common/Signal.h"
#include "game/common/Wiring.h"
#include "game/player/DataPlayer.h"
#include "game/player/PlayerStats.h"

namespace Engine {
class GameObject;
}
namespace Data {
struct DataGlobalUpgrade;
struct DataVehicle;
}  // namespace Data
namespace GameAction::Tank {
class TankMovement;
}
namespace Game {
class TankRange;
}

namespace Unit {

class Enemy;
class HpBarPlayer;
class ProfileStore;

// The player's vehicle and the single owner of the player's state: the profile, the stat block, the hit
// points, immortality and revivals of the run, and the weapons' aim point. The screens change the profile
// through it; every change is saved at once and announced on the bus.
class Player : public Engine::Component {
public:
    static Player* Instance;
    // The one in the scene, or null after reporting that the scene has none (see Wiring.h).
    static Player* Get() { return Utils::Wiring::Require(Instance, "Player"); }

    // ---- Scene references and configuration ----
    GameAction::Tank::TankMovement* tankMovement = nullptr;
    Game::TankRange* tankRange = nullptr;
    HpBarPlayer* hpBar = nullptr;
    // Pickup absorb radius before bonuses, world units.
    float baseAbsorbRange = 2.5f;
    Engine::GameObject* graveStone = nullptr;
    Engine::GameObject* cachedShieldObj = nullptr;
    ProfileStore* profileStore = nullptr;
    // The upgrade prices and steps (the data manager's); set by the scene.
    const Data::DataGlobalUpgrade* dataGlobalUpgrade = nullptr;
    // How many zones the content has: a win on the last unlocks nothing beyond it. Set by the scene.
    int lastZone = 0;
    // A zone played instead of the profile's selected one, for as long as this player lives (a zone chosen
    // on the command line). It is never stored: the profile keeps its own selection and unlocks, a win
    // counts towards unlocking only when this zone is the profile's highest unlocked one, and a record is
    // kept only for an unlocked zone.
    std::optional<int> sessionZone;
    // A vehicle driven instead of the profile's selected one, for as long as this player lives (a vehicle
    // chosen on the command line), at the level the profile has it (base stats when not owned). Never
    // stored: selecting or unlocking a vehicle returns to the profile's choice.
    std::optional<EVehicleType> sessionVehicle;
    // Where the hit-point bar sits on the vehicle while it is attached.
    Engine::Vector3 hpBarOffset{0.0f, -0.9f, 0.0f};

    // Called with the vehicle whenever the stat block is rebuilt for it (the garage replaces the visual).
    Utils::Signal<EVehicleType> OnCarChange;
    // Called after every change of hit points.
    Utils::Signal<> OnHpChange;
    // The vehicle is destroyed (the weapons stop), revived (they start again), and has spent its last
    // free revival (the revival passive leaves the skill bar).
    Utils::Signal<> OnDestroyed;
    Utils::Signal<> OnRevived;
    Utils::Signal<> OnFreeRevivalsSpent;
    // The aim point of the weapons, refreshed on every shot.
    Engine::Vector3 Target{0.0f, 10.0f, 0.0f};
    bool IsInitialize = false;

    // ---- A run ----
    // At start-up and after every run: the profile read, the garage and the stat block built, the vehicle
    // shown, hit points full.
    void Init();
    void StartGame();
    // The run is over: unlocks the next zone after a win on the highest unlocked one (none after the
    // content's last zone), saves, puts the vehicle back at the origin and initialises it again.
    void LevelEnd(bool win);

    // ---- Hit points ----
    // `source` is not used.
    void TakeDamage(float value, const Enemy* source = nullptr);
    // Heals `value` percent of MaxHp, up to MaxHp.
    void RecoverHp(float value);
    // The tick's regeneration (HpRecover percent); it runs whether or not the vehicle is destroyed.
    void AutoRecovery();
    void SavePercentCurrentHp();
    void UpdateMaxHp();

    // ---- Immortality ----
    // Hides the current shield visual and makes `shield` (which may be none) the current one.
    void SetShield(Engine::GameObject* shield);
    void SetImortal();
    // Immortal for `t` seconds of game time. Overlapping calls are not coordinated: the first to end ends it.
    void SetImortal(float t);
    void StopImortal();

    // ---- Destruction and revival ----
    void PlayerDie();
    // One real second after the destruction: the defeat screen when no revival is left, else the revival
    // screen.
    void CheckShowPopupDie();
    // Called by the revival screen when the player accepts: the free revival first, then the
    // advertisement's. Half the hit points back and two seconds of immortality.
    void Revival();
    void AddRevival();
    // Opens the revival screen (the screen manager sets it). Without one the run is simply lost.
    std::function<void()> showRevivalScreen;

    // ---- Aiming ----
    // The nearest enemy in range, or the world point (0, 10, 0).
    void GetTarget();
    // Aims and turns the gun of the vehicle for a weapon that fires from it.
    void UseWeapon(float attackTime);

    // ---- Read-only views ----
    float CurrentHp() const { return currentHp; }
    bool IsImortal() const { return isImortal; }
    int RevivalCount() const { return revivalCount; }
    int AdsRevieCount() const { return adsRevieCount; }
    bool IsGetRevieSkill() const { return isGetRevieSkill; }
    bool IsAlive() const { return !dieing; }
    EVehicleType CurrentTank() const { return currentTank; }
    Engine::GameObject* CurrentShield() const { return shieldObj; }
    // 4.5 in a tutorial run, otherwise baseAbsorbRange x (1 + ItemAbsorbRankIncrease / 100).
    float AbsorbRange() const;
    PlayerStats& Stats() { return playerStats; }
    const PlayerStats& Stats() const { return playerStats; }

    float AttackDamage() const { return playerStats.AttackDamage(); }
    float MaxHp() const { return playerStats.MaxHp(); }
    float MoveSpeed() const { return playerStats.MoveSpeed(); }
    float CoinBonus() const { return playerStats.CoinBonus(); }
    float HpRecover() const { return playerStats.HpRecover(); }
    float CooldownReduction() const { return playerStats.CooldownReduction(); }
    float BulletSpeedIncrease() const { return playerStats.BulletSpeedIncrease(); }
    float AreaEffectIncrease() const { return playerStats.AreaEffectIncrease(); }
    float EffectDurationIncrease() const { return playerStats.EffectDurationIncrease(); }
    float PushBackForceIncrease() const { return playerStats.PushBackForceIncrease(); }
    int ProjectileAdd() const { return playerStats.ProjectileAdd(); }
    float CritRate() const { return playerStats.CritRate(); }
    float Luck() const { return playerStats.Luck(); }
    float ItemAbsorbRankIncrease() const { return playerStats.ItemAbsorbRankIncrease(); }
    float ExpBonus() const { return playerStats.ExpBonus(); }
    float DamageReviceReduction() const { return playerStats.DamageReviceReduction(); }
    // A passive taken in this run, with the hooks the stat block needs.
    void AddPassive(EPassiveSkill passive, float valuePerLevel);

    // ---- The profile ----
    void LoadData();
    void SaveData();
    const DataPlayer& PLayerData() const { return playerData; }
    // Runs `change` on the profile and saves it when the change asks for it.
    void ChangeProfile(const std::function<void(DataPlayer&)>& change);
    int currentCoin() const { return playerData.currentCoin; }
    int EndlessKeyCount() const { return playerData.endlesskey; }
    bool CanBuyItem(int cost) const { return playerData.CanBuyItem(cost); }
    // Saved, then "ON_COINS_CHANGE".
    void AddCoin(int val);
    void AddEndlessKey(int val);
    void ConsumeKey();
    void AddEnemyKill(int val);
    // 0 while a tutorial or endless run is under way, else the selected zone.
    int CurrentMap() const;
    bool CanPreviousLevel() const;
    bool CanNextLevel() const;
    // Saved, then "ON_CHANGE_ZONE".
    void PreviousLevel();
    void NextLevel();
    bool GetMusicSetting() const { return playerData.musicSetting; }
    bool GetSoundSetting() const { return playerData.soundSetting; }
    bool GetVibrateSetting() const { return playerData.vibrateSetting; }
    // Saved, then "ON_SOUND_SETTING_CHANGE".
    void ToggleSoundSetting();
    void ToggVibrateSetting();
    void ToggleMusicSetting();
    // The selected zone's record (saved by a later save, the run reward).
    void AddRecord(int sec);
    void AddEndlessRecord(int timer, int killCount);
    int GetRecordTimeEndless() const { return playerData.endlessRecordTime; }
    int GetRecordKillEndless() const { return playerData.endlessRecordKill; }
    int GetAdsCount(EVehicleType t);
    void AddVehicleAds(EVehicleType t);
    bool IsPlayTut() const { return playerData.IsPlayTut; }
    void SetTutDone();
    // The game day's rollover (every load and every tick of the timer system).
    void CheckNewDay();

    // ---- Daily login, lucky wheel and the shop's coin pack ----
    // The time the day rules read (the platform's UTC clock, never behind the latest time seen).
    Utils::DateTime Now() const;
    // Today's gift can still be taken (the home screen's mark on the daily-login button).
    bool IsDailyGiftWaiting() const;
    // A free spin of the wheel is due (the home screen's mark on the wheel button).
    bool IsFreeLuckyWheel() const;
    // Whole seconds to the next free spin; 0 while one is due.
    long long SecondsToFreeLuckyWheel() const;
    // Whole seconds to the next game day.
    long long CooldownNewDay() const;
    // Views of the shop's coin pack still open today (the home screen's mark on the shop button).
    int CoinPackAdsLeft() const;
    // Each grants coins and marks them given in one save, then "ON_COINS_CHANGE"; false when there was
    // nothing to grant (today's gift already taken, no free spin due, the day's views complete).
    bool TakeDailyLoginGift(int coins);
    bool CountCoinPackAd(int packCoins);
    // The same for a wheel prize, saved as the spin starts; the coins are announced (AnnounceCoins) when
    // the wheel stops on them.
    bool GrantWheelPrize(int coins, bool free, double spinSeconds);
    // "ON_COINS_CHANGE": the coin counters show the profile's coins.
    void AnnounceCoins();

    // ---- Vehicles (the garage calls these) ----
    void UnlockCar(EVehicleType t);
    void SelectCar(EVehicleType t);
    void UpgradeCar(EVehicleType t);

    // ---- Global upgrades ----
    int GetGlobalUpgradeCost(GolobalUpgrade t) const;
    int GetGlobalUpgradeValue(GolobalUpgrade t) const;
    // One more level, free of charge; saved, then "ON_ADD_GLOBAL_UPGRADE".
    void AddGlobalUpgrade(GolobalUpgrade t);
    // The home screen's purchase with coins. False without enough coins (logged; the screen then offers the
    // rewarded advertisement that grants AddGlobalUpgrade) or for a value outside the three kinds.
    bool BuyGlobalUpgrade(GolobalUpgrade t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    const Data::DataVehicle& Vehicles() const;
    const Data::DataGlobalUpgrade& Upgrades() const;
    void SaveIfChanged();
    void RebuildStats();
    void NotifyHp() { OnHpChange.Invoke(); }
    void AttachHpBar(bool attach);
    void ShowUpgradeEffect();

    PlayerStats playerStats;
    DataPlayer playerData;
    EVehicleType currentTank = EVehicleType::Machine_Gun_Vehicle;
    float currentHp = 0.0f;
    bool isImortal = false;
    float cachedPercentHp = 1.0f;
    int revivalCount = 0;
    int adsRevieCount = 1;
    bool isGetRevieSkill = false;
    Engine::GameObject* shieldObj = nullptr;
    bool dieing = false;
    // The routine of the last timed immortality and its length, kept to be started again.
    Engine::Routine immortalFor_;
    float immortalSeconds_ = 0.0f;
};

}  // namespace Unit
