#include "game/autopilot/Career.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"
#include "engine/core/Log.h"
#include "game/common/Constant.h"

namespace Game {

uint64_t Career::RunSeed(uint64_t careerSeed, int run) {
    // A large odd step spreads the runs of one career over the seeds (wrapping around as unsigned numbers).
    constexpr uint64_t Step = 0x9E3779B97F4A7C15ull;
    return careerSeed + static_cast<uint64_t>(run - 1) * Step;
}

Career::Career(const GameContent& gameContent, const Settings& careerSettings)
    : content(gameContent),
      settings(careerSettings),
      profile(Unit::DataPlayer::NewProfile(AutoplayRun::SceneClockStart())) {
    if (!settings.tutorial) profile.IsPlayTut = true;
}

bool Career::Done() const {
    return cleared || runsPlayed >= settings.maxRuns;
}

Career::Run Career::PlayNext() {
    Run line;
    line.run = ++runsPlayed;
    line.attackTalent = profile.GlobalAttackIncreaseLevel;
    line.hpTalent = profile.GlobalHpIncreaseLevel;
    line.rewardTalent = profile.GlobalRewardIncreaseLevel;
    line.vehicleLevel = profile.VehicleLevel(profile.currentVehicle);
    line.coinsAtStart = profile.currentCoin;

    std::optional<std::vector<CareerSpending::Purchase>> spentAtHome;
    AutoplayRun::Settings runSettings = settings.run;
    runSettings.seed = RunSeed(settings.seed, line.run);
    runSettings.zone = profile.maxMapUnlock;
    // A fresh profile's first launch is the tutorial.
    runSettings.playTut = !profile.IsPlayTut;
    auto store = Engine::PreferenceStore::InMemory();
    store->SetString(Utils::Constant::PLAYER_DATA, profile.ToJson());
    {
        AutoplayRun session(content, runSettings, std::move(store));
        line.report = session.PlayOne();
        // Home again: the coins go on the talents and the vehicle, through the screens.
        spentAtHome = session.SpendAtHome();
        // What the run left in the profile: its coins and kills, the next zone after a win.
        const std::optional<std::string> text =
            session.GetScene().profile->Store().GetString(Utils::Constant::PLAYER_DATA);
        std::string why;
        std::optional<Unit::DataPlayer> after = text ? Unit::DataPlayer::FromJson(*text, &why) : std::nullopt;
        if (after) {
            profile = *after;
        } else {
            Engine::Log::Error(
                "career: the profile after run {} is not readable ({}); the one before is kept", line.run,
                why);
        }
    }
    // A tutorial given up unfinished is not offered again: the career goes on to the zones.
    if (runSettings.playTut && !profile.IsPlayTut) {
        Engine::Log::Warn("career: the tutorial run ended unfinished ({}); the zones follow", line.report.endReason);
        profile.IsPlayTut = true;
    }
    if (line.report.win && line.report.zone >= settings.lastZone && line.report.mode != "tutorial") cleared = true;
    // A run given up before it came home spends by the same rule on the profile it left.
    line.bought = spentAtHome ? *spentAtHome : CareerSpending::Spend(profile, content.upgrades, content.vehicles);
    return line;
}

std::string Career::Run::ToText() const {
    std::ostringstream text;
    text << "run " << run << " (attack " << attackTalent << ", hp " << hpTalent << ", vehicle "
         << vehicleLevel << ", coins " << coinsAtStart << "): " << report.ToText();
    if (!bought.empty()) {
        text << "; bought";
        for (const CareerSpending::Purchase& p : bought) text << " " << CareerSpending::Name(p.item);
    }
    return text.str();
}

std::string Career::Run::ToJson() const {
    nlohmann::ordered_json j;
    j["run"] = run;
    // The run's own line, read back through the game's one JSON reader.
    const nlohmann::ordered_json own =
        Engine::ParseJson<nlohmann::ordered_json>(report.ToJson(), false, nullptr)
            .value_or(nlohmann::ordered_json::object());
    for (const auto& [key, value] : own.items()) j[key] = value;
    j["attack_talent"] = attackTalent;
    j["hp_talent"] = hpTalent;
    j["reward_talent"] = rewardTalent;
    j["vehicle_level"] = vehicleLevel;
    j["coins_at_start"] = coinsAtStart;
    nlohmann::ordered_json spent = nlohmann::ordered_json::array();
    for (const CareerSpending::Purchase& p : bought) spent.push_back(CareerSpending::Name(p.item));
    j["bought"] = spent;
    return j.dump();
}

}  // namespace Game
