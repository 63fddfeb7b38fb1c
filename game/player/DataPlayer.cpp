/*
 * Holds the rules of the player's saved profile: zones, coins, keys, vehicles, daily gifts,
 * advertisement counts and settings, and its conversion to and from JSON. ToJson and FromJson
 * mirror each other key by key, with Reader checking the type of each known value. FromImport adds
 * a second pass over the finished record, which refuses numbers that have the right type but
 * contradict each other. The changing methods work directly on the fields, and most of them end in
 * MarkChanged. Counters go through SaturatingAdd, so they stop at the limits of int. Methods that
 * take the time as a parameter compare instants in UTC.
 */
#include "game/player/DataPlayer.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

#include "game/common/Constant.h"

namespace Unit {
namespace {

using Json = nlohmann::ordered_json;
using Utils::DateTime;

// Sums in 64 bits and saturates, so a huge counter cannot wrap round to a negative one.
int SaturatingAdd(int a, long long b) {
    // The callers in this file pass an int or a negated int as b, so the 64-bit sum itself cannot
    // overflow.
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// A map that was never created becomes null and an empty one becomes {}, and Reader::VehicleMap
// restores the same difference. Keys are the enum names, so saved entries do not depend on the
// numeric values.
Json VehicleMapToJson(const std::optional<DataPlayer::VehicleMap>& map) {
    if (!map) return nullptr;
    Json out = Json::object();
    for (const auto& [type, value] : *map) out[std::string(Utils::EnumName(type))] = value;
    return out;
}

Json ZoneMapToJson(const std::optional<DataPlayer::ZoneRecordMap>& map) {
    if (!map) return nullptr;
    Json out = Json::object();
    // JSON keys must be text, so zone 3 is written as "3" and parsed back in Reader::ZoneMap.
    for (const auto& [zone, value] : *map) out[std::to_string(zone)] = value;
    return out;
}

// Reads the document's values into a record, remembering the first problem.
class Reader {
public:
    // Holds a single message, which is enough because FromJson stops at the first value that
    // fails.
    std::string error;

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(const std::string& path, std::string_view expected) {
        error = path + ": expected " + std::string(expected);
        return false;
    }

    bool Int(const Json& v, const std::string& path, int& out) {
        // The library stores non-negative integers as unsigned and also counts them as integers.
        // Testing for unsigned first keeps a huge value such as 2^64 - 1 from being converted to a
        // signed -1 and passing the range check below.
        if (v.is_number_unsigned()) {
            const auto u = v.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                return Fail(path, "a whole number in 32-bit range");
            }
            out = static_cast<int>(u);
            return true;
        }
        if (v.is_number_integer()) {
            const auto i = v.get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                return Fail(path, "a whole number in 32-bit range");
            }
            out = static_cast<int>(i);
            return true;
        }
        // Numbers with a fraction or exponent end here too: 3.0 is refused, not rounded.
        return Fail(path, "a whole number");
    }

    bool Bool(const Json& v, const std::string& path, bool& out) {
        // Only real booleans pass; 0, 1 and "true" are refused.
        if (!v.is_boolean()) return Fail(path, "true or false");
        out = v.get<bool>();
        return true;
    }

    bool Language(const Json& v, const std::string& path, std::string& out) {
        if (!v.is_string()) return Fail(path, "a language code: \"en\" or \"zh\"");
        const std::string& code = v.get_ref<const std::string&>();
        if (code != "en" && code != "zh") return Fail(path, "a language code: \"en\" or \"zh\"");
        out = code;
        return true;
    }

    bool Time(const Json& v, const std::string& path, DateTime& out) {
        if (!v.is_string()) return Fail(path, "an ISO 8601 date-time text");
        const std::optional<DateTime> t = DateTime::ParseIso(v.get_ref<const std::string&>());
        if (!t) return Fail(path, "an ISO 8601 date-time text");
        out = *t;
        return true;
    }

    // The vehicle in use is stored as a number, unlike the vehicle maps, whose keys are names. Int
    // runs first, so a wrong type and an unknown number give different messages.
    bool Vehicle(const Json& v, const std::string& path, EVehicleType& out) {
        int value = 0;
        if (!Int(v, path, value)) return false;
        if (!Utils::IsEnumValue<EVehicleType>(value)) return Fail(path, "a vehicle number from 0 to 6");
        out = static_cast<EVehicleType>(value);
        return true;
    }

    bool VehicleMap(const Json& v, const std::string& path, std::optional<DataPlayer::VehicleMap>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_object()) return Fail(path, "an object or null");
        // Filled on the side and moved into `out` only after the last entry, so a bad entry leaves
        // `out` as it was.
        DataPlayer::VehicleMap map;
        for (const auto& [key, value] : v.items()) {
            const std::string entryPath = path + "." + key;
            const std::optional<EVehicleType> type = Utils::ParseEnum<EVehicleType>(key);
            // An unknown vehicle name fails the whole map instead of being skipped, so no owned
            // vehicle is dropped unnoticed.
            if (!type) return Fail(entryPath, "a vehicle name as the key");
            int count = 0;
            if (!Int(value, entryPath, count)) return false;
            map.Set(*type, count);
        }
        out = std::move(map);
        return true;
    }

    bool ZoneMap(const Json& v, const std::string& path, std::optional<DataPlayer::ZoneRecordMap>& out) {
        if (v.is_null()) {
            out.reset();
            return true;
        }
        if (!v.is_object()) return Fail(path, "an object or null");
        DataPlayer::ZoneRecordMap map;
        for (const auto& [key, value] : v.items()) {
            const std::string entryPath = path + "." + key;
            int zone = 0;
            const char* first = key.data();
            const char* last = key.data() + key.size();
            // from_chars stops at the first character it cannot use, so the end has to be compared
            // too: "3x" parses 3 but leaves "x" and is refused. "-1" passes here as a number, and
            // only FirstImpossibleValue rejects it as a zone.
            const auto [end, ec] = std::from_chars(first, last, zone);
            if (key.empty() || ec != std::errc() || end != last)
                return Fail(entryPath, "a zone number as the key");
            int seconds = 0;
            if (!Int(value, entryPath, seconds)) return false;
            map.Set(zone, seconds);
        }
        out = std::move(map);
        return true;
    }

    bool Days(const Json& v, const std::string& path, std::array<bool, 7>& out) {
        // The length must match exactly, since the position in the array is the day of the
        // calendar.
        if (!v.is_array() || v.size() != out.size()) return Fail(path, "an array of seven booleans");
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Earlier days are already written when a later one fails; FromJson then returns no
            // record, so the partial array is never seen.
            if (!Bool(v[i], path + "[" + std::to_string(i) + "]", out[i])) return false;
        }
        return true;
    }
};

// The first text (value or key) holding a NUL byte, as a document path; empty when there is none.
std::string FirstTextWithNul(const Json& v, const std::string& path) {
    if (v.is_string()) {
        return v.get_ref<const std::string&>().find('\0') != std::string::npos ? path : std::string();
    }
    if (v.is_object()) {
        // Walks depth first and tests each key before its value. It covers keys that FromJson
        // would ignore as well, because it looks at the document and not at the record.
        for (const auto& [key, value] : v.items()) {
            std::string inner = path + ".";
            for (char c : key) inner += c == '\0' ? std::string("\\u0000") : std::string(1, c);
            if (key.find('\0') != std::string::npos) return inner;
            if (std::string found = FirstTextWithNul(value, inner); !found.empty()) return found;
        }
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (std::string found = FirstTextWithNul(v[i], path + "[" + std::to_string(i) + "]");
                !found.empty())
                return found;
        }
    }
    return {};
}

// The values a game could have written itself; the first one that is not, as "$.key: expected ...".
std::string FirstImpossibleValue(const DataPlayer& d, int zoneCount) {
    const auto got = [](long long v) { return ", got " + std::to_string(v); };
    // Checked first because currentMap and the zone records below are measured against
    // maxMapUnlock. With 10 zones and maxMapUnlock 4, currentMap 5 is refused although zone 5
    // exists.
    if (d.maxMapUnlock < 1 || d.maxMapUnlock > zoneCount)
        return "$.maxMapUnlock: expected a zone from 1 to " + std::to_string(zoneCount) + got(d.maxMapUnlock);
    if (d.currentMap < 1 || d.currentMap > d.maxMapUnlock)
        return "$.currentMap: expected a zone from 1 to maxMapUnlock (" + std::to_string(d.maxMapUnlock) +
               ")" + got(d.currentMap);
    const std::pair<const char*, int> counts[] = {
        {"GlobalAttackIncreaseLevel", d.GlobalAttackIncreaseLevel},
        {"GlobalHpIncreaseLevel", d.GlobalHpIncreaseLevel},
        {"GlobalRewardIncreaseLevel", d.GlobalRewardIncreaseLevel},
        {"currentCoin", d.currentCoin},
        {"totalEnemyKill", d.totalEnemyKill},
        {"totalCoinSpend", d.totalCoinSpend},
        {"endlesskey", d.endlesskey},
        {"endlessRecordTime", d.endlessRecordTime},
        {"endlessRecordKill", d.endlessRecordKill},
        {"coinPackAdsToday", d.coinPackAdsToday},
    };
    for (const auto& [key, value] : counts)
        if (value < 0) return "$." + std::string(key) + ": expected a whole number from 0" + got(value);
    // Has to precede the loop and the ownership check, which both dereference the map.
    if (!d.vehicleUpgrades) return "$.vehicleUpgrades: expected an object of the owned vehicles, got null";
    for (const auto& [type, level] : *d.vehicleUpgrades)
        if (level < 1)
            return "$.vehicleUpgrades." + std::string(Utils::EnumName(type)) + ": expected a level from 1" +
                   got(level);
    // This also rules out an empty vehicle map, as the vehicle in use must be one of its keys.
    if (!d.vehicleUpgrades->Contains(d.currentVehicle))
        return "$.currentVehicle: expected a vehicle the profile owns (a key of vehicleUpgrades), got " +
               std::to_string(static_cast<int>(d.currentVehicle)) + " (" +
               std::string(Utils::EnumName(d.currentVehicle)) + ")";
    // Null is accepted here, unlike for vehicleUpgrades: GetVehicleAds and UpdateAds create the
    // map when they need it.
    if (d.vehicleAds)
        for (const auto& [type, count] : *d.vehicleAds)
            if (count < 0)
                return "$.vehicleAds." + std::string(Utils::EnumName(type)) +
                       ": expected a whole number from 0" + got(count);
    if (!d.dataZoneRecord) return "$.dataZoneRecord: expected an object of zone records, got null";
    for (const auto& [zone, seconds] : *d.dataZoneRecord) {
        const std::string path = "$.dataZoneRecord." + std::to_string(zone);
        // A record can exist only for an opened zone, since UnlockLevel adds the entry when it
        // opens one.
        if (zone < 1 || zone > d.maxMapUnlock)
            return path + ": expected a zone from 1 to maxMapUnlock (" + std::to_string(d.maxMapUnlock) +
                   ") as the key";
        if (seconds < 0) return path + ": expected a whole number of seconds from 0" + got(seconds);
    }
    // 0 is a calendar not started yet, which the first day rollover sets to 1.
    if (d.dailyLoginToDay < 0 || d.dailyLoginToDay > static_cast<int>(d.dailyLoginReceived.size()))
        return "$.dailyLoginToDay: expected a day from 1 to 7" + got(d.dailyLoginToDay);
    return {};
}

}  // namespace

// Stricter than FromJson: the text must be free of NUL bytes, must read as a record and must then
// hold consistent values. `error` is optional and is written only on failure.
std::optional<DataPlayer> DataPlayer::FromImport(std::string_view json, int zoneCount, std::string* error) {
    const Json document = Json::parse(json, nullptr, /*allow_exceptions=*/false);
    // Text that does not parse is passed on, so that FromJson produces the message for it.
    if (!document.is_discarded()) {
        if (const std::string path = FirstTextWithNul(document, "$"); !path.empty()) {
            if (error) *error = path + ": expected a text without NUL bytes";
            return std::nullopt;
        }
    }
    std::optional<DataPlayer> read = FromJson(json, error);
    if (!read) return std::nullopt;
    if (const std::string why = FirstImpossibleValue(*read, zoneCount); !why.empty()) {
        if (error) *error = why;
        return std::nullopt;
    }
    return read;
}

// Builds the starting state with the same methods the game uses later, so the first zone gets its
// record entry, the first vehicle gets level 1 and the login calendar is started for the day of
// `now`.
DataPlayer DataPlayer::NewProfile(DateTime now) {
    DataPlayer data;
    data.vehicleUpgrades = VehicleMap{};
    data.UnlockLevel();
    data.UnlockVehicle(EVehicleType::Machine_Gun_Vehicle);
    data.currentVehicle = EVehicleType::Machine_Gun_Vehicle;
    data.CheckNewDay(now);
    data.MarkChanged();
    return data;
}

std::string DataPlayer::ToJson() const {
    // The keys must match the names tested in FromJson exactly. A key it does not know is skipped
    // without an error, so a rename on one side alone would lose the value silently.
    Json j = Json::object();
    j["maxMapUnlock"] = maxMapUnlock;
    j["currentMap"] = currentMap;
    j["GlobalAttackIncreaseLevel"] = GlobalAttackIncreaseLevel;
    j["GlobalHpIncreaseLevel"] = GlobalHpIncreaseLevel;
    j["GlobalRewardIncreaseLevel"] = GlobalRewardIncreaseLevel;
    j["currentCoin"] = currentCoin;
    j["totalEnemyKill"] = totalEnemyKill;
    j["totalCoinSpend"] = totalCoinSpend;
    j["vehicleUpgrades"] = VehicleMapToJson(vehicleUpgrades);
    // Written as a number because Reader::Vehicle expects one.
    j["currentVehicle"] = static_cast<std::int32_t>(currentVehicle);
    j["vibrateSetting"] = vibrateSetting;
    j["soundSetting"] = soundSetting;
    j["musicSetting"] = musicSetting;
    j["dataZoneRecord"] = ZoneMapToJson(dataZoneRecord);
    j["endlesskey"] = endlesskey;
    j["endlessRecordTime"] = endlessRecordTime;
    j["endlessRecordKill"] = endlessRecordKill;
    j["vehicleAds"] = VehicleMapToJson(vehicleAds);
    j["nextFreeLuckyWheel"] = nextFreeLuckyWheel.ToIsoString();
    j["IsPlayTut"] = IsPlayTut;
    j["nextDay"] = nextDay.ToIsoString();
    j["coinPackAdsToday"] = coinPackAdsToday;
    j["dailyLoginReceived"] = dailyLoginReceived;
    j["dailyLoginToDay"] = dailyLoginToDay;
    j["rated"] = rated;
    // Only once the player has chosen one: until then the screens follow the system's language.
    if (!language.empty()) j["language"] = language;
    return j.dump();
}

// A key absent from the document keeps the record's initial value, and an unknown key is ignored.
// The first bad value ends the reading and returns nullopt, so a half-read record never reaches
// the caller.
std::optional<DataPlayer> DataPlayer::FromJson(std::string_view json, std::string* error) {
    Engine::JsonParseError parseError;
    const std::optional<Json> parsed = Engine::ParseJson<Json>(json, /*comments=*/false, &parseError);
    const Json document = parsed ? *parsed : Json();
    Reader r;
    DataPlayer d;
    bool ok = true;
    if (!parsed) {
        std::string where = "$";
        // A path starting with an array index follows "$" directly, any other gets a dot: "$[2]"
        // but "$.currentCoin".
        if (!parseError.path.empty()) where += (parseError.path[0] == '[' ? "" : ".") + parseError.path;
        std::string_view expected = parseError.expected;
        if (expected.rfind("expected valid JSON", 0) == 0) expected = "a JSON document";
        // Fail puts "expected " in front itself, so the parser's own 9-character prefix is cut to
        // avoid saying it twice.
        if (expected.rfind("expected ", 0) == 0) expected.remove_prefix(9);
        ok = r.Fail(where, expected);
    } else if (!document.is_object()) {
        ok = r.Fail("$", "an object");
    } else {
        for (const auto& [key, v] : document.items()) {
            const std::string path = "$." + key;
            if (key == "maxMapUnlock")
                ok = r.Int(v, path, d.maxMapUnlock);
            else if (key == "currentMap")
                ok = r.Int(v, path, d.currentMap);
            else if (key == "GlobalAttackIncreaseLevel")
                ok = r.Int(v, path, d.GlobalAttackIncreaseLevel);
            else if (key == "GlobalHpIncreaseLevel")
                ok = r.Int(v, path, d.GlobalHpIncreaseLevel);
            else if (key == "GlobalRewardIncreaseLevel")
                ok = r.Int(v, path, d.GlobalRewardIncreaseLevel);
            else if (key == "currentCoin")
                ok = r.Int(v, path, d.currentCoin);
            else if (key == "totalEnemyKill")
                ok = r.Int(v, path, d.totalEnemyKill);
            else if (key == "totalCoinSpend")
                ok = r.Int(v, path, d.totalCoinSpend);
            else if (key == "vehicleUpgrades")
                ok = r.VehicleMap(v, path, d.vehicleUpgrades);
            else if (key == "currentVehicle")
                ok = r.Vehicle(v, path, d.currentVehicle);
            else if (key == "vibrateSetting")
                ok = r.Bool(v, path, d.vibrateSetting);
            else if (key == "soundSetting")
                ok = r.Bool(v, path, d.soundSetting);
            else if (key == "musicSetting")
                ok = r.Bool(v, path, d.musicSetting);
            else if (key == "dataZoneRecord")
                ok = r.ZoneMap(v, path, d.dataZoneRecord);
            else if (key == "endlesskey")
                ok = r.Int(v, path, d.endlesskey);
            else if (key == "endlessRecordTime")
                ok = r.Int(v, path, d.endlessRecordTime);
            else if (key == "endlessRecordKill")
                ok = r.Int(v, path, d.endlessRecordKill);
            else if (key == "vehicleAds")
                ok = r.VehicleMap(v, path, d.vehicleAds);
            else if (key == "nextFreeLuckyWheel")
                ok = r.Time(v, path, d.nextFreeLuckyWheel);
            else if (key == "IsPlayTut")
                ok = r.Bool(v, path, d.IsPlayTut);
            else if (key == "nextDay")
                ok = r.Time(v, path, d.nextDay);
            else if (key == "coinPackAdsToday")
                ok = r.Int(v, path, d.coinPackAdsToday);
            else if (key == "dailyLoginReceived")
                ok = r.Days(v, path, d.dailyLoginReceived);
            else if (key == "dailyLoginToDay")
                ok = r.Int(v, path, d.dailyLoginToDay);
            else if (key == "rated")
                ok = r.Bool(v, path, d.rated);
            else if (key == "language")
                ok = r.Language(v, path, d.language);
            // Leaving at once keeps `ok` from being overwritten by the next key that reads well.
            if (!ok) break;
        }
    }
    if (!ok) {
        if (error) *error = r.error;
        return std::nullopt;
    }
    return d;
}

// Opens the next zone, selects it and gives it a record of 0 seconds. From maxMapUnlock 3, both
// zone fields become 4 and the records gain an entry for zone 4.
void DataPlayer::UnlockLevel() {
    maxMapUnlock = SaturatingAdd(maxMapUnlock, 1);
    currentMap = maxMapUnlock;
    if (!dataZoneRecord) dataZoneRecord = ZoneRecordMap{};
    dataZoneRecord->Set(maxMapUnlock, 0);
    MarkChanged();
}

void DataPlayer::Winlevel() {
    // Only a win in the newest zone opens another; winning zone 2 again with 5 zones open changes
    // nothing.
    if (maxMapUnlock == currentMap) UnlockLevel();
}

// The id is stored unchecked, so callers keep it from 1 to maxMapUnlock, the range FromImport
// demands. The same holds for PreviousLevel and NextLevel, which step without looking at either
// end.
void DataPlayer::SelectMap(int id) {
    currentMap = id;
    MarkChanged();
}

int DataPlayer::ZoneShown(int selected, GameType type, GameState state) {
    const bool specialRun = type == GameType::Tutorial || type == GameType::Endless;
    // A tutorial or endless run belongs to no zone and gives 0; back in the main menu the selected
    // zone counts again.
    return specialRun && state != GameState::MainUi ? 0 : selected;
}

void DataPlayer::PreviousLevel() {
    currentMap -= 1;
    MarkChanged();
}

void DataPlayer::NextLevel() {
    currentMap += 1;
    MarkChanged();
}

// Takes the seconds first and the zone second. The value replaces the old record even when it is
// smaller, so the comparison belongs to the caller.
void DataPlayer::AddRecord(int sec, int zone) {
    if (!dataZoneRecord) dataZoneRecord = ZoneRecordMap{};
    dataZoneRecord->Set(zone, sec);
}

int DataPlayer::GetRecord(int level) const {
    // 0 stands both for a zone without an entry and for one opened but without a time yet.
    return dataZoneRecord ? dataZoneRecord->Get(level, 0) : 0;
}

void DataPlayer::SetEndlessRecord(int timer, int killCount) {
    // The two bests are kept apart and may come from different runs: 40 kills in 300 s followed by
    // 60 kills in 200 s leaves 60 and 300.
    endlessRecordKill = std::max(endlessRecordKill, killCount);
    endlessRecordTime = std::max(endlessRecordTime, timer);
}

// A price is passed as a negative val: with 100 coins, -30 leaves 70 and adds 30 to
// totalCoinSpend. The balance stops at 0 and nothing is refused, so callers check beforehand that
// the price can be paid.
void DataPlayer::AddCoin(int val) {
    currentCoin = std::max(0, SaturatingAdd(currentCoin, val));
    // Negated in 64 bits because the lowest int has no positive counterpart in int.
    if (val < 0) totalCoinSpend = SaturatingAdd(totalCoinSpend, -static_cast<long long>(val));
    MarkChanged();
}

void DataPlayer::AddEnemyKill(int val) {
    totalEnemyKill = SaturatingAdd(totalEnemyKill, val);
    MarkChanged();
}

void DataPlayer::AddKey(int val) {
    endlesskey = SaturatingAdd(endlesskey, val);
    MarkChanged();
}

// Does not look whether a key is left, so callers check endlesskey first.
void DataPlayer::UseKey() {
    endlesskey = SaturatingAdd(endlesskey, -1);
    MarkChanged();
}

bool DataPlayer::UnlockVehicle(EVehicleType t) {
    if (!vehicleUpgrades) vehicleUpgrades = VehicleMap{};
    // An owned vehicle keeps its level; setting 1 again would throw its upgrades away.
    if (vehicleUpgrades->Contains(t)) return false;
    vehicleUpgrades->Set(t, 1);
    MarkChanged();
    return true;
}

bool DataPlayer::UpgradeVehicle(EVehicleType t) {
    // Find gives a pointer into the map, so the level is raised in place. A vehicle that is not
    // owned has no entry and returns false. No coins are taken here; the price is the caller's
    // concern.
    int* level = vehicleUpgrades ? vehicleUpgrades->Find(t) : nullptr;
    if (!level) return false;
    *level = SaturatingAdd(*level, 1);
    MarkChanged();
    return true;
}

// Ownership is not checked. Callers pass an unlocked vehicle, because FromImport refuses a profile
// whose current vehicle is not a key of vehicleUpgrades.
void DataPlayer::SelectVehicle(EVehicleType t) {
    currentVehicle = t;
    MarkChanged();
}

// Not const: the first question about a vehicle stores a count of 0 and marks the profile changed.
// Later calls only read.
int DataPlayer::GetVehicleAds(EVehicleType t) {
    if (!vehicleAds) vehicleAds = VehicleMap{};
    if (const int* count = vehicleAds->Find(t)) return *count;
    vehicleAds->Set(t, 0);
    MarkChanged();
    return 0;
}

void DataPlayer::UpdateAds(EVehicleType t) {
    if (!vehicleAds) vehicleAds = VehicleMap{};
    // A vehicle without an entry counts from 0, so its first advertisement gives 1 even if
    // GetVehicleAds was never called.
    vehicleAds->Set(t, SaturatingAdd(vehicleAds->Get(t, 0), 1));
    MarkChanged();
}

void DataPlayer::AddAttackUpgrade() {
    GlobalAttackIncreaseLevel = SaturatingAdd(GlobalAttackIncreaseLevel, 1);
    MarkChanged();
}

void DataPlayer::AddHpUpgrade() {
    GlobalHpIncreaseLevel = SaturatingAdd(GlobalHpIncreaseLevel, 1);
    MarkChanged();
}

void DataPlayer::AddRewardUpgrade() {
    GlobalRewardIncreaseLevel = SaturatingAdd(GlobalRewardIncreaseLevel, 1);
    MarkChanged();
}

void DataPlayer::ToggleVibrateSetting() {
    vibrateSetting = !vibrateSetting;
    MarkChanged();
}

void DataPlayer::ToggleSoundSetting() {
    soundSetting = !soundSetting;
    MarkChanged();
}

// Callers pass "en" or "zh": the code is stored unchecked, and FromJson refuses any other.
// Choosing the current language again does not mark the profile changed.
void DataPlayer::SetLanguage(std::string code) {
    if (language == code) return;
    language = std::move(code);
    MarkChanged();
}

void DataPlayer::ToggleMusicSetting() {
    musicSetting = !musicSetting;
    MarkChanged();
}

void DataPlayer::SetTutDone() {
    IsPlayTut = true;
    MarkChanged();
}

void DataPlayer::SetRated() {
    rated = true;
    MarkChanged();
}

// Rolls the profile over to a new UTC day at most once per day, and returns whether anything
// changed. Opening the game on Monday at 10:00 sets nextDay to Tuesday 00:00, so further calls on
// Monday do nothing.
bool DataPlayer::CheckNewDay(DateTime now) {
    bool changed = false;
    // Instants are compared in UTC, so the device's time zone can neither repeat nor skip a day.
    const DateTime nowUtc = now.ToUniversalTime();
    if (nowUtc.Ticks() > nextDay.UtcTicks()) {
        // Counted from now and not from the old nextDay, so an absence of several days causes a
        // single rollover.
        nextDay = nowUtc.Date().AddDays(1);
        coinPackAdsToday = 0;
        // The day shown is the first gift not yet received, so a missed day does not lose its
        // gift: with days 1 and 2 received the index is 2 and the day is 3. Once all are received
        // the day stays as it was.
        const auto firstOpen = std::find(dailyLoginReceived.begin(), dailyLoginReceived.end(), false);
        if (firstOpen != dailyLoginReceived.end()) {
            dailyLoginToDay = static_cast<int>(firstOpen - dailyLoginReceived.begin()) + 1;
        }
        changed = true;
    }
    // Reached with 0 when no rollover was due or when no open gift was found.
    if (dailyLoginToDay == 0) {
        dailyLoginToDay = 1;
        changed = true;
    }
    if (changed) MarkChanged();
    return changed;
}

long long DataPlayer::CooldownNewDay(DateTime now) const {
    // Whole seconds, truncated: 1.9 s left gives 1. The result turns negative after nextDay has
    // passed and stays so until CheckNewDay runs.
    return (nextDay.UtcTicks() - now.UtcTicks()) / DateTime::TicksPerSecond;
}

void DataPlayer::SetReceivedDailyLoginGift() {
    // A stored day outside the calendar has no gift to mark.
    if (dailyLoginToDay < 1 || dailyLoginToDay > static_cast<int>(dailyLoginReceived.size())) return;
    dailyLoginReceived[static_cast<std::size_t>(dailyLoginToDay - 1)] = true;
    MarkChanged();
}

bool DataPlayer::IsReceivedDailyLogin(int day) const {
    // Days count from 1 and the array from 0; a day outside the calendar reads as not received.
    if (day < 1 || day > static_cast<int>(dailyLoginReceived.size())) return false;
    return dailyLoginReceived[static_cast<std::size_t>(day - 1)];
}

bool DataPlayer::AddCoinPackAd() {
    coinPackAdsToday = SaturatingAdd(coinPackAdsToday, 1);
    MarkChanged();
    // True only for the advertisement that reaches the daily count. Equality, not >=, keeps
    // further ones from reporting the pack as earned again.
    return coinPackAdsToday == Utils::Constant::COIN_PACK_ADS_DAILY;
}

bool DataPlayer::TakeDailyLoginGift(int coins) {
    // The range is checked before paying because SetReceivedDailyLoginGift marks nothing for a day
    // outside the calendar, and the coins could then be taken repeatedly.
    if (dailyLoginToDay < 1 || dailyLoginToDay > static_cast<int>(dailyLoginReceived.size()) ||
        IsReceivedToDayGift())
        return false;
    AddCoin(coins);
    SetReceivedDailyLoginGift();
    return true;
}

bool DataPlayer::GrantWheelPrize(int coins, bool free, DateTime now, double spinSeconds) {
    // Checked before the coins are added, so a refused free spin changes nothing. Paid spins skip
    // the check and leave the cooldown alone.
    if (free && !IsFreeLuckyWheel(now)) return false;
    AddCoin(coins);
    // The cooldown starts when the wheel stops, not when it is started: a spin of 5 seconds moves
    // the next free one 5 seconds later.
    if (free) SetNextFreeWheel(now.AddSeconds(spinSeconds));
    return true;
}

bool DataPlayer::CountCoinPackAd(int packCoins) {
    // Returns true when the advertisement was counted, which does not mean coins were paid. If the
    // daily count were 3, the third would pay packCoins and a fourth would return false until
    // CheckNewDay resets the counter.
    if (coinPackAdsToday >= Utils::Constant::COIN_PACK_ADS_DAILY) return false;
    if (AddCoinPackAd()) AddCoin(packCoins);
    return true;
}

bool DataPlayer::IsFreeLuckyWheel(DateTime now) const {
    // Strictly later: at the exact stored instant the spin is not free yet.
    return now.UtcTicks() > nextFreeLuckyWheel.UtcTicks();
}

// The parameter is the moment the cooldown starts; the hours are added here, so callers must not
// add them too.
void DataPlayer::SetNextFreeWheel(DateTime now) {
    nextFreeLuckyWheel = now.ToUniversalTime().AddHours(Utils::Constant::LUCKY_WHEEL_COOLDOWN);
    MarkChanged();
}

}  // namespace Unit
