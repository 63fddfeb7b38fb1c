/*
 * Turns JSON text into nodes that record mistakes in a shared error list instead of throwing.
 * ContentFile reads the text and passes it to ParseJson, which first scans it with DepthScan and
 * only then builds the document. Root hands out a JsonNode pointing into that document, and each
 * child lookup extends the path used in error texts. Nodes borrow both the document and the
 * ContentErrors list, so the file and the list must outlive them. Reading continues after a fault
 * with fallback values, so a caller has to check the error list before trusting what it read.
 */
#include "engine/content/ContentReader.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace Engine {

// An empty path is left out, giving "file: expected"; this happens for faults of a whole file,
// while JsonNode::Error writes "(root)" instead.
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

// An explicit null counts as absent, in line with Exists.
bool JsonNode::Has(std::string_view key) const {
    return IsObject() && value_->find(key) != value_->end() && !value_->find(key)->is_null();
}

// Without an error list the fault is dropped silently and the caller just gets its fallback.
void JsonNode::Error(std::string expected) const {
    if (errors_) errors_->Add(file_, path_.empty() ? "(root)" : path_, std::move(expected));
}

// The child need not exist: the lookup builds its path either way, so a missing key can be named.
void JsonNode::ErrorAt(std::string_view key, std::string expected) const {
    (*this)[key].Error(std::move(expected));
}

// Never fails: a missing key, or a node that is not an object, yields a node without a value that
// still knows its path. Lookups can therefore be chained, and "zones", then 2, then "name" gives
// "zones[2].name".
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
    // The bounds check comes first because indexing a const nlohmann array past its end is
    // undefined.
    if (IsArray() && index < value_->size()) child = &(*value_)[index];
    return JsonNode(child, file_, std::move(childPath), errors_);
}

size_t JsonNode::Size() const {
    return (IsArray() || IsObject()) ? value_->size() : 0;
}

// A value of the wrong type is an error even when the child is optional; only an absent or null
// one passes quietly.
JsonNode JsonNode::Object(std::string_view key, bool required) const {
    JsonNode child = (*this)[key];
    if (child.Exists() && !child.IsObject()) {
        child.Error("expected an object");
        // The mistyped value is dropped but its path kept, so later reads treat the children as
        // missing and still report the right place.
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

// Members come in nlohmann::json's key order, which is sorted, not in the order of the file. Each
// is looked up again by key so that its node carries the full path.
void JsonNode::ForEachMember(const std::function<void(const std::string&, const JsonNode&)>& fn) const {
    if (!IsObject()) return;
    for (auto it = value_->begin(); it != value_->end(); ++it) fn(it.key(), (*this)[it.key()]);
}

namespace {
// Names only the bounds the caller narrowed: min 0 with the default max gives " >= 0", and two
// default bounds give an empty text.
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
    // Checked as a double, before narrowing: 1e39 is refused here rather than converted to a float
    // that cannot hold it. Both bounds are inclusive, and the fallback itself is not checked.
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
    const std::string expected = "expected a whole number" + RangeText(min, max, lo, hi);
    if (!IsNumber()) {
        Error(expected);
        return fallback;
    }
    // Compared in the number's own type: a huge one (1e300, 2^64) must not be converted to find out.
    bool inRange = false;
    // Must be tested before is_number_integer, which is also true for unsigned values. The parser
    // stores non-negative whole numbers as unsigned.
    if (value_->is_number_unsigned()) {
        const auto u = value_->get<std::uint64_t>();
        // The sign tests guard the casts: a max of -1 would turn into 2^64 - 1 and admit
        // everything, and a min of -5 would turn into a huge number and refuse everything.
        inRange = max >= 0 && u <= static_cast<std::uint64_t>(max) &&
                  (min <= 0 || u >= static_cast<std::uint64_t>(min));
    } else if (value_->is_number_integer()) {
        const auto i = value_->get<std::int64_t>();
        inRange = i >= min && i <= max;
    } else {
        const double v = value_->get<double>();
        // A number written with a fraction or exponent passes when it is whole: 3.0 reads as 3,
        // while 2.5 is refused.
        if (v != std::floor(v)) {
            Error(expected);
            return fallback;
        }
        inRange = v >= min && v <= max;
    }
    if (!inRange) {
        Error(expected + ", found " + value_->dump());
        return fallback;
    }
    // The value is now known to fit an int, and a double holds every 32-bit int exactly, so one
    // conversion serves all three number types.
    return static_cast<int>(value_->get<double>());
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
    // Handled here because AsFloat would record an error for an absent value even when it is
    // optional. A value that is present but wrong is reported whether required or not.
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
    // A bad element records its error and adds 0, so the list keeps the length and indices of the
    // array in the file.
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
        // The label is copied here and moved only afterwards; the returned file has no document,
        // so Ok is false.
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
    JsonParseError error;
    std::optional<nlohmann::json> doc = ParseJson<nlohmann::json>(text, true, &error);
    if (!doc) {
        errors.Add(f.label_, error.path, std::move(error.expected));
        return f;
    }
    // The document lives on the heap, so its address, and the nodes pointing at it, survive a move
    // of the ContentFile.
    f.doc_ = std::make_unique<nlohmann::json>(std::move(*doc));
    return f;
}

namespace {

// Walks the document's text without building it, to refuse it before a value exists: it follows the
// path to the current value, so a fault is reported where it is.
class DepthScan {
public:
    using Json = nlohmann::json;
    JsonParseError error;

    // The parser calls these as it meets each token; true lets it go on, false stops it. Scalar
    // values matter only as elements to count.
    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(Json::number_integer_t) { return Value(); }
    bool number_unsigned(Json::number_unsigned_t) { return Value(); }
    bool number_float(Json::number_float_t, const Json::string_t&) { return Value(); }
    bool string(Json::string_t&) { return Value(); }
    bool binary(Json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(Json::string_t& name) {
        if (!frames_.empty()) frames_.back().key = name;
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string& token, const Exception& e) {
        // A number too large for a double sits at a known place; a syntax error is told by line and
        // column, since the path so far may not be where the text went wrong.
        if (e.id == 406) {
            error.path = Path(true);
            error.expected = "expected a number within the range of a double, found ";
            error.expected.append(token);
        } else {
            error.expected = "expected valid JSON (";
            error.expected.append(e.what()).append(")");
        }
        return false;
    }

private:
    // One open array or object: an array uses `next`, an object uses `key`.
    struct Frame {
        bool array = false;
        size_t next = 0;  // elements seen so far
        std::string key;
    };

    // Counts an element as it starts, so inside element 2 of an array `next` is already 3.
    bool Value() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().next;
        return true;
    }
    bool Open(bool array) {
        // The root counts as the first level, so with a limit of 64 the 65th nested opening is
        // refused.
        if (frames_.size() >= static_cast<size_t>(MaxJsonDepth)) {
            // Named by the outermost entry that holds it: the full path would be as deep as the fault.
            error.path = Path(true, 1);
            error.expected =
                "expected arrays and objects nested at most " + std::to_string(MaxJsonDepth) + " deep";
            return false;
        }
        // Counts the new container in its parent, so it has to run before the push makes the
        // container itself the innermost frame.
        Value();
        frames_.push_back({array, 0, {}});
        return true;
    }
    bool Close() {
        frames_.pop_back();
        return true;
    }
    // The path of the open value; `pending`: the innermost array's next element is the one being read.
    // The strings are appended, not summed: GCC 12's optimiser takes such a sum for an overlapping copy.
    std::string Path(bool pending, size_t most = SIZE_MAX) const {
        std::string p;
        for (size_t i = 0; i < frames_.size() && i < most; ++i) {
            const Frame& f = frames_[i];
            if (f.array) {
                const bool last = i + 1 == frames_.size() && i + 1 <= most;
                // A pending element is not counted yet, so its index is `next`; an outer array has
                // already counted the element being read, hence `next - 1`. In
                // {"zones":[{},{"t":1e400}]} the array has counted 2, giving "zones[1].t"; in
                // [5,1e400] the count is 1 and the path is "[1]".
                const size_t index = last && pending ? f.next : (f.next > 0 ? f.next - 1 : 0);
                p.append("[").append(std::to_string(index)).append("]");
            } else if (!f.key.empty() || i + 1 < frames_.size()) {
                if (!p.empty()) p += ".";
                p += f.key;
            }
        }
        return p;
    }

    // Outermost first; its size is the current nesting depth.
    std::vector<Frame> frames_;
};

}  // namespace

// Goes over the text twice, once to scan and once to build. `error` may be null and is written
// only on a fault, so success is told by the returned optional.
template <class Json>
std::optional<Json> ParseJson(std::string_view text, bool comments, JsonParseError* error) {
    JsonParseError local;
    JsonParseError& e = error ? *error : local;
    try {
        DepthScan scan;
        // The `true` asks for the whole input to be consumed, so text after the document is a
        // fault.
        if (!nlohmann::json::sax_parse(text, &scan, nlohmann::json::input_format_t::json, true, comments)) {
            e = std::move(scan.error);
            if (e.expected.empty()) e.expected = "expected valid JSON";
            return std::nullopt;
        }
        // Exceptions are turned off for this parse, so a syntax error comes back as a discarded
        // value, tested next.
        Json doc = Json::parse(text, nullptr, false, comments);
        if (doc.is_discarded()) {
            e = {"", "expected valid JSON"};
            return std::nullopt;
        }
        return doc;
    } catch (const nlohmann::json::exception& ex) {
        e = {"", std::string("expected valid JSON (") + ex.what() + ")"};
    } catch (const std::bad_alloc&) {
        e = {"", "expected a document small enough to read"};
    }
    return std::nullopt;
}

// The template's body is in this source file, so other files can link only to the types
// instantiated here; a further JSON type needs its own line.
template std::optional<nlohmann::json> ParseJson<nlohmann::json>(std::string_view, bool, JsonParseError*);
template std::optional<nlohmann::ordered_json> ParseJson<nlohmann::ordered_json>(std::string_view, bool,
                                                                                 JsonParseError*);

// When parsing failed the node has no value but keeps the label and error list, so required reads
// on it still record errors.
JsonNode ContentFile::Root() const {
    return JsonNode(doc_.get(), label_, "", errors_);
}

std::filesystem::path DefaultContentDir() {
    // The macro has no default here, so the build must define it.
    return std::filesystem::path(HOLDOUT_CONTENT_DIR);
}

}  // namespace Engine
