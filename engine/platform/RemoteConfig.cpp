/*
 * Turns JSON text into two tables, values_ and services_, and answers typed look-ups from them.
 * Each source is read into a ContentFile and, if that succeeds, passed to Merge, the only code
 * that writes the tables. A later merge replaces earlier entries key by key, so the shipped
 * content has to be loaded before the overrides are applied. Types are checked again at each
 * look-up, because Merge accepts several per section; a mismatch goes through ReportMismatch and
 * gives the caller's default.
 */
#include "engine/platform/RemoteConfig.h"

#include <cmath>
#include <limits>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

RemoteConfig RemoteConfig::LoadContent(const std::filesystem::path& contentDir, ContentErrors& errors) {
    RemoteConfig config;
    ContentFile file = ContentFile::Load(contentDir / FileName, std::string("content/") + FileName, errors);
    if (file.Ok()) config.Merge(file.Root());
    return config;
}

RemoteConfig RemoteConfig::FromText(std::string_view json, std::string label, ContentErrors& errors) {
    RemoteConfig config;
    ContentFile file = ContentFile::Parse(json, std::move(label), errors);
    if (file.Ok()) config.Merge(file.Root());
    return config;
}

bool RemoteConfig::ApplyOverrideFile(const std::filesystem::path& dataDir) {
    // No data folder means nothing to override, which counts as success. Without this test the
    // path would be the bare file name, looked up in the working directory.
    if (dataDir.empty()) return true;
    const std::filesystem::path path = dataDir / FileName;
    std::error_code ec;
    // The error_code overload reports a failed check through ec rather than by throwing; the
    // result is then false, as for a file that isn't there.
    if (!std::filesystem::exists(path, ec)) return true;
    ContentErrors errors;
    ContentFile file = ContentFile::Load(path, path.string(), errors);
    if (file.Ok()) Merge(file.Root());
    for (const ContentError& e : errors.All()) Log::Warn("remote configuration: {}", e.ToString());
    if (errors.Empty()) Log::Info("remote configuration: values from '{}'", path.string());
    // False doesn't mean that nothing was applied: entries without a fault have already been
    // merged.
    return errors.Empty();
}

bool RemoteConfig::ApplyOverrideText(std::string_view json, std::string label) {
    ContentErrors errors;
    ContentFile file = ContentFile::Parse(json, std::move(label), errors);
    if (file.Ok()) Merge(file.Root());
    for (const ContentError& e : errors.All()) Log::Warn("remote configuration: {}", e.ToString());
    return errors.Empty();
}

void RemoteConfig::Merge(const JsonNode& root) {
    // A root of another type leaves both tables untouched.
    if (!root.IsObject()) {
        root.Error("expected an object with \"values\" and \"services\"");
        return;
    }
    // An unknown section is reported, but the known ones beside it are still merged.
    root.ForEachMember([&](const std::string& key, const JsonNode& node) {
        if (key != "values" && key != "services") node.Error("expected only \"values\" and \"services\"");
    });
    JsonNode values = root.Object("values", false);
    values.ForEachMember([&](const std::string& key, const JsonNode& node) {
        const nlohmann::json& v = *node.Raw();
        // Null, arrays and objects are refused, and an earlier value under the same key then stays
        // in force.
        if (v.is_boolean() || v.is_string() || v.is_number())
            values_[key] = v;
        else
            node.Error("expected a boolean, a string or a number");
    });
    JsonNode services = root.Object("services", false);
    services.ForEachMember([&](const std::string& key, const JsonNode& node) {
        const nlohmann::json& v = *node.Raw();
        // Tested before the general number case, so that ServiceNumber can later narrow the value
        // to float. For example 1e39 is refused, as the largest float is about 3.4e38.
        if (v.is_number() && std::abs(v.get<double>()) > std::numeric_limits<float>::max())
            node.Error("expected a number within the range of a float");
        else if (v.is_string() || v.is_number())
            services_[key] = v;
        else
            node.Error("expected a string or a number");
    });
}

void RemoteConfig::ReportMismatch(std::string_view key, const char* wanted) const {
    // insert() yields true only the first time a key is seen. The set is shared by both sections
    // and is mutable so that the const look-ups can add to it.
    if (reported_.insert(std::string(key)).second)
        Log::Warn("remote configuration: \"{}\" is not {}; using the default", key, wanted);
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // No conversion is tried: the number 1 or the text "true" is a mismatch here.
    if (!it->second.is_boolean()) {
        ReportMismatch(key, "a boolean");
        return defaultValue;
    }
    return it->second.get<bool>();
}

std::string RemoteConfig::GetString(std::string_view key, std::string defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (!it->second.is_string()) {
        ReportMismatch(key, "a string");
        return defaultValue;
    }
    return it->second.get<std::string>();
}

std::string RemoteConfig::ServiceString(std::string_view key, std::string defaultValue) const {
    auto it = services_.find(key);
    if (it == services_.end()) return defaultValue;
    if (!it->second.is_string()) {
        ReportMismatch(key, "a string");
        return defaultValue;
    }
    return it->second.get<std::string>();
}

float RemoteConfig::ServiceNumber(std::string_view key, float defaultValue) const {
    auto it = services_.find(key);
    if (it == services_.end()) return defaultValue;
    // Integers and fractions both pass, so 2 and 2.5 are equally valid settings.
    if (!it->second.is_number()) {
        ReportMismatch(key, "a number");
        return defaultValue;
    }
    return it->second.get<float>();
}

}  // namespace Engine
