#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/common/DateTime.h"
#include "game/common/OrderedMap.h"
#include "game/common/Enums.h"

namespace Unit {

// The player's profile: everything remembered between launches, stored as one JSON document.
//
// The operations here are the record's own rules and never touch the store or the event bus. Every operation
// that changes what must be kept sets NeedsSave(); the player unit saves the whole document after calling it
// (and clears the flag), and emits the events that go with the change ("ON_COINS_CHANGE", ...). AddRecord
// and SetEndlessRecord leave the flag alone: a later save (the run reward) writes them.
// Times of day are always handed in by the caller ("now"); the record never reads a clock.
class DataPlayer {
public:
    using VehicleMap = Utils::OrderedMap<EVehicleType, int>;
    using ZoneRecordMap = Utils::OrderedMap<int, int>;

    // ---- The record, in document order. The initializers are the values of a record before first launch.
    // ----
    int maxMapUnlock = 0;
    int currentMap = 0;
    int GlobalAttackIncreaseLevel = 0;
    int GlobalHpIncreaseLevel = 0;
    int GlobalRewardIncreaseLevel = 0;
    int currentCoin = 0;
    int totalEnemyKill = 0;
    int totalCoinSpend = 0;
    // Unlocked vehicles and their upgrade levels (from 1); absent in a record before first launch.
    std::optional<VehicleMap> vehicleUpgrades;
    EVehicleType currentVehicle = EVehicleType::Machine_Gun_Vehicle;
    bool vibrateSetting = true;
    bool soundSetting = true;
    bool musicSetting = true;
    // Zone number -> recorded run time in seconds.
    std::optional<ZoneRecordMap> dataZoneRecord = ZoneRecordMap{};
    int endlesskey = 0;
    int endlessRecordTime = 0;
    int endlessRecordKill = 0;
    // Rewarded advertisements watched towards unlocking each vehicle.
    std::optional<VehicleMap> vehicleAds;
    Utils::DateTime nextFreeLuckyWheel;
    bool IsPlayTut = false;
    // When the current game day ends (a UTC midnight).
    Utils::DateTime nextDay;
    int coinPackAdsToday = 0;
    std::array<bool, 7> dailyLoginReceived{};
    int dailyLoginToDay = 0;
    bool rated = false;
    // The language the player chose in the settings ("en", "zh"); empty: the system's. Written only when
    // chosen.
    std::string language;

    // ---- Documents ----
    // The profile of a first launch: zone 1 unlocked and selected with record 0, the machine-gun vehicle
    // unlocked at level 1 and selected, and the day clock started from `now`.
    static DataPlayer NewProfile(Utils::DateTime now);
    // The document: one JSON object, keys in the order above, no indentation.
    std::string ToJson() const;
    // Reads a document over a fresh record: missing keys keep their initial values, unknown keys are ignored.
    // Text that is not JSON, or a known key holding the wrong type or an unknown name, gives nothing and an
    // explanation ("$.vehicleUpgrades.Tank: expected a vehicle name") in `error`. The caller then runs
    // CheckNewDay(now), as every load does.
    static std::optional<DataPlayer> FromJson(std::string_view json, std::string* error = nullptr);
    // Reads a document handed in from outside the game (an import): FromJson, and then the record must be
    // one the game itself could have written, with `zoneCount` zones in its content. Refused, with the key
    // and the value expected in `error`: a text holding a NUL byte anywhere; a negative count, level or
    // time; a zone unlocked, selected or recorded beyond the content or beyond the zones unlocked; the
    // current vehicle not among the owned ones; a login day beyond 7; null where the game always writes an
    // object (the owned vehicles, the zone records). Missing keys keep their initial values, as in FromJson.
    static std::optional<DataPlayer> FromImport(std::string_view json, int zoneCount,
                                                std::string* error = nullptr);

    // ---- Saving ----
    bool NeedsSave() const { return needsSave; }
    void ClearNeedsSave() { needsSave = false; }

    // ---- Zones ----
    // maxMapUnlock + 1, selected, with a record entry of 0.
    void UnlockLevel();
    // Unlocks the next zone when the selected zone is the highest unlocked one.
    void Winlevel();
    void SelectMap(int id);
    // The zone shown to the screens: 0 while a tutorial or endless run is under way, else currentMap.
    int CurrentMap(GameType type, GameState state) const { return ZoneShown(currentMap, type, state); }
    // The same rule for a zone `selected` elsewhere (a zone played for one session only).
    static int ZoneShown(int selected, GameType type, GameState state);
    bool CanPreviousLevel(GameType type, GameState state) const { return CurrentMap(type, state) > 1; }
    bool CanNextLevel(GameType type, GameState state) const { return CurrentMap(type, state) < maxMapUnlock; }
    void PreviousLevel();
    void NextLevel();
    // Sets the record of `zone` (created or overwritten). Does not ask for a save.
    void AddRecord(int sec, int zone);
    // The record of `level`; 0 when the zone has none.
    int GetRecord(int level) const;
    // Raises the endless records to the new values where larger. Does not ask for a save.
    void SetEndlessRecord(int timer, int killCount);

    // ---- Coins, kills, keys ----
    bool CanBuyItem(int cost) const { return currentCoin >= cost; }
    // Coins never go below 0; a spend counts in full towards totalCoinSpend even when the balance was short.
    void AddCoin(int val);
    void AddEnemyKill(int val);
    void AddKey(int val);
    void UseKey();

    // ---- Vehicles ----
    // Adds the vehicle at level 1; false (and no change) when it is already unlocked.
    bool UnlockVehicle(EVehicleType t);
    // Raises the level by 1; false (and no change) when the vehicle is not unlocked.
    bool UpgradeVehicle(EVehicleType t);
    bool IsVehicleUnlocked(EVehicleType t) const { return vehicleUpgrades && vehicleUpgrades->Contains(t); }
    // The upgrade level, or 0 when the vehicle is not unlocked.
    int VehicleLevel(EVehicleType t) const { return vehicleUpgrades ? vehicleUpgrades->Get(t, 0) : 0; }
    void SelectVehicle(EVehicleType t);
    // Watched advertisements for `t`; reading a vehicle with no entry creates it at 0 (and asks for a save).
    int GetVehicleAds(EVehicleType t);
    void UpdateAds(EVehicleType t);

    // ---- Global upgrades (the stat block re-applies them; see PlayerStats::OnAddGlobalUpgrade) ----
    void AddAttackUpgrade();
    void AddHpUpgrade();
    void AddRewardUpgrade();

    // ---- Settings and flags ----
    void ToggleVibrateSetting();
    void ToggleSoundSetting();
    // The settings' language choice ("en", "zh"); saved.
    void SetLanguage(std::string code);
    void ToggleMusicSetting();
    void SetTutDone();
    void SetRated();

    // ---- Game days, daily login, shop, lucky wheel ----
    // Starts a new game day once `now` is past nextDay: the next day ends at the following UTC midnight, the
    // shop's count restarts and the login calendar moves to the first gift not yet taken. The day is the
    // UTC calendar day whatever the device's time zone. True when the record changed.
    bool CheckNewDay(Utils::DateTime now);
    // Whole seconds from `now` to the end of the game day.
    long long CooldownNewDay(Utils::DateTime now) const;
    void SetReceivedDailyLoginGift();
    // False for a day outside 1 ... 7.
    bool IsReceivedDailyLogin(int day) const;
    bool DailyLoginIsToDay(int day) const { return day == dailyLoginToDay; }
    bool IsReceivedToDayGift() const { return IsReceivedDailyLogin(dailyLoginToDay); }
    // Counts one shop advertisement; true when it completes the day's COIN_PACK_ADS_DAILY (the pack is due).
    bool AddCoinPackAd();
    bool IsFreeLuckyWheel(Utils::DateTime now) const;
    void SetNextFreeWheel(Utils::DateTime now);

    // ---- Rewards granted in one change, so that one save holds both the coins and the mark that they were
    // given: a game killed before that save has given nothing and may give it again, one killed after it
    // has given it and never gives it twice ----
    // Today's gift of `coins`: the coins and today's day taken. False (no change) when today's gift is
    // already taken or today is outside the calendar.
    bool TakeDailyLoginGift(int coins);
    // A wheel prize of `coins`, granted at `now` as the wheel starts turning; a free spin also starts the
    // hour to the next free one from when the wheel stops, `spinSeconds` later. False (no change) for a
    // free spin while none is due.
    bool GrantWheelPrize(int coins, bool free, Utils::DateTime now, double spinSeconds = 0.0);
    // One of the day's shop advertisements; the one that completes the day's views adds the pack's
    // `packCoins`. False (no change) once the day's views are complete.
    bool CountCoinPackAd(int packCoins);

private:
    void MarkChanged() { needsSave = true; }

    bool needsSave = false;
};

}  // namespace Unit
