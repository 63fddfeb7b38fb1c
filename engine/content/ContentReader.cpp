#include "engine/content/ContentReader.h"

#include <fstream>
#include <sstream>

namespace Engine {

std::string ContentError::ToString() const {
    std::string s = file;
    if (!path.empty()) s += ": " + path;
    s += ": " + expected;
    return s;
}

void ContentErrors::Add(std::string file, std::string path, std::string expected) {
    errors_.push_back({std::move(file), std::move(path), std::move(expected)});
}

void ContentErrors::Append(const ContentErrors& other) {
    errors_.insert(errors_.end(), other.errors_.begin(), other.errors_.end());
}

std::string ContentErrors::Report() const {
    std::string out;
    for (const ContentError& e : errors_) out += e.ToString() + "\n";
    return out;
}

JsonNode::JsonNode(const nlohmann::json* value, std::string file, std::string path, ContentErrors* errors)
    : value_(value), file_(std::move(file)), path_(std::move(path)), errors_(errors) {}

bool JsonNode::Has(std::string_view key) const {
    return IsObject() && value_->find(key) != value_->end() && !value_->find(key)->is_null();
}

void JsonNode::Error(std::string expected) const {
    if (errors_) errors_->Add(file_, path_.empty() ? "(root)" : path_, std::move(expected));
}

void JsonNode::ErrorAt(std::string_view key, std::string expected) const {
    (*this)[key].Error(std::move(expected));
}

JsonNode JsonNode::operator[](std::string_view key) const {
    std::string childPath = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    const nlohmann::json* child = nullptr;
    if (IsObject()) {
        auto it = value_->find(key);
        if (it != value_->end()) child = &*it;
    }
    return JsonNode(child, file_, std::move(childPath), errors_);
}

JsonNode JsonNode::operator[](size_t index) const {
    std::string childPath = path_ + "[" + std::to_string(index) + "]";
    const nlohmann::json* child = nullptr;
    if (IsArray() && index < value_->size()) child = &(*value_)[index];
    return JsonNode(child, file_, std::move(childPath), errors_);
}

size_t JsonNode::Size() const {
    return (IsArray() || IsObject()) ? value_->size() : 0;
}

JsonNode JsonNode::Object(std::string_view key, bool required) const {
    JsonNode child = (*this)[key];
    if (child.Exists() && !child.IsObject()) {
        child.Error("expected an object");
        return JsonNode(nullptr, child.file_, child.path_, errors_);
    }
    if (!child.Exists() && required) child.Error("expected an object");
    return child;
}

JsonNode JsonNode::Array(std::string_view key, bool required) const {
    JsonNode child = (*this)[key];
    if (child.Exists() && !child.IsArray()) {
        child.Error("expected an array");
        return JsonNode(nullptr, child.file_, child.path_, errors_);
    }
    if (!child.Exists() && required) child.Error("expected an array");
    return child;
}

void JsonNode::ForEach(const std::function<void(const JsonNode&)>& fn) const {
    if (!IsArray()) return;
    for (size_t i = 0; i < value_->size(); ++i) fn((*this)[i]);
}

void JsonNode::ForEachMember(const std::function<void(const std::string&, const JsonNode&)>& fn) const {
    if (!IsObject()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) fn(it.key(), (*this)[it.key()]);
}

namespace {
std::string RangeText(double min, double max, double lowest, double highest) {
    std::ostringstream s;
    if (min > lowest && max < highest)
        s << " from " << min << " to " << max;
    else if (min > lowest)
        s << " >= " << min;
    else if (max < highest)
        s << " <= " << max;
    return s.str();
}
}  // namespace

float JsonNode::AsFloat(float fallback, float min, float max) const {
    const float lo = -std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::max();
    if (!IsNumber()) {
        Error("expected a number" + RangeText(min, max, lo, hi));
        return fallback;
    }
    double v = value_->get<double>();
    if (v < min || v > max) {
        std::ostringstream found;
        found << v;
        Error("expected a number" + RangeText(min, max, lo, hi) + ", found " + found.str());
        return fallback;
    }
    return static_cast<float>(v);
}

int JsonNode::AsInt(int fallback, int min, int max) const {
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    if (!IsNumber() ||
        (value_->is_number_float() &&
         value_->get<double>() != static_cast<double>(static_cast<long long>(value_->get<double>())))) {
        Error("expected a whole number" + RangeText(min, max, lo, hi));
        return fallback;
    }
    double v = value_->get<double>();
    if (v < min || v > max) {
        Error("expected a whole number" + RangeText(min, max, lo, hi) + ", found " +
              std::to_string(static_cast<long long>(v)));
        return fallback;
    }
    return static_cast<int>(v);
}

bool JsonNode::AsBool(bool fallback) const {
    if (value_ == nullptr || !value_->is_boolean()) {
        Error("expected true or false");
        return fallback;
    }
    return value_->get<bool>();
}

std::string JsonNode::AsString(std::string fallback) const {
    if (!IsString()) {
        Error("expected a string");
        return fallback;
    }
    return value_->get<std::string>();
}

float JsonNode::Float(std::string_view key, float fallback, bool required, float min, float max) const {
    JsonNode child = (*this)[key];
    if (!child.Exists()) {
        if (required)
            child.Error("expected a number" + RangeText(min, max, -std::numeric_limits<float>::max(),
                                                        std::numeric_limits<float>::max()));
        return fallback;
    }
    return child.AsFloat(fallback, min, max);
}

int JsonNode::Int(std::string_view key, int fallback, bool required, int min, int max) const {
    JsonNode child = (*this)[key];
    if (!child.Exists()) {
        if (required)
            child.Error("expected a whole number" + RangeText(min, max, std::numeric_limits<int>::min(),
                                                              std::numeric_limits<int>::max()));
        return fallback;
    }
    return child.AsInt(fallback, min, max);
}

bool JsonNode::Bool(std::string_view key, bool fallback, bool required) const {
    JsonNode child = (*this)[key];
    if (!child.Exists()) {
        if (required) child.Error("expected true or false");
        return fallback;
    }
    return child.AsBool(fallback);
}

std::string JsonNode::String(std::string_view key, std::string fallback, bool required) const {
    JsonNode child = (*this)[key];
    if (!child.Exists()) {
        if (required) child.Error("expected a string");
        return fallback;
    }
    return child.AsString(std::move(fallback));
}

std::vector<float> JsonNode::FloatList(std::string_view key, bool required) const {
    std::vector<float> out;
    JsonNode list = Array(key, required);
    list.ForEach([&](const JsonNode& n) { out.push_back(n.AsFloat()); });
    return out;
}

std::vector<std::string> JsonNode::StringList(std::string_view key, bool required) const {
    std::vector<std::string> out;
    JsonNode list = Array(key, required);
    list.ForEach([&](const JsonNode& n) { out.push_back(n.AsString()); });
    return out;
}

ContentFile ContentFile::Load(const std::filesystem::path& path, std::string label, ContentErrors& errors) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.Add(label, "", "expected a readable file at " + path.string());
        ContentFile f;
        f.label_ = std::move(label);
        f.errors_ = &errors;
        return f;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), std::move(label), errors);
}

ContentFile ContentFile::Parse(std::string_view text, std::string label, ContentErrors& errors) {
    ContentFile f;
    f.label_ = std::move(label);
    f.errors_ = &errors;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) {
        // Re-parse with exceptions on to learn where the syntax error is.
        std::string where = "expected valid JSON";
        try {
            nlohmann::json again = nlohmann::json::parse(text, nullptr, true, true);
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            where = std::string("expected valid JSON (") + e.what() + ")";
        }
        errors.Add(f.label_, "", where);
        return f;
    }
    f.doc_ = std::make_unique<nlohmann::json>(std::move(doc));
    return f;
}

JsonNode ContentFile::Root() const {
    return JsonNode(doc_.get(), label_, "", errors_);
}

std::filesystem::path DefaultContentDir() {
    return std::filesystem::path(HOLDOUT_CONTENT_DIR);
}

}  // namespace Engine
