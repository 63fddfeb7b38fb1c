#pragma once
// The remote configuration: a few flags and texts by key, plus the services' settings (account keys, unit
// and application identifiers, timings). The shipped values are content (content/remote_config.json);
// a file of the same shape in the user data folder (remote_config.json there) stands for what the
// configuration server sends and overrides them key by key.
//
//   {
//     "values":   { "MOVING_JOYSTICK": true, "linkmoregame": "https://..." },
//     "services": { "rewardedAdUnitId": "...", "adLoadSeconds": 2 }
//   }
//
// "values" holds booleans, strings and numbers; "services" strings and numbers. A look-up returns the
// caller's default when the key has no value or a value of another type (logged once per key).
// Faults in the shipped file are content errors (the game refuses to start); faults in the override file
// are logged and only the faulty entries are skipped, since a bad download must not stop the game.
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/ContentReader.h"

namespace Engine {

class RemoteConfig {
public:
    static constexpr const char* FileName = "remote_config.json";

    // Reads the shipped values from <contentDir>/remote_config.json; faults are appended to `errors`.
    static RemoteConfig LoadContent(const std::filesystem::path& contentDir, ContentErrors& errors);
    // The same from text; `label` names it in errors.
    static RemoteConfig FromText(std::string_view json, std::string label, ContentErrors& errors);

    // Overrides values with <dataDir>/remote_config.json when it exists; false when it exists but could
    // not be used in full (logged).
    bool ApplyOverrideFile(const std::filesystem::path& dataDir);
    bool ApplyOverrideText(std::string_view json, std::string label);

    bool Has(std::string_view key) const { return values_.count(std::string(key)) != 0; }
    bool GetBool(std::string_view key, bool defaultValue) const;
    std::string GetString(std::string_view key, std::string defaultValue) const;

    // Service settings.
    std::string ServiceString(std::string_view key, std::string defaultValue) const;
    float ServiceNumber(std::string_view key, float defaultValue) const;

private:
    // Copies the sections of `root` in; faults go to `errors`.
    void Merge(const JsonNode& root);
    void ReportMismatch(std::string_view key, const char* wanted) const;

    std::map<std::string, nlohmann::json, std::less<>> values_;
    std::map<std::string, nlohmann::json, std::less<>> services_;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace Engine
