#pragma once
// The install-attribution service: an identifier of this installation (made on first launch and kept in
// the user data folder as install_id, owner-only; a fresh one per run when there is no data folder) and
// events with a map of text values, written by the sink as JSON lines:
//   {"service":"attribution","seq":2,"utc":"...","realTime":30.1,"installId":"9f0c...",
//    "event":"event_video_reward_clicked","values":{"clicked_video":"clicked_video"}}
// Initialise writes a "launch" line. Events before Initialise are dropped.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace Engine {

class JsonLinesSink;
class World;

class AttributionService {
public:
    struct Settings {
        std::string appId;   // the application's identifier at the attribution service
        std::string devKey;  // the account key; from settings, never shipped in the code
    };

    // `dataDir` empty: the identifier lives for this run only.
    AttributionService(World& world, JsonLinesSink& sink, std::filesystem::path dataDir)
        : world_(world), sink_(sink), dataDir_(std::move(dataDir)) {}

    void Configure(Settings settings) { settings_ = std::move(settings); }
    const Settings& GetSettings() const { return settings_; }

    // Reads or makes the installation's identifier. A second call does nothing.
    void Initialise();
    bool IsInitialised() const { return initialised_; }
    // 32 lower-case hex digits; empty before Initialise.
    const std::string& AttributionId() const { return attributionId_; }

    bool SendEvent(std::string_view name, const std::map<std::string, std::string>& values = {});
    int SentCount() const { return sent_; }

private:
    std::string LoadOrMakeId();
    bool Write(std::string_view event, const std::map<std::string, std::string>& values, bool firstLaunch);

    World& world_;
    JsonLinesSink& sink_;
    std::filesystem::path dataDir_;
    Settings settings_;
    std::string attributionId_;
    bool initialised_ = false;
    bool firstLaunch_ = false;
    int sent_ = 0;
};

}  // namespace Engine
