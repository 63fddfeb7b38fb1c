#pragma once
// Display texts by term key, from content/localization/<language>.json: one flat JSON object of term key
// to text. Texts may hold numbered placeholders ("{0}", "{1}") filled by Get's arguments.
//
// The language comes from the system locale (LC_ALL, then LC_MESSAGES, then LANG, the first one set and
// not empty): Chinese when it starts with "zh", English otherwise, unless an override (a command-line
// option, a setting) names one. A language without a file falls back to English. A missing key, or one
// with an empty text, is logged once and shows as the key itself, so a gap in a table is visible on
// screen and never crashes.
//
//   Localization loc;
//   loc.Load(contentDir, Localization::ChooseLanguage(overrideFromCommandLine));
//   title.SetText(loc.Get("Machine_Gun_name"));
//   desc.SetText(loc.Get("Coin_Chest_desc", 250));
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentReader.h"
#include "engine/ui/TextFormat.h"

namespace Engine {

class Localization {
public:
    static constexpr const char* English = "en";
    static constexpr const char* Chinese = "zh";

    using EnvLookup = std::function<const char*(const char*)>;

    // "zh" or "en" from the locale variables; `env` reads a variable (the process environment by default).
    static std::string SystemLanguage(const EnvLookup& env = {});
    // The override when it is given, else the system language. An override is reduced to its language
    // code ("zh_CN.UTF-8" -> "zh"); one that is not a plain code of letters is ignored with a warning.
    static std::string ChooseLanguage(std::string_view override, const EnvLookup& env = {});

    // Reads <contentDir>/localization/<language>.json, or en.json when that file does not exist. The
    // table is replaced even when the file has faults: every good entry is kept, and each fault is
    // returned (naming file, key and what was expected) and logged.
    ContentErrors Load(const std::filesystem::path& contentDir, std::string_view language);
    // Reads a table from text, for tests and tools; `label` names it in errors.
    ContentErrors LoadText(std::string_view json, std::string label, std::string language);

    // The language of the loaded table ("en" after a fallback).
    const std::string& Language() const { return language_; }
    size_t Count() const { return terms_.size(); }
    bool Has(std::string_view key) const;
    // Every key of the table, in order.
    std::vector<std::string> Keys() const;

    // The text of `key`, or the key itself (logged once) when the table has no text for it.
    std::string Get(std::string_view key) const;
    template <class... A>
    std::string Get(std::string_view key, const A&... args) const {
        return FormatText(Get(key), args...);
    }

private:
    void Read(const ContentFile& file);

    std::map<std::string, std::string, std::less<>> terms_;
    std::string language_ = English;
    mutable std::set<std::string, std::less<>> reported_;
};

}  // namespace Engine
