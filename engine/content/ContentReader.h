#pragma once
// Validated reading of the content files. Every error names the file, the JSON path and what was expected,
// so a modder sees "content/zones.json: zones[2].zoneTimePlay: expected a number >= 0" and the game refuses
// to start rather than run on bad data.
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

struct ContentError {
    std::string file;
    std::string path;
    std::string expected;
    std::string ToString() const;
};

class ContentErrors {
public:
    void Add(std::string file, std::string path, std::string expected);
    void Append(const ContentErrors& other);
    bool Empty() const { return errors_.empty(); }
    size_t Count() const { return errors_.size(); }
    const std::vector<ContentError>& All() const { return errors_; }
    // One error per line.
    std::string Report() const;

private:
    std::vector<ContentError> errors_;
};

// A JSON value together with where it came from. Reads never throw: a missing or mistyped value records an
// error and yields the caller's default, so one pass over a file reports every fault in it.
class JsonNode {
public:
    JsonNode() = default;
    JsonNode(const nlohmann::json* value, std::string file, std::string path, ContentErrors* errors);

    bool Exists() const { return value_ != nullptr && !value_->is_null(); }
    bool IsObject() const { return value_ != nullptr && value_->is_object(); }
    bool IsArray() const { return value_ != nullptr && value_->is_array(); }
    bool IsNumber() const { return value_ != nullptr && value_->is_number(); }
    bool IsString() const { return value_ != nullptr && value_->is_string(); }
    bool Has(std::string_view key) const;
    const nlohmann::json* Raw() const { return value_; }
    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    ContentErrors* Errors() const { return errors_; }

    // Records an error at this node.
    void Error(std::string expected) const;
    // Records an error at a child of this node.
    void ErrorAt(std::string_view key, std::string expected) const;

    JsonNode operator[](std::string_view key) const;
    JsonNode operator[](size_t index) const;
    size_t Size() const;

    // Children. Missing required children record "expected <what>".
    JsonNode Object(std::string_view key, bool required = true) const;
    JsonNode Array(std::string_view key, bool required = true) const;
    void ForEach(const std::function<void(const JsonNode&)>& fn) const;  // array elements
    void ForEachMember(const std::function<void(const std::string&, const JsonNode&)>& fn) const;

    // Values of this node.
    float AsFloat(float fallback = 0.0f, float min = -std::numeric_limits<float>::max(),
                  float max = std::numeric_limits<float>::max()) const;
    int AsInt(int fallback = 0, int min = std::numeric_limits<int>::min(),
              int max = std::numeric_limits<int>::max()) const;
    bool AsBool(bool fallback = false) const;
    std::string AsString(std::string fallback = {}) const;

    // Values of a child. Required values record an error when missing; optional ones return the fallback.
    float Float(std::string_view key, float fallback, bool required = false,
                float min = -std::numeric_limits<float>::max(),
                float max = std::numeric_limits<float>::max()) const;
    int Int(std::string_view key, int fallback, bool required = false,
            int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
    bool Bool(std::string_view key, bool fallback, bool required = false) const;
    std::string String(std::string_view key, std::string fallback = {}, bool required = false) const;
    std::vector<float> FloatList(std::string_view key, bool required = false) const;
    std::vector<std::string> StringList(std::string_view key, bool required = false) const;

    // An enumerator named by text, parsed exactly by `parse`; `what` describes the expected names.
    template <class E, class Parse>
    E Enum(std::string_view key, E fallback, Parse parse, std::string_view what, bool required = true) const {
        JsonNode child = (*this)[key];
        if (!child.Exists()) {
            if (required) child.Error("expected " + std::string(what));
            return fallback;
        }
        if (!child.IsString()) {
            child.Error("expected " + std::string(what) + " as a string");
            return fallback;
        }
        std::optional<E> e = parse(child.value_->template get<std::string>());
        if (!e) {
            child.Error("expected " + std::string(what) + ", found \"" +
                        child.value_->template get<std::string>() + "\"");
            return fallback;
        }
        return *e;
    }

private:
    const nlohmann::json* value_ = nullptr;
    std::string file_;
    std::string path_;
    ContentErrors* errors_ = nullptr;
};

// A parsed content file. Keeps the document alive for the nodes that point into it.
class ContentFile {
public:
    // Reads and parses `path`; `label` is the name used in errors (such as "content/zones.json").
    // A missing file or a syntax error is recorded in `errors` and Root() then does not exist.
    static ContentFile Load(const std::filesystem::path& path, std::string label, ContentErrors& errors);
    static ContentFile Parse(std::string_view text, std::string label, ContentErrors& errors);

    bool Ok() const { return doc_ != nullptr; }
    JsonNode Root() const;

    ContentFile() = default;
    ContentFile(ContentFile&&) noexcept = default;
    ContentFile& operator=(ContentFile&&) noexcept = default;

private:
    std::unique_ptr<nlohmann::json> doc_;
    std::string label_;
    ContentErrors* errors_ = nullptr;
};

// Every JSON document the game reads (content, the remote configuration, the stored profile) is parsed
// here and nowhere else. A document is refused, never thrown at the caller, when it is not JSON, holds a
// number beyond the double range (1e400), or nests arrays and objects deeper than MaxJsonDepth: the depth
// is measured on the text, before any value is built, so a hostile file cannot exhaust the stack.
inline constexpr int MaxJsonDepth = 64;

struct JsonParseError {
    std::string path;      // where the fault is ("zones[2].zoneTimePlay"; empty for the whole document)
    std::string expected;  // "expected ..."
};

// Parses `text` into `Json` (nlohmann::json or nlohmann::ordered_json); comments are allowed when
// `comments` is true. Nothing on a fault, described in `error`.
template <class Json>
std::optional<Json> ParseJson(std::string_view text, bool comments, JsonParseError* error);

// The content folder shipped with the build (overridden by --content on the command line).
std::filesystem::path DefaultContentDir();

}  // namespace Engine
