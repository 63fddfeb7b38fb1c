/*
 * Picks a language, loads its table of texts and answers lookups from it. ChooseLanguage and
 * SystemLanguage reduce an override or a locale name to a short code, and Load turns such a code
 * into a file name. Load and LoadText both empty the old table before Read fills it, then log the
 * faults gathered on the way. Lookups treat an empty text as a missing one.
 */
#include "engine/platform/Localization.h"

#include <cstdlib>

#include "engine/core/Log.h"

namespace Engine {

namespace {

const char* ReadEnv(const Localization::EnvLookup& env, const char* name) {
    return env ? env(name) : std::getenv(name);
}

// The language part of a locale name: "zh_CN.UTF-8" -> "zh", "en-US" -> "en", lower case. Empty when the
// name holds anything but letters there (it ends up in a file name).
std::string LanguageCode(std::string_view locale) {
    std::string code;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') return {};
        code += c;
    }
    // The length limits turn away the locale "C", which shrinks to the single letter "c". An empty
    // name, or one that starts with a separator, gives no code either.
    return code.size() >= 2 && code.size() <= 8 ? code : std::string();
}

void LogErrors(const ContentErrors& errors) {
    for (const ContentError& e : errors.All()) Log::Error("{}", e.ToString());
}

}  // namespace

// The first variable that is set decides, even when it yields no code: with LC_ALL as "C" and LANG
// as "zh_CN.UTF-8" the result is English.
std::string Localization::SystemLanguage(const EnvLookup& env) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = ReadEnv(env, name);
        if (!value || !*value) continue;
        return LanguageCode(value) == Chinese ? Chinese : English;
    }
    return English;
}

std::string Localization::ChooseLanguage(std::string_view override, const EnvLookup& env) {
    if (!override.empty()) {
        std::string code = LanguageCode(override);
        if (!code.empty()) return code;
        Log::Warn("language \"{}\" is not a language code; using the system language", override);
    }
    return SystemLanguage(env);
}

ContentErrors Localization::Load(const std::filesystem::path& contentDir, std::string_view language) {
    std::string lang = LanguageCode(language);
    if (lang.empty()) {
        Log::Warn("language \"{}\" is not a language code; using English", language);
        lang = English;
    }
    const std::filesystem::path dir = contentDir / "localization";
    std::error_code ec;
    // English is exempt from the check because there is nothing further to fall back to; a missing
    // en.json goes on to ContentFile::Load.
    if (lang != English && !std::filesystem::exists(dir / (lang + ".json"), ec)) {
        Log::Warn("content/localization/{}.json: no such file; using English", lang);
        lang = English;
    }
    ContentErrors errors;
    std::string label = "content/localization/" + lang + ".json";
    ContentFile file = ContentFile::Load(dir / (lang + ".json"), label, errors);
    terms_.clear();
    // Keys reported against the old table are forgotten too, so a gap in the new one is logged
    // again.
    reported_.clear();
    language_ = lang;
    Read(file);
    LogErrors(errors);
    return errors;
}

// The language is stored as given, without being reduced to a code or checked against a file.
ContentErrors Localization::LoadText(std::string_view json, std::string label, std::string language) {
    ContentErrors errors;
    ContentFile file = ContentFile::Parse(json, std::move(label), errors);
    terms_.clear();
    reported_.clear();
    language_ = std::move(language);
    Read(file);
    LogErrors(errors);
    return errors;
}

// Only adds entries. The callers have cleared the table, so a file that did not parse or whose
// root is no object leaves it empty and lookups then show their keys.
void Localization::Read(const ContentFile& file) {
    if (!file.Ok()) return;
    JsonNode root = file.Root();
    if (!root.IsObject()) {
        root.Error("expected an object of term keys to texts");
        return;
    }
    root.ForEachMember([&](const std::string& key, const JsonNode& value) {
        if (!value.IsString()) {
            // Skips just this entry; the members after it are still read.
            value.Error("expected a string (the term's text)");
            return;
        }
        terms_[key] = value.AsString();
    });
}

std::vector<std::string> Localization::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(terms_.size());
    for (const auto& [key, text] : terms_) keys.push_back(key);
    return keys;
}

bool Localization::Has(std::string_view key) const {
    auto it = terms_.find(key);
    return it != terms_.end() && !it->second.empty();
}

std::string Localization::Get(std::string_view key) const {
    auto it = terms_.find(key);
    if (it != terms_.end() && !it->second.empty()) return it->second;
    // The insert reports true only the first time a key is added, which limits the warning to one
    // per key and loaded table.
    if (reported_.insert(std::string(key)).second)
        Log::Warn("localization ({}): no text for \"{}\"", language_, key);
    return std::string(key);
}

}  // namespace Engine
