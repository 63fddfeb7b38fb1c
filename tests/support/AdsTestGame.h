#pragma once
// The real scene built headless over platform services installed first (so a test can start offline or
// with a data folder), with the gateway's notices written down and helpers for real time.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/core/World.h"
#include "engine/platform/PlatformServices.h"
#include "game/ads/AdsManager.h"
#include "game/ads/SDKVellManager.h"
#include "game/scene/Scene.h"
#include "tests/support/TestGame.h"

namespace AdsTest {

constexpr float Frame = 1.0f / 60.0f;

struct AdsTestGame {
    Engine::World world;
    Engine::PlatformServices& services;
    Game::Scene scene;
    std::vector<int> notices;

    explicit AdsTestGame(const Engine::PlatformServices::Options& options = {})
        : services(Engine::PlatformServices::Install(world, options)) {
        scene = Game::BuildScene(world, TestSupport::ShippedContent());
        Ads().showTextAds = [this](int id) { notices.push_back(id); };
        world.Step(Frame);  // the scene starts
    }

    Orrin::SDK::AdsManager& Ads() { return *Orrin::SDK::SDKVellManager::Instance->AdsManager(); }
    Engine::AdService& Service() { return services.Ads(); }

    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / Frame + 0.5f); i < n; ++i) world.Step(Frame);
    }
    // Runs until the gateway has an advertisement ready; false after a minute.
    bool UntilReady() {
        for (int i = 0; i < 60 * 60; ++i) {
            if (Ads().IsLoadRewardedAd()) return true;
            world.Step(Frame);
        }
        return false;
    }
    // The analytics lines (kept in memory without a data folder) with this event name.
    std::vector<nlohmann::json> Events(const std::string& name) {
        std::vector<nlohmann::json> out;
        for (const std::string& text : services.Sink().Lines()) {
            nlohmann::json line = nlohmann::json::parse(text);
            if (line["event"] == name) out.push_back(line);
        }
        return out;
    }
};

}  // namespace AdsTest
