#pragma once
// A simulated career: one profile, from a first launch on, played run after run by the autopilot. Each run
// is played in a fresh world on the highest zone unlocked, with the profile the last run left; between runs
// the coins are spent by the thrifty rule of CareerSpending. The career ends when the last zone is won or
// after the most runs it is given.
//
//   Career career(content, settings);
//   while (!career.Done()) lines.push_back(career.PlayNext().ToJson());
#include <cstdint>
#include <string>
#include <vector>

#include "game/autopilot/AutoplayRun.h"
#include "game/autopilot/CareerSpending.h"
#include "game/autopilot/RunReport.h"
#include "game/player/DataPlayer.h"
#include "game/scene/GameContent.h"

namespace Game {

class Career {
public:
    struct Settings {
        uint64_t seed = 1;
        int maxRuns = 60;
        // The career is over once this zone is won.
        int lastZone = 5;
        // The fresh profile's first run is the tutorial, as at a first launch of the game.
        bool tutorial = true;
        // For each run (its zone and seed are the career's).
        AutoplayRun::Settings run;
    };

    // One run of the career and the profile it started with.
    struct Run {
        int run = 1;
        RunReport report;
        int attackTalent = 0;
        int hpTalent = 0;
        int rewardTalent = 0;
        int vehicleLevel = 1;
        int coinsAtStart = 0;
        // Bought with the coins the run left, after it.
        std::vector<CareerSpending::Purchase> bought;

        std::string ToText() const;
        // The run's own keys after "run", then the profile's levels at the start and what was bought.
        std::string ToJson() const;
    };

    Career(const GameContent& content, const Settings& settings);

    bool Done() const;
    // Plays the next run and spends its coins.
    Run PlayNext();

    const Unit::DataPlayer& Profile() const { return profile; }
    int RunsPlayed() const { return runsPlayed; }
    bool Cleared() const { return cleared; }

    // The world seed of the career's run `run` (from 1): the first run uses the career's seed itself, so it
    // is the same run as a single run of zone 1 with that seed on a fresh profile.
    static uint64_t RunSeed(uint64_t careerSeed, int run);

private:
    const GameContent& content;
    Settings settings;
    Unit::DataPlayer profile;
    int runsPlayed = 0;
    bool cleared = false;
};

}  // namespace Game
