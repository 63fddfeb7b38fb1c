/*
 * Turns a JSON description of sprites into finished pictures. Building first collects parts,
 * palettes, defaults and sprite definitions, then resolves each definition by copying its base or
 * the defaults and laying its own fields on top. Each frame of a concrete definition is then
 * walked recursively: containers, repeats and scatters pass a copied drawing state downwards,
 * names are looked up through a chain of scopes, and the leaves append plain shapes to a job. That
 * stage runs on one thread because it shares the scopes and the error list. The finished jobs hold
 * only evaluated values, so several threads can then rasterize them independently.
 */
#include "engine/render/SpriteBuilder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "engine/core/Random.h"
#include "engine/render/ShapeRasterizer.h"
#include "engine/render/SpriteExpression.h"

namespace Engine {

namespace {

// Bounds width and height separately, so the largest picture is 1024 by 1024 pixels.
constexpr int MaxSpriteSide = 1024;
// Repeats and scatters multiply; past this a drawing is surely a mistake (and would stall start-up).
constexpr size_t MaxShapesPerSprite = 20000;
// Depth 0 is a shape listed directly in a sprite, so depth 24 still builds and depth 25 is
// refused. This is what ends the recursion when a part uses itself or a sprite draws itself.
constexpr int MaxNesting = 24;
// Applies to the size of the value, so both -1e6 and 1e6 are still accepted. A float holds whole
// numbers exactly well beyond this, which lets OptInt test for wholeness after the value has
// become a float.
constexpr float MaxSpriteNumber = 1e6f;
constexpr float DefaultOutlineWidth = 2.0f;

using Named = std::vector<std::pair<std::string, JsonNode>>;

// Replaces the value in place when the name exists and appends it otherwise, so a name occurs once
// and the last writer wins. Palettes, colours, parameters and frame overrides all merge through
// here, which makes the order of those merges the order of precedence.
void SetNamed(Named& list, const std::string& name, const JsonNode& node) {
    for (auto& [key, value] : list) {
        if (key == name) {
            value = node;
            return;
        }
    }
    list.emplace_back(name, node);
}

struct Scope;

// A named number or colour: a constant, or a JSON value evaluated on first use (in `evalIn`, or in the
// scope that holds it) and then kept.
struct Entry {
    // Kept after evaluation as well, since error messages give its path to show where the bad
    // value was written.
    JsonNode node;
    // Null means the entry is evaluated in the scope where the lookup found it, so it sees its
    // neighbours there. A caller's override sets it to the caller's scope, so that "size": "$size"
    // reads the outer value and not itself.
    const Scope* evalIn = nullptr;
    // The results and flags are mutable because a lookup goes through const scopes yet has to
    // remember what it worked out.
    mutable std::optional<float> number;
    mutable std::optional<Color> color;
    // Set only while the entry is being evaluated. Meeting it again in that state means the
    // definition is circular: with a = "$b" and b = "$a", looking up a reaches b, which reaches a
    // while it is still busy.
    mutable bool busy = false;
    // Remembers a failed evaluation so that later uses stop at once with a pointer to the source
    // instead of evaluating the bad value again.
    mutable bool failed = false;
};

// One level of names. A lookup starts at the innermost scope and follows parent outwards, so an
// inner name hides an outer one. Numbers and colours live in separate maps and may share a name.
// Entries and child scopes hold raw pointers to scopes, so a scope must not move or be destroyed
// while a sprite is being built.
struct Scope {
    const Scope* parent = nullptr;
    std::map<std::string, Entry> numbers;
    std::map<std::string, Entry> colors;

    // Stores a value that is ready for use, so the lookup returns it without touching the node.
    // Like the other setters it replaces the whole entry, including any cached result or failure
    // under that name.
    void Constant(const std::string& name, float v) {
        Entry e;
        e.number = v;
        numbers[name] = e;
    }
    void ConstantColor(const std::string& name, Color c) {
        Entry e;
        e.color = c;
        colors[name] = e;
    }
    // Only records the node; nothing is evaluated yet. Entries can therefore refer to names bound
    // later, and an override that arrives before the first use takes full effect.
    void Number(const std::string& name, const JsonNode& node, const Scope* evalIn) {
        Entry e;
        e.node = node;
        e.evalIn = evalIn;
        numbers[name] = e;
    }
    void ColorRef(const std::string& name, const JsonNode& node, const Scope* evalIn) {
        Entry e;
        e.node = node;
        e.evalIn = evalIn;
        colors[name] = e;
    }
};

struct Border {
    Color color;
    float width = 0.0f;
};

// A sprite as written, before any frame is evaluated. Resolve fills the inherited fields and sets
// the flags. Values that may contain expressions or colour names stay as JSON nodes, because their
// result can differ from frame to frame, while size, pivot and pixels per unit are plain numbers
// shared by all frames.
struct Definition {
    std::string id;
    JsonNode node;
    bool resolved = false;
    bool resolving = false;
    // Starts true and only ever turns false during resolving. A definition that is not ok is not
    // built, and neither is one that names it as a base.
    bool ok = true;

    bool abstract = false;
    int width = 0, height = 0;
    Vector2 pivot{0.5f, 0.5f};
    float ppu = 100.0f;
    JsonNode scale, rotation, offset;
    // Merged lists in which later layers have already replaced earlier ones; DefinitionScope binds
    // them for each frame.
    Named params, colors;
    std::vector<JsonNode> shapes;
    bool framed = false;
    // One set of parameter overrides per frame. The sets are empty when the file gives only a
    // frame count, so that such frames differ only through $frame and $t.
    std::vector<Named> frames;
    // Built from one frame of a framed base: that frame's number and the base's frame count.
    int fixedFrame = -1;
    int fixedFrameCount = 1;
    JsonNode silhouette, border, outline, outlineWidth;
};

// What a shape inherits from the containers around it. It is copied at each level and for each
// copy, so a change made for one shape cannot leak to its siblings. The scope pointer is not owned
// and must be set before anything is evaluated.
struct DrawState {
    Affine2 m;
    float opacity = 1.0f;
    Paint fill;
    Color outline = Color::Clear();
    float outlineWidth = DefaultOutlineWidth;
    float soft = 0.0f;
    BlendMode blend = BlendMode::Normal;
    const Scope* scope = nullptr;
};

// Everything a worker thread needs for one picture. All expressions and colour names are already
// evaluated, so a job has no tie to the scopes, which are cleared when the next sprite is built.
struct Job {
    SpriteInfo info;
    std::vector<Shape> shapes;
    std::optional<Color> silhouette;
    std::optional<Border> border;
};

// Accepts only plain a to z, digits and underscores, compared directly so that the locale has no
// influence. The first character must be a letter: "tank_2" passes, while "2tank", "_tank" and an
// empty id do not.
bool ValidId(const std::string& id) {
    if (id.empty() || !(id[0] >= 'a' && id[0] <= 'z')) return false;
    return std::all_of(id.begin(), id.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// A stream's default format keeps six significant digits and drops trailing zeros, so 0.5 prints
// as 0.5 and 1000000 prints as 1e+06.
std::string NumberText(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Describes a range for an error message. The largest float on either side stands for no limit,
// matching the default arguments of Opt and Req, so a lower limit of 0 alone gives " >= 0" and two
// open ends give an empty string.
std::string RangeText(float min, float max) {
    const float lo = -std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::max();
    if (min > lo && max < hi) return " from " + NumberText(min) + " to " + NumberText(max);
    if (min > lo) return " >= " + NumberText(min);
    if (max < hi) return " <= " + NumberText(max);
    return "";
}

// Lists the allowed keys for an error message. The key "//" is left out because it is accepted as
// a comment and has no meaning to offer the reader.
std::string Joined(const std::vector<std::string_view>& keys) {
    std::string out;
    for (std::string_view k : keys) {
        if (k == "//") continue;
        if (!out.empty()) out += ", ";
        out += k;
    }
    return out;
}

// Repaints the picture in one colour and keeps its shape: the colour channels are replaced and the
// alpha is scaled. With a stored alpha of 128 and a colour alpha of 0.5 the new alpha is 64. The
// half added in toByte rounds to the nearest byte, and the clamp keeps the conversion within 0 to
// 255.
void ApplySilhouette(Bitmap& img, Color c) {
    uint8_t* p = img.Data();
    size_t n = static_cast<size_t>(img.Width()) * img.Height() * 4;
    auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
    for (size_t i = 0; i < n; i += 4) {
        p[i] = toByte(c.r);
        p[i + 1] = toByte(c.g);
        p[i + 2] = toByte(c.b);
        p[i + 3] = toByte(p[i + 3] / 255.0f * c.a);
    }
}

// A band of `width` pixels of colour around the picture's opaque parts, drawn under it.
void ApplyBorder(Bitmap& img, const Border& border) {
    int w = img.Width(), h = img.Height();
    // The extra pixel leaves room for the soft outer edge of the band. A width of 2 gives a reach
    // of 3, so offsets from -3 to 3 are considered on both axes.
    int reach = static_cast<int>(std::ceil(border.width)) + 1;
    Bitmap layer(w, h);
    // A copy of the alpha as fractions, so the search below reads one compact array instead of
    // fetching a pixel for each neighbour.
    std::vector<float> alpha(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) alpha[static_cast<size_t>(y) * w + x] = img.At(x, y).a / 255.0f;
    // A neighbour q covered by a (0..1) has the edge about a - 0.5 pixels beyond its centre, so the band
    // covers p by w + a - |p - q|.
    std::vector<std::pair<Vector2, float>> kernel;  // offset, its length
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            float len = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // A fully covered neighbour reaches width + 1 - len, which is zero or less from this
            // length on, so longer offsets can be dropped. The offset (0, 0) stays in, which puts
            // the band under the picture's own soft edge pixels and leaves no gap between the two.
            if (len < border.width + 1.0f)
                kernel.push_back({Vector2{static_cast<float>(dx), static_cast<float>(dy)}, len});
        }
    auto toByte = [](float v) { return static_cast<uint8_t>(std::clamp(v * 255.0f + 0.5f, 0.0f, 255.0f)); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0.0f;
            for (const auto& [d, len] : kernel) {
                int sx = x + static_cast<int>(d.x), sy = y + static_cast<int>(d.y);
                // Neighbours outside the picture count as empty, so a shape cut off by the
                // picture's edge gets no band along the cut.
                if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                float a = alpha[static_cast<size_t>(sy) * w + sx];
                if (a <= 0.0f) continue;
                // The strongest neighbour decides; adding them up would make the band too heavy in
                // corners. With a width of 2, an opaque neighbour 2 pixels away gives 1, and one
                // at offset (1, 2), about 2.24 away, gives about 0.76.
                best = std::max(best, std::clamp(border.width + a - len, 0.0f, 1.0f));
                if (best >= 1.0f) break;
            }
            if (best > 0.0f)
                layer.Set(x, y,
                          {toByte(border.color.r), toByte(border.color.g), toByte(border.color.b),
                           toByte(best * border.color.a)});
        }
    }
    // The band is laid down first and the picture blended onto it, so the band shows only where
    // the picture is not opaque. The result then replaces the picture.
    layer.BlendOver(img, 0, 0);
    img = std::move(layer);
}

// Does the pixel work for one job and touches nothing outside it, which is what allows several of
// these to run at once. The silhouette comes before the border, because the other order would
// repaint the band in the silhouette's colour.
void Rasterize(Job& job) {
    // BuildSprite created the image with the final size, and it serves here only to carry that
    // size until the drawn picture replaces it.
    ShapeRasterizer r(job.info.image.Width(), job.info.image.Height());
    for (const Shape& s : job.shapes) r.Draw(s);
    job.info.image = r.ToImage();
    if (job.silhouette) ApplySilhouette(job.info.image, *job.silhouette);
    if (job.border && job.border->width > 0.0f) ApplyBorder(job.info.image, *job.border);
    // The shapes are no longer needed once drawn. Shrinking after the clear asks for their memory
    // back before the remaining jobs have finished.
    job.shapes.clear();
    job.shapes.shrink_to_fit();
}

// Flattens a path written like SVG path data, in the sprite's y-up space: M L H V Q C Z and their
// relative lower-case forms. Curves become short straight pieces.
struct PathResult {
    std::vector<std::vector<Vector2>> contours;
    std::string error;
};

// Reads one command and its numbers per turn of the loop, appending points to the current contour.
// A turn either consumes characters or returns an error, so the loop ends. On an error the
// contours gathered so far remain in the result, and callers must test the error text first.
PathResult ParsePath(const std::string& d) {
    PathResult out;
    size_t pos = 0;
    auto skip = [&] {
        while (pos < d.size() && (std::isspace(static_cast<unsigned char>(d[pos])) || d[pos] == ',')) ++pos;
    };
    auto number = [&](float& v) -> bool {
        skip();
        if (pos >= d.size()) return false;
        // Parses directly in the string's buffer, which c_str guarantees to be null-terminated, so
        // strtof cannot run past the end. An unchanged end pointer means no number was found.
        const char* start = d.c_str() + pos;
        char* end = nullptr;
        v = std::strtof(start, &end);
        if (end == start) return false;
        pos += static_cast<size_t>(end - start);
        return true;
    };
    auto startsNumber = [&] {
        skip();
        return pos < d.size() && (std::isdigit(static_cast<unsigned char>(d[pos])) || d[pos] == '-' ||
                                  d[pos] == '+' || d[pos] == '.');
    };
    std::vector<Vector2> current;
    Vector2 pen, start;
    // The command in force. It stays set so that further numbers repeat it without a new letter; 0
    // means a letter is required next.
    char cmd = 0;
    auto flush = [&] {
        // A contour of one point has no extent and is dropped, which also removes a lone M
        // followed by another M.
        if (current.size() >= 2) out.contours.push_back(current);
        current.clear();
    };
    const int curveSteps = 12;
    while (true) {
        skip();
        if (pos >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[pos]))) {
            cmd = d[pos++];
        } else if (cmd == 0) {
            out.error = "a path starts with a command letter (M)";
            return out;
        }
        // A lower-case command measures from the pen and an upper-case one from the origin. The
        // base is taken once per command, so both control points and the end point of a relative
        // curve are measured from where the curve begins.
        bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        Vector2 base = rel ? pen : Vector2{};
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        if (up == 'Z') {
            flush();
            // Closing returns the pen to the contour's first point, as in SVG, without storing
            // that point a second time. Clearing the command means bare numbers after Z are an
            // error.
            pen = start;
            cmd = 0;
            continue;
        }
        // A drawing command with no open contour starts one at the pen. After Z this continues
        // from the closed contour's start, and at the beginning of the path it starts from the
        // origin.
        if (current.empty() && up != 'M') current.push_back(pen);
        float v[6];
        int need = up == 'M' || up == 'L'   ? 2
                   : up == 'H' || up == 'V' ? 1
                   : up == 'Q'              ? 4
                   : up == 'C'              ? 6
                                            : -1;
        if (need < 0) {
            out.error = std::string("unknown path command '") + cmd + "'";
            return out;
        }
        for (int i = 0; i < need; ++i) {
            if (!number(v[i])) {
                out.error =
                    std::string("path command '") + cmd + "' needs " + std::to_string(need) + " numbers";
                return out;
            }
        }
        switch (up) {
            case 'M':
                flush();
                // The first pair moves and later pairs draw lines, so "M 0 0 10 0 10 10 Z" gives
                // one contour of three points. The pen is moved only after the flush has put away
                // the previous contour.
                pen = base + Vector2{v[0], v[1]};
                start = pen;
                current.push_back(pen);
                cmd = rel ? 'l' : 'L';  // further pairs are lines
                break;
            case 'L':
                pen = base + Vector2{v[0], v[1]};
                current.push_back(pen);
                break;
            case 'H':
                pen = {(rel ? pen.x : 0.0f) + v[0], pen.y};
                current.push_back(pen);
                break;
            case 'V':
                pen = {pen.x, (rel ? pen.y : 0.0f) + v[0]};
                current.push_back(pen);
                break;
            case 'Q': {
                Vector2 c1 = base + Vector2{v[0], v[1]}, end = base + Vector2{v[2], v[3]};
                // Starts at 1 because the pen's point is already in the contour, and ends at t =
                // 1, which lands on the end point. The pen must keep its old value until the loop
                // is done, since each step uses it as the curve's start.
                for (int i = 1; i <= curveSteps; ++i) {
                    float t = static_cast<float>(i) / curveSteps, u = 1.0f - t;
                    current.push_back(pen * (u * u) + c1 * (2 * u * t) + end * (t * t));
                }
                pen = end;
                break;
            }
            case 'C': {
                Vector2 c1 = base + Vector2{v[0], v[1]}, c2 = base + Vector2{v[2], v[3]};
                Vector2 end = base + Vector2{v[4], v[5]};
                for (int i = 1; i <= curveSteps; ++i) {
                    float t = static_cast<float>(i) / curveSteps, u = 1.0f - t;
                    current.push_back(pen * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) +
                                      end * (t * t * t));
                }
                pen = end;
                break;
            }
            default:
                break;
        }
        // After a complete command only another number, a letter or the end may follow. Stray
        // characters are caught here so that the message can name them.
        if (!startsNumber() && pos < d.size() && !std::isalpha(static_cast<unsigned char>(d[pos]))) {
            out.error = std::string("unexpected '") + d[pos] + "' in the path";
            return out;
        }
    }
    flush();
    if (out.contours.empty()) out.error = "the path draws nothing";
    return out;
}

// Keys every shape accepts.
const std::vector<std::string_view> CommonKeys = {
    "type", "offset", "rotation", "scale", "pivot",  "fill",       "outline",      "outlineWidth", "opacity",
    "soft", "blend",  "mirror",   "if",    "repeat", "offsetStep", "rotationStep", "scaleStep",    "//"};

}  // namespace

// Holds all state of one build. The definitions and the error list last for the whole build, while
// the scopes, the context, the error count and the shape limit flag are reset for each sprite
// frame.
struct SpriteBuilder::Impl {
    JsonNode root;
    std::string label;
    // A reference to the caller's list, which has to outlive the builder.
    ContentErrors& errors;

    std::map<std::string, JsonNode> parts;
    std::map<std::string, JsonNode> palettes;
    std::vector<Definition> defs;
    std::map<std::string, size_t> defIndex;
    Definition defaults;
    bool hasDefaults = false;

    // A deque, because adding at the end leaves references to existing elements valid. Entries,
    // drawing states and child scopes all keep such pointers, and a vector would break them
    // whenever it grew.
    std::deque<Scope> scopes;
    // Empty except while BuildSprite runs. Together with the path below it lets an error found in
    // shared material name the sprite that led to it.
    std::string contextId;
    std::string contextPath;
    // Keys of the errors already sent, kept over the whole build so that a mistake in a part used
    // by ten sprites is listed once.
    std::set<std::string> reported;
    int spriteErrors = 0;
    bool tooMany = false;

    Impl(const JsonNode& r, std::string l, ContentErrors& e) : root(r), label(std::move(l)), errors(e) {}

    // ---- errors ----

    void Error(const JsonNode& at, const std::string& expected) { ErrorPath(at.Path(), expected); }

    void ErrorPath(const std::string& path, const std::string& expected) {
        // Counted before the duplicate check on purpose. A second sprite that meets an already
        // reported mistake must still be dropped, and BuildSprite decides that from this count.
        ++spriteErrors;
        std::string key = path + "\n" + expected;
        if (!reported.insert(key).second) return;
        std::string text = expected;
        // An error located within the sprite's own JSON already shows where it belongs. The
        // sprite's id is added only for errors elsewhere, such as in a part or another sprite.
        bool inside = !contextPath.empty() && path.compare(0, contextPath.size(), contextPath) == 0;
        if (!contextId.empty() && !inside) text += " (while building sprite '" + contextId + "')";
        errors.Add(label, path.empty() ? "(root)" : path, text);
    }

    // Reports each unknown key, not just the first, and returns false if there were any. The key
    // list is taken by value because the shape's own keys are appended to the common ones.
    bool CheckKeys(const JsonNode& obj, std::vector<std::string_view> keys,
                   std::initializer_list<std::string_view> more = {}) {
        keys.insert(keys.end(), more.begin(), more.end());
        bool ok = true;
        obj.ForEachMember([&](const std::string& key, const JsonNode& child) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                Error(child, "unexpected key \"" + key + "\" (expected one of: " + Joined(keys) + ")");
                ok = false;
            }
        });
        return ok;
    }

    // The returned reference stays valid until BuildSprite clears the scopes for the next frame.
    Scope& NewScope(const Scope* parent) {
        scopes.emplace_back();
        scopes.back().parent = parent;
        return scopes.back();
    }

    // ---- parameters and colours ----

    std::optional<float> LookupNumber(const Scope& scope, std::string_view name, std::string& err) {
        // The nearest scope that has the name decides. If its entry is circular or invalid the
        // search fails there and does not fall back to an outer entry of the same name.
        for (const Scope* s = &scope; s != nullptr; s = s->parent) {
            auto it = s->numbers.find(std::string(name));
            if (it == s->numbers.end()) continue;
            const Entry& e = it->second;
            if (e.number) return e.number;
            if (e.failed) {
                err = "parameter '$" + std::string(name) + "' is invalid (see " + e.node.Path() + ")";
                return std::nullopt;
            }
            if (e.busy) {
                err = "parameter '$" + std::string(name) + "' refers to itself";
                return std::nullopt;
            }
            // Marks the entry before evaluating it, since the evaluation may come back here for
            // other names. The flag is cleared again whatever the outcome, and the outcome is then
            // kept as either a number or a failure.
            e.busy = true;
            std::optional<float> v = Number(e.node, e.evalIn ? *e.evalIn : *s);
            e.busy = false;
            if (!v) {
                e.failed = true;
                err = "parameter '$" + std::string(name) + "' is invalid (see " + e.node.Path() + ")";
                return std::nullopt;
            }
            e.number = v;
            return v;
        }
        err = "unknown parameter '$" + std::string(name) + "'";
        return std::nullopt;
    }

    std::optional<Color> LookupColor(const Scope& scope, const std::string& name, std::string& err) {
        for (const Scope* s = &scope; s != nullptr; s = s->parent) {
            auto it = s->colors.find(name);
            if (it == s->colors.end()) continue;
            const Entry& e = it->second;
            if (e.color) return e.color;
            if (e.failed || e.busy) {
                err = e.busy ? "colour '@" + name + "' refers to itself"
                             : "colour '@" + name + "' is invalid (see " + e.node.Path() + ")";
                return std::nullopt;
            }
            e.busy = true;
            // A named colour may itself be built from another, such as "@base-0.2", so this can
            // recurse through ColorText and back. It follows the same rules as LookupNumber,
            // including the scope used for evaluation.
            std::optional<Color> c = ColorValue(e.node, e.evalIn ? *e.evalIn : *s);
            e.busy = false;
            if (!c) {
                e.failed = true;
                err = "colour '@" + name + "' is invalid (see " + e.node.Path() + ")";
                return std::nullopt;
            }
            e.color = c;
            return c;
        }
        err = "unknown colour '@" + name + "'";
        return std::nullopt;
    }

    // A number written as a JSON number or as an expression.
    // Numbers are bounded by MaxSpriteNumber (a picture is at most MaxSpriteSide pixels a side), so that
    // no parameter reaches a size, a count or a conversion to a whole number out of range.
    std::optional<float> Number(const JsonNode& n, const Scope& scope) {
        const std::string bounds =
            "from " + NumberText(-MaxSpriteNumber) + " to " + NumberText(MaxSpriteNumber);
        if (n.IsNumber()) {
            double v = n.Raw()->get<double>();
            // Checked as a double before narrowing, so that a huge number in the file is refused
            // while its value is still exact enough to compare.
            if (std::abs(v) > MaxSpriteNumber) {
                Error(n, "expected a number " + bounds + ", found " + n.Raw()->dump());
                return std::nullopt;
            }
            return static_cast<float>(v);
        }
        if (n.IsString()) {
            std::string text = n.Raw()->get<std::string>();
            std::string err;
            // Gives the expression evaluator its names. Each one is resolved from the scope passed
            // in, so the same text can give a different number for each copy or frame.
            SpriteExpression::Lookup lookup = [&](std::string_view name, std::string& e) {
                return LookupNumber(scope, name, e);
            };
            std::optional<float> v = SpriteExpression::Evaluate(text, lookup, err);
            if (!v) {
                Error(n, "expected a number or an expression; \"" + text + "\": " + err);
            } else if (std::abs(*v) > MaxSpriteNumber) {
                Error(n, "expected a number " + bounds + "; \"" + text + "\" gives " + NumberText(*v));
                return std::nullopt;
            }
            return v;
        }
        Error(n, "expected a number or an expression in a string");
        return std::nullopt;
    }

    std::optional<float> NumberIn(const JsonNode& n, const Scope& scope, float min, float max) {
        std::optional<float> v = Number(n, scope);
        if (!v) return std::nullopt;
        if (*v < min || *v > max) {
            Error(n, "expected a number" + RangeText(min, max) + ", found " + NumberText(*v));
            return std::nullopt;
        }
        return v;
    }

    // Optional child number: keeps `out` when missing; false on error.
    bool Opt(const JsonNode& parent, std::string_view key, const Scope& scope, float& out,
             float min = -std::numeric_limits<float>::max(), float max = std::numeric_limits<float>::max()) {
        JsonNode n = parent[key];
        if (!n.Exists()) return true;
        std::optional<float> v = NumberIn(n, scope, min, max);
        if (!v) return false;
        out = *v;
        return true;
    }

    // Only adds the check for a missing key, then hands over to Opt. The output is untouched on
    // failure.
    bool Req(const JsonNode& parent, std::string_view key, const Scope& scope, float& out,
             float min = -std::numeric_limits<float>::max(), float max = std::numeric_limits<float>::max()) {
        JsonNode n = parent[key];
        if (!n.Exists()) {
            Error(n, "expected a number" + RangeText(min, max));
            return false;
        }
        return Opt(parent, key, scope, out, min, max);
    }

    bool OptInt(const JsonNode& parent, std::string_view key, const Scope& scope, int& out, int min, int max,
                bool required = false) {
        JsonNode n = parent[key];
        if (!n.Exists()) {
            if (required) Error(n, "expected a whole number" + RangeText(float(min), float(max)));
            return !required;
        }
        std::optional<float> v = Number(n, scope);
        if (!v) return false;
        // Wholeness and range are tested while the value is still a float, so the cast below never
        // sees a value that does not fit. Number's own bound applies first, so even a caller that
        // allows the largest int accepts at most 1000000.
        if (*v != std::floor(*v) || *v < min || *v > max) {
            Error(n, "expected a whole number" + RangeText(float(min), float(max)) + ", found " +
                         NumberText(*v));
            return false;
        }
        out = static_cast<int>(*v);
        return true;
    }

    std::optional<Vector2> Vec(const JsonNode& n, const Scope& scope,
                               float min = -std::numeric_limits<float>::max()) {
        if (!n.IsArray() || n.Size() != 2) {
            Error(n, "expected a pair [x, y]");
            return std::nullopt;
        }
        // Both coordinates are evaluated before either is tested, so a pair with two mistakes
        // reports both. The minimum applies to each of them.
        std::optional<float> x = NumberIn(n[size_t{0}], scope, min, std::numeric_limits<float>::max());
        std::optional<float> y = NumberIn(n[size_t{1}], scope, min, std::numeric_limits<float>::max());
        if (!x || !y) return std::nullopt;
        return Vector2{*x, *y};
    }

    bool OptVec(const JsonNode& parent, std::string_view key, const Scope& scope, Vector2& out,
                float min = -std::numeric_limits<float>::max()) {
        JsonNode n = parent[key];
        if (!n.Exists()) return true;
        std::optional<Vector2> v = Vec(n, scope, min);
        if (!v) return false;
        out = *v;
        return true;
    }

    // Like Req, reports a missing pair itself and leaves the rest to the optional form.
    bool ReqVec(const JsonNode& parent, std::string_view key, const Scope& scope, Vector2& out,
                float min = -std::numeric_limits<float>::max()) {
        JsonNode n = parent[key];
        if (!n.Exists()) {
            Error(n, "expected a pair [x, y]");
            return false;
        }
        return OptVec(parent, key, scope, out, min);
    }

    // "#rrggbb", "#rrggbbaa", "@name" or "none", followed by any of: "+f" (lighten by f), "-f" (darken
    // by f), "*f" (alpha times f).
    std::optional<Color> ColorText(const std::string& text, const Scope& scope, std::string& err) {
        // Matches only the bare word, so "none*0.5" is rejected further down as not being a
        // colour.
        if (text == "none") return Color::Clear();
        size_t pos = 0;
        Color c;
        if (!text.empty() && text[0] == '#') {
            // Takes as many hex digits as follow and leaves the count to the hex parser. The
            // adjustment signs are not hex digits, so "#336699+0.2" splits after the last 9.
            size_t end = 1;
            while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end]))) ++end;
            std::optional<Color> hex = ParseHexColor(std::string_view(text).substr(0, end));
            if (!hex) {
                err = "a colour is \"#rrggbb\" or \"#rrggbbaa\"";
                return std::nullopt;
            }
            c = *hex;
            pos = end;
        } else if (!text.empty() && text[0] == '@') {
            size_t end = 1;
            while (end < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_'))
                ++end;
            std::string name = text.substr(1, end - 1);
            if (name.empty()) {
                err = "'@' must be followed by a colour name";
                return std::nullopt;
            }
            std::optional<Color> named = LookupColor(scope, name, err);
            if (!named) return std::nullopt;
            c = *named;
            pos = end;
        } else {
            err = "a colour is \"#rrggbb\", \"#rrggbbaa\", \"@name\" or \"none\"";
            return std::nullopt;
        }
        // Adjustments apply from left to right, each to the result of the one before, so their
        // order matters. Each needs a sign and a number that is not negative; a sign at the very
        // end fails because no number can be read after it.
        while (pos < text.size()) {
            char op = text[pos++];
            const char* start = text.c_str() + pos;
            char* end = nullptr;
            float f = std::strtof(start, &end);
            if ((op != '+' && op != '-' && op != '*') || end == start || f < 0.0f) {
                err = "after the colour, only +f (lighter), -f (darker) or *f (alpha) may follow";
                return std::nullopt;
            }
            pos += static_cast<size_t>(end - start);
            if (op == '+') {
                f = std::min(f, 1.0f);
                // Moves each channel towards 1 by the fraction f: a channel of 0.4 with +0.5
                // becomes 0.7. Capping f at 1 makes white the limit.
                c = {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a};
            } else if (op == '-') {
                f = std::min(f, 1.0f);
                // Scales each channel towards 0, so 0.4 with -0.25 becomes 0.3 and a factor of 1
                // gives black.
                c = {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a};
            } else {
                // The factor itself is not capped, only the result, so *2 makes a half-transparent
                // colour opaque.
                c.a = std::clamp(c.a * f, 0.0f, 1.0f);
            }
        }
        return c;
    }

    std::optional<Color> ColorValue(const JsonNode& n, const Scope& scope) {
        if (!n.IsString()) {
            Error(n, "expected a colour string (\"#rrggbb\", \"#rrggbbaa\", \"@name\" or \"none\")");
            return std::nullopt;
        }
        std::string err;
        std::optional<Color> c = ColorText(n.Raw()->get<std::string>(), scope, err);
        if (!c) Error(n, "expected a colour; \"" + n.Raw()->get<std::string>() + "\": " + err);
        return c;
    }

    // A string is a solid colour and an object a gradient. The gradient's type is settled first
    // because it decides which keys are allowed. After that, mistakes are gathered in ok so that
    // several can be reported in one run.
    std::optional<Paint> PaintValue(const JsonNode& n, const Scope& scope) {
        if (n.IsString()) {
            std::optional<Color> c = ColorValue(n, scope);
            if (!c) return std::nullopt;
            // A colour with zero alpha, "none" included, becomes no paint at all. A shape can use
            // this to switch off a fill inherited from its container.
            return c->a > 0.0f ? Paint::Solid(*c) : Paint::None();
        }
        if (!n.IsObject()) {
            Error(n, "expected a colour string or a gradient object");
            return std::nullopt;
        }
        std::string type = n["type"].IsString() ? n["type"].Raw()->get<std::string>() : "";
        if (type != "linear" && type != "radial") {
            Error(n["type"], "expected the gradient type \"linear\" or \"radial\"");
            return std::nullopt;
        }
        bool ok = type == "linear" ? CheckKeys(n, {"type", "from", "to", "stops", "//"})
                                   : CheckKeys(n, {"type", "center", "radius", "stops", "//"});
        JsonNode stopsNode = n["stops"];
        std::vector<GradientStop> stops;
        if (!stopsNode.IsArray() || stopsNode.Size() < 2) {
            Error(stopsNode, "expected at least two stops: colours, or [t, colour] pairs");
            return std::nullopt;
        }
        for (size_t i = 0; i < stopsNode.Size(); ++i) {
            JsonNode s = stopsNode[i];
            GradientStop stop;
            // Stops without their own position are spread evenly by index: three stops get 0, 0.5
            // and 1. At least two stops are guaranteed above, so the division is by 1 or more. An
            // explicit position replaces this value for that stop alone.
            stop.t = static_cast<float>(i) / static_cast<float>(stopsNode.Size() - 1);
            JsonNode colorNode = s;
            if (s.IsArray()) {
                if (s.Size() != 2) {
                    Error(s, "expected a stop [t, colour]");
                    ok = false;
                    continue;
                }
                std::optional<float> t = NumberIn(s[size_t{0}], scope, 0.0f, 1.0f);
                if (!t) {
                    ok = false;
                    continue;
                }
                stop.t = *t;
                colorNode = s[size_t{1}];
            }
            std::optional<Color> c = ColorValue(colorNode, scope);
            if (!c) {
                ok = false;
                continue;
            }
            stop.color = *c;
            stops.push_back(stop);
        }
        if (type == "linear") {
            Vector2 from{0, 0}, to{0, 0};
            // The call stands before && ok so that it always runs. With the operands swapped, an
            // earlier error would skip it and hide further mistakes; the same order is used
            // throughout the builder.
            ok = ReqVec(n, "from", scope, from) && ok;
            ok = ReqVec(n, "to", scope, to) && ok;
            if (!ok) return std::nullopt;
            return Paint::Linear(from, to, std::move(stops));
        }
        Vector2 center{0, 0};
        float radius = 1.0f;
        ok = OptVec(n, "center", scope, center) && ok;
        ok = Req(n, "radius", scope, radius, 0.0f) && ok;
        if (!ok) return std::nullopt;
        return Paint::Radial(center, radius, std::move(stops));
    }

    std::optional<BlendMode> BlendValue(const JsonNode& n) {
        std::string s = n.IsString() ? n.Raw()->get<std::string>() : "";
        if (s == "normal") return BlendMode::Normal;
        if (s == "add") return BlendMode::Add;
        if (s == "erase") return BlendMode::Erase;
        if (s == "atop") return BlendMode::Atop;
        Error(n, "expected a blend mode: \"normal\", \"add\", \"erase\" or \"atop\"");
        return std::nullopt;
    }

    // The style keys of a shape or container on top of the inherited state. False on error.
    bool ApplyStyle(const JsonNode& n, DrawState& st, const Scope& scope) {
        bool ok = true;
        if (n.Has("fill")) {
            std::optional<Paint> p = PaintValue(n["fill"], scope);
            if (p)
                st.fill = *p;
            else
                ok = false;
        }
        if (n.Has("outline")) {
            std::optional<Color> c = ColorValue(n["outline"], scope);
            if (c)
                st.outline = *c;
            else
                ok = false;
        }
        // Outline width and softness replace the inherited value when given and leave it alone
        // otherwise.
        ok = Opt(n, "outlineWidth", scope, st.outlineWidth, 0.0f, 1000.0f) && ok;
        float opacity = 1.0f;
        ok = Opt(n, "opacity", scope, opacity, 0.0f, 1.0f) && ok;
        // Opacity multiplies where the other style keys replace: a shape at 0.5 inside a group at
        // 0.5 draws at 0.25.
        st.opacity *= opacity;
        ok = Opt(n, "soft", scope, st.soft, 0.0f, 1000.0f) && ok;
        if (n.Has("blend")) {
            std::optional<BlendMode> b = BlendValue(n["blend"]);
            if (b)
                st.blend = *b;
            else
                ok = false;
        }
        return ok;
    }

    // ---- shapes ----

    void BuildList(const JsonNode& list, const DrawState& st, std::vector<Shape>& out, int depth) {
        if (!list.IsArray()) {
            Error(list, "expected an array of shapes");
            return;
        }
        // Stops early once the shape limit is hit, as do the loops over repeats and scatters, so a
        // runaway drawing unwinds quickly.
        for (size_t i = 0; i < list.Size() && !tooMany; ++i) BuildShape(list[i], st, out, depth);
    }

    // Checks one shape object and its keys, then draws it once per repeat through BuildShapeCopy.
    // Unknown keys stop the shape before any of its values are evaluated.
    void BuildShape(const JsonNode& n, const DrawState& st, std::vector<Shape>& out, int depth) {
        if (depth > MaxNesting) {
            Error(n, "shapes nest more than " + std::to_string(MaxNesting) +
                         " levels deep (does a part use itself?)");
            return;
        }
        if (!n.IsObject()) {
            Error(n, "expected a shape object with a \"type\"");
            return;
        }
        JsonNode typeNode = n["type"];
        std::string type = typeNode.IsString() ? typeNode.Raw()->get<std::string>() : "";
        static const char* kTypes =
            "circle, ellipse, box, polygon, line, ring, arc, star, ngon, sector, group, use, sprite or "
            "scatter";
        bool keysOk = true;
        if (type == "circle")
            keysOk = CheckKeys(n, CommonKeys, {"center", "radius"});
        else if (type == "ellipse")
            keysOk = CheckKeys(n, CommonKeys, {"center", "radii"});
        else if (type == "box")
            keysOk = CheckKeys(n, CommonKeys, {"center", "size", "corner"});
        else if (type == "polygon")
            keysOk = CheckKeys(n, CommonKeys, {"points", "contours", "d", "fillRule"});
        else if (type == "line")
            keysOk = CheckKeys(n, CommonKeys, {"points", "d", "width", "closed"});
        else if (type == "ring")
            keysOk = CheckKeys(n, CommonKeys, {"center", "radius", "width"});
        else if (type == "arc")
            keysOk = CheckKeys(n, CommonKeys, {"center", "radius", "width", "from", "to"});
        else if (type == "star")
            keysOk = CheckKeys(n, CommonKeys, {"center", "tips", "radius", "inner", "angle"});
        else if (type == "ngon")
            keysOk = CheckKeys(n, CommonKeys, {"center", "sides", "radius", "angle"});
        else if (type == "sector")
            keysOk = CheckKeys(n, CommonKeys, {"center", "radius", "from", "to"});
        else if (type == "group")
            keysOk = CheckKeys(n, CommonKeys, {"shapes", "params", "colors"});
        else if (type == "sprite")
            keysOk = CheckKeys(n, CommonKeys, {"sprite", "params", "colors"});
        else if (type == "use")
            keysOk = CheckKeys(n, CommonKeys, {"part", "params", "colors"});
        else if (type == "scatter")
            keysOk = CheckKeys(n, CommonKeys,
                               {"shapes", "params", "colors", "seed", "count", "area", "wrap", "scaleRange",
                                "rotationRange"});
        else {
            if (typeNode.IsString())
                Error(typeNode, "unknown shape type \"" + type + "\" (expected " + kTypes + ")");
            else
                Error(typeNode, std::string("expected a shape type: ") + kTypes);
            return;
        }
        if (!keysOk) return;

        // Copies: each one steps on from the last, and sees its number as $i.
        int repeat = 1;
        Vector2 offsetStep{0, 0};
        float rotationStep = 0.0f, scaleStep = 1.0f;
        // The count and the steps are evaluated once in the surrounding scope, before this shape's
        // own $i exists. An $i used here is therefore the one of an enclosing repeat or scatter.
        bool stepsOk = OptInt(n, "repeat", *st.scope, repeat, 1, 1000);
        stepsOk = OptVec(n, "offsetStep", *st.scope, offsetStep) && stepsOk;
        stepsOk = Opt(n, "rotationStep", *st.scope, rotationStep) && stepsOk;
        stepsOk = Opt(n, "scaleStep", *st.scope, scaleStep, 0.0f) && stepsOk;
        if (!stepsOk) return;
        for (int i = 0; i < repeat && !tooMany; ++i) {
            DrawState copy = st;
            if (n.Has("repeat")) {
                // Each copy gets its own scope, so that entries evaluated inside it with one value
                // of $i are not reused for the next. The scope is added only when "repeat" is
                // written; otherwise it would hide the $i of an outer repeat.
                Scope& numbered = NewScope(st.scope);
                numbered.Constant("i", static_cast<float>(i));
                copy.scope = &numbered;
            }
            float k = static_cast<float>(i);
            // The k-th copy is k steps from the first: an offset step of [10, 0] places copies at
            // 0, 10 and 20, and a scale step of 0.5 gives sizes 1, 0.5 and 0.25. For k = 0 the
            // step changes nothing, since any scale to the power 0 is 1.
            Affine2 step = Affine2::Translate(offsetStep * k) * Affine2::Rotate(rotationStep * k) *
                           Affine2::Scale(std::pow(scaleStep, k), std::pow(scaleStep, k));
            BuildShapeCopy(n, type, copy, step, out, depth);
        }
    }

    // Works out placement and style for one copy, then passes it on once per mirror image to the
    // builder for its type. All keys here are evaluated in the copy's scope, so they may depend on
    // $i.
    void BuildShapeCopy(const JsonNode& n, const std::string& type, const DrawState& st, const Affine2& step,
                        std::vector<Shape>& out, int depth) {
        const Scope& scope = *st.scope;
        if (n.Has("if")) {
            std::optional<float> v = Number(n["if"], scope);
            // Only a value above zero draws, so a condition can be a plain expression such as "$i
            // - 2", which skips the first three copies. A condition that cannot be evaluated has
            // already been reported and also skips the shape.
            if (!v || *v <= 0.0f) return;
        }

        // The shape's own placement: offset, then rotation and scale about its pivot (its centre when it
        // has one).
        Vector2 offset{0, 0}, pivot{0, 0}, scale{1, 1};
        float rotation = 0.0f;
        bool ok = OptVec(n, "offset", scope, offset);
        ok = Opt(n, "rotation", scope, rotation) && ok;
        if (n.Has("scale")) {
            JsonNode s = n["scale"];
            if (s.IsArray()) {
                std::optional<Vector2> v = Vec(s, scope);
                if (v)
                    scale = *v;
                else
                    ok = false;
            } else {
                std::optional<float> v = Number(s, scope);
                if (v)
                    scale = {*v, *v};
                else
                    ok = false;
            }
        }
        // An explicit pivot wins over the centre. The centre is read again in BuildPrimitive as
        // geometry; here it only fixes the point that rotation and scale leave in place.
        if (n.Has("pivot"))
            ok = OptVec(n, "pivot", scope, pivot) && ok;
        else if (n.Has("center"))
            ok = OptVec(n, "center", scope, pivot) && ok;
        // The rightmost factor acts first: the pivot moves to the origin, the shape is scaled,
        // then rotated, then moved back along with the offset. A circle centred at (10, 0) with
        // scale 2 keeps its centre; scaling about the origin would move it to (20, 0).
        Affine2 local = Affine2::Translate(offset + pivot) * Affine2::Rotate(rotation) *
                        Affine2::Scale(scale.x, scale.y) * Affine2::Translate(-pivot);

        // Starts with the identity, so the unmirrored shape is always drawn and the mirrored ones
        // are added to it: two images for "x" or "y" and four for "xy".
        std::vector<Affine2> mirrors{Affine2{}};
        if (n.Has("mirror")) {
            std::string m = n["mirror"].IsString() ? n["mirror"].Raw()->get<std::string>() : "";
            if (m == "x")
                mirrors.push_back(Affine2::Scale(-1, 1));
            else if (m == "y")
                mirrors.push_back(Affine2::Scale(1, -1));
            else if (m == "xy") {
                mirrors.push_back(Affine2::Scale(-1, 1));
                mirrors.push_back(Affine2::Scale(1, -1));
                mirrors.push_back(Affine2::Scale(-1, -1));
            } else {
                Error(n["mirror"], "expected \"x\" (mirror left-right), \"y\" (top-bottom) or \"xy\"");
                ok = false;
            }
        }
        DrawState styled = st;
        ok = ApplyStyle(n, styled, scope) && ok;
        if (!ok) return;

        for (const Affine2& mirror : mirrors) {
            DrawState here = styled;
            // The step acts first, in the shape's own coordinates, so the shape's rotation and
            // scale also turn and stretch the row of copies. The mirror acts after the placement
            // and so reflects across the container's axes: a shape offset to (5, 0) with "x" also
            // appears at (-5, 0).
            here.m = st.m * mirror * local * step;
            if (type == "sprite")
                BuildSpriteRef(n, here, out, depth);
            else if (type == "group" || type == "use")
                BuildContainer(n, type, here, out, depth);
            else if (type == "scatter")
                BuildScatter(n, here, out, depth);
            else
                BuildPrimitive(n, type, here, out);
        }
    }

    // Adds an object's members to a scope without evaluating them, replacing names bound there
    // earlier. Callers bind defaults first and overrides second. Passing null for evalIn makes the
    // entries read names from the target scope itself.
    void BindNamed(const JsonNode& obj, Scope& target, const Scope* evalIn, bool colors) {
        if (!obj.Exists()) return;
        if (!obj.IsObject()) {
            Error(obj, colors ? "expected an object of colours" : "expected an object of parameters");
            return;
        }
        obj.ForEachMember([&](const std::string& key, const JsonNode& child) {
            if (key == "//") return;
            if (colors)
                target.ColorRef(key, child, evalIn);
            else
                target.Number(key, child, evalIn);
        });
    }

    // Finds a definition by id, or one frame of a framed one ("name_2"); frame is -1 for a whole definition.
    Definition* FindDefinition(const std::string& id, int& frame) {
        frame = -1;
        // A full id is tried first, so a sprite really called "tank_2" wins over frame 2 of
        // "tank". The returned pointer goes into the definitions vector and stays valid because
        // nothing is added to it after Collect.
        if (defIndex.count(id)) return &defs[defIndex[id]];
        size_t cut = id.rfind('_');
        if (cut != std::string::npos && cut + 1 < id.size() &&
            std::all_of(id.begin() + static_cast<long>(cut) + 1, id.end(), ::isdigit) &&
            defIndex.count(id.substr(0, cut))) {
            frame = std::atoi(id.c_str() + cut + 1);
            return &defs[defIndex[id.substr(0, cut)]];
        }
        return nullptr;
    }

    // The root scope of a definition's drawing: its frame numbers, parameters and colours.
    Scope& DefinitionScope(const Definition& d, size_t frame) {
        size_t frameCount = d.framed ? d.frames.size() : 1;
        size_t frameNumber = frame;
        // A sprite made from one frame of a base keeps that frame's numbers. Built from frame 2 of
        // 4, it sees $frame = 2, $frames = 4 and $t = 0.5 although it is a single picture.
        if (d.fixedFrame >= 0) {
            frameNumber = static_cast<size_t>(d.fixedFrame);
            frameCount = static_cast<size_t>(d.fixedFrameCount);
        }
        Scope& top = NewScope(nullptr);
        top.Constant("frame", static_cast<float>(frameNumber));
        top.Constant("frames", static_cast<float>(frameCount));
        // Runs from 0 up to but not including 1: four frames give 0, 0.25, 0.5 and 0.75. An
        // animation looping over $t therefore does not show the same moment twice.
        top.Constant("t", static_cast<float>(frameNumber) / static_cast<float>(frameCount));
        top.Constant("w", static_cast<float>(d.width));
        top.Constant("h", static_cast<float>(d.height));
        for (const auto& [k, v] : d.params) top.Number(k, v, nullptr);
        if (d.framed && frame < d.frames.size())
            for (const auto& [k, v] : d.frames[frame]) top.Number(k, v, nullptr);
        for (const auto& [k, v] : d.colors) top.ColorRef(k, v, nullptr);
        return top;
    }

    // Draws another sprite's shapes here (for pictures made of several sprites, such as a vehicle with
    // its gun). Its params and colors may be overridden.
    void BuildSpriteRef(const JsonNode& n, const DrawState& st, std::vector<Shape>& out, int depth) {
        JsonNode idNode = n["sprite"];
        if (!idNode.IsString()) {
            Error(idNode, "expected the id of a sprite to draw here");
            return;
        }
        int frame = -1;
        Definition* d = FindDefinition(idNode.Raw()->get<std::string>(), frame);
        if (d == nullptr) {
            Error(idNode, "unknown sprite \"" + idNode.Raw()->get<std::string>() + "\"");
            return;
        }
        // The sprite drawn here may come later in the file and not be resolved yet, so this
        // resolves it on demand.
        if (!Resolve(*d)) return;
        if (frame >= 0 && (!d->framed || frame >= static_cast<int>(d->frames.size()))) {
            Error(idNode, "sprite \"" + d->id + "\" has no frame " + std::to_string(frame));
            return;
        }
        // A reference without a frame number has frame -1 and draws frame 0. The scope has no
        // parent, so the drawn sprite cannot see the caller's names by accident.
        Scope& top = DefinitionScope(*d, static_cast<size_t>(std::max(frame, 0)));
        // Overrides replace the sprite's own entries but are evaluated in the caller's scope. This
        // must come before anything below evaluates the sprite's placement or outline, because
        // results are kept after first use.
        BindNamed(n["params"], top, st.scope, false);
        BindNamed(n["colors"], top, st.scope, true);
        // Starts from a fresh state, so the caller's fill, outline, softness and blend mode do not
        // reach into the other sprite. Only the placement and the opacity carry over. Its
        // silhouette and border are not applied either, since those work on a finished picture.
        DrawState child;
        child.scope = &top;
        child.opacity = st.opacity;
        child.m = st.m * RootPlacement(*d, top);
        if (d->outline.Exists()) {
            std::optional<Color> c = ColorValue(d->outline, top);
            if (c) child.outline = *c;
        }
        if (d->outlineWidth.Exists()) {
            std::optional<float> v = NumberIn(d->outlineWidth, top, 0.0f, 1000.0f);
            if (v) child.outlineWidth = *v;
        }
        for (const JsonNode& shape : d->shapes) BuildShape(shape, child, out, depth + 1);
    }

    // The sprite-level offset, rotation and scale of a definition.
    Affine2 RootPlacement(const Definition& d, const Scope& scope) {
        Vector2 offset{0, 0};
        float rotation = 0.0f, scale = 1.0f;
        if (d.offset.Exists()) {
            std::optional<Vector2> v = Vec(d.offset, scope);
            if (v) offset = *v;
        }
        if (d.rotation.Exists()) {
            std::optional<float> v = Number(d.rotation, scope);
            if (v) rotation = *v;
        }
        if (d.scale.Exists()) {
            std::optional<float> v = NumberIn(d.scale, scope, 0.0f, 1000.0f);
            if (v) scale = *v;
        }
        return Affine2::Translate(offset) * Affine2::Rotate(rotation) * Affine2::Scale(scale, scale);
    }

    // Draws the shapes of a group or a named part. Both inherit the style and the names around
    // them; they differ in where the shapes come from and in which scope the parameters are
    // evaluated.
    void BuildContainer(const JsonNode& n, const std::string& type, const DrawState& st,
                        std::vector<Shape>& out, int depth) {
        const Scope& scope = *st.scope;
        JsonNode shapes;
        JsonNode part;
        if (type == "use") {
            JsonNode partName = n["part"];
            if (!partName.IsString()) {
                Error(partName, "expected the name of a part");
                return;
            }
            auto it = parts.find(partName.Raw()->get<std::string>());
            if (it == parts.end()) {
                Error(partName, "unknown part \"" + partName.Raw()->get<std::string>() + "\"");
                return;
            }
            part = it->second;
            shapes = part["shapes"];
        } else {
            shapes = n["shapes"];
            if (!shapes.Exists()) {
                Error(shapes, "expected an array of shapes");
                return;
            }
        }
        Scope& copy = NewScope(&scope);
        Scope* inner = &copy;
        if (type == "use") {
            // A part gets a scope of its own below the caller's. Its defaults are bound first and
            // evaluated within that scope, so they follow overrides of one another. The caller's
            // values then replace them but are evaluated outside, so passing "size": "$size" hands
            // the outer value in.
            Scope& partScope = NewScope(&copy);
            BindNamed(part["params"], partScope, nullptr, false);
            BindNamed(part["colors"], partScope, nullptr, true);
            BindNamed(n["params"], partScope, &copy, false);
            BindNamed(n["colors"], partScope, &copy, true);
            inner = &partScope;
        } else {
            // A group's entries are evaluated in the group's own scope and can refer to one
            // another. An entry that names itself is therefore circular and does not read the
            // outer value of the same name.
            BindNamed(n["params"], copy, nullptr, false);
            BindNamed(n["colors"], copy, nullptr, true);
        }
        DrawState child = st;
        child.scope = inner;
        BuildList(shapes, child, out, depth + 1);
    }

    // Draws its shapes count times at random places from a seeded generator, so the same file
    // gives the same picture each time. Settings are evaluated once in the outer scope, and what
    // varies per copy reaches the shapes through $i, $r and the chosen colours.
    void BuildScatter(const JsonNode& n, const DrawState& st, std::vector<Shape>& out, int depth) {
        const Scope& scope = *st.scope;
        int seed = 1, count = 0;
        Vector2 area{0, 0}, scaleRange{1, 1}, rotationRange{0, 0};
        bool ok = OptInt(n, "seed", scope, seed, 0, std::numeric_limits<int>::max());
        ok = OptInt(n, "count", scope, count, 0, 20000, true) && ok;
        ok = ReqVec(n, "area", scope, area, 0.0f) && ok;
        ok = OptVec(n, "scaleRange", scope, scaleRange, 0.0f) && ok;
        ok = OptVec(n, "rotationRange", scope, rotationRange) && ok;
        bool wrap = false;
        if (n.Has("wrap")) {
            if (n["wrap"].Raw()->is_boolean())
                wrap = n["wrap"].Raw()->get<bool>();
            else {
                Error(n["wrap"], "expected true or false");
                ok = false;
            }
        }
        JsonNode shapes = n["shapes"];
        if (!shapes.Exists()) {
            Error(shapes, "expected an array of shapes");
            ok = false;
        }
        // Colour choices: each copy picks one colour of each list.
        std::vector<std::pair<std::string, std::vector<Color>>> choices;
        JsonNode colors = n["colors"];
        if (colors.Exists() && !colors.IsObject()) {
            Error(colors, "expected an object of colour lists");
            ok = false;
        }
        colors.ForEachMember([&](const std::string& key, const JsonNode& list) {
            if (key == "//") return;
            if (!list.IsArray() || list.Size() == 0) {
                Error(list, "expected a non-empty array of colours to choose from");
                ok = false;
                return;
            }
            std::vector<Color> options;
            for (size_t i = 0; i < list.Size(); ++i) {
                std::optional<Color> c = ColorValue(list[i], scope);
                if (!c)
                    ok = false;
                else
                    options.push_back(*c);
            }
            choices.emplace_back(key, std::move(options));
        });
        if (!ok) return;
        Random rng(static_cast<uint64_t>(seed));
        // With wrapping, each copy is also drawn shifted by one area in the eight directions
        // around it, so what crosses one edge comes in at the opposite one. In an area 64 wide, a
        // copy at x = 30 also appears at -34 and 94. All nine count towards the shape limit.
        std::vector<Vector2> shifts{{0, 0}};
        if (wrap)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (dx != 0 || dy != 0) shifts.push_back({dx * area.x, dy * area.y});
        for (int i = 0; i < count && !tooMany; ++i) {
            // Taking off a half centres the area on the local origin: a draw of 0.75 in a width of
            // 64 gives 16. Every copy draws x, y, scale, rotation, $r and then one number per
            // colour list. Adding or reordering draws changes every existing scatter picture.
            Vector2 pos{(rng.Value() - 0.5f) * area.x, (rng.Value() - 0.5f) * area.y};
            float sc = rng.Range(scaleRange.x, scaleRange.y);
            float rot = rng.Range(rotationRange.x, rotationRange.y);
            // One random number for the copy to use freely. It is drawn even when no shape reads
            // $r, so starting to use it does not disturb the rest of the pattern.
            float r = rng.Value();
            Scope& copy = NewScope(&scope);
            copy.Constant("i", static_cast<float>(i));
            copy.Constant("r", r);
            for (const auto& [name, options] : choices)
                copy.ConstantColor(
                    name, options[static_cast<size_t>(rng.Range(0, static_cast<int>(options.size())))]);
            // Bound per copy and evaluated in the copy's scope, so a parameter can depend on $i
            // and $r. Its value is then shared by all shapes and wrapped images of that copy.
            BindNamed(n["params"], copy, nullptr, false);
            for (Vector2 shift : shifts) {
                DrawState child = st;
                child.scope = &copy;
                child.m =
                    st.m * Affine2::Translate(pos + shift) * Affine2::Rotate(rot) * Affine2::Scale(sc, sc);
                BuildList(shapes, child, out, depth + 1);
            }
        }
    }

    // Checks all points even after a bad one, so that each mistake is reported. On failure the
    // list holds only the good points and must not be drawn.
    bool Points(const JsonNode& n, const Scope& scope, size_t minCount, std::vector<Vector2>& pts) {
        if (!n.IsArray() || n.Size() < minCount) {
            Error(n, "expected an array of at least " + std::to_string(minCount) + " points [x, y]");
            return false;
        }
        bool ok = true;
        for (size_t i = 0; i < n.Size(); ++i) {
            std::optional<Vector2> v = Vec(n[i], scope);
            if (v)
                pts.push_back(*v);
            else
                ok = false;
        }
        return ok;
    }

    bool PathContours(const JsonNode& n, std::vector<std::vector<Vector2>>& contours) {
        if (!n.IsString()) {
            Error(n, "expected path data in a string, like \"M 0 0 L 10 0 Q 10 10 0 10 Z\"");
            return false;
        }
        PathResult r = ParsePath(n.Raw()->get<std::string>());
        if (!r.error.empty()) {
            Error(n, "expected path data (M L H V Q C Z): " + r.error);
            return false;
        }
        contours = std::move(r.contours);
        return true;
    }

    // Must be asked before each shape is appended. The first refusal reports the limit and raises
    // the flag that stops the surrounding loops, and later refusals stay silent. The reported
    // error also means the sprite is dropped, not drawn in part.
    bool Room(const JsonNode& n, const std::vector<Shape>& out) {
        if (out.size() < MaxShapesPerSprite) return true;
        if (!tooMany)
            Error(n, "expected at most " + std::to_string(MaxShapesPerSprite) + " shapes in one sprite");
        tooMany = true;
        return false;
    }

    // Turns one leaf shape into entries of the shape list. Style and transform are copied from the
    // state, and the geometry stays in local coordinates. Stars, regular polygons and sectors
    // become plain polygons, so the rasterizer needs no special case for them.
    void BuildPrimitive(const JsonNode& n, const std::string& type, const DrawState& st,
                        std::vector<Shape>& out) {
        const Scope& scope = *st.scope;
        Shape s;
        s.transform = st.m;
        s.fill = st.fill;
        s.outline = st.outline;
        s.outlineWidth = st.outlineWidth;
        s.opacity = st.opacity;
        s.softness = st.soft;
        s.blend = st.blend;
        bool ok = OptVec(n, "center", scope, s.center);
        const float inf = std::numeric_limits<float>::max();
        if (type == "circle") {
            s.kind = ShapeKind::Circle;
            ok = Req(n, "radius", scope, s.radii.x, 0.0f) && ok;
        } else if (type == "ellipse") {
            s.kind = ShapeKind::Ellipse;
            ok = ReqVec(n, "radii", scope, s.radii, 0.0f) && ok;
        } else if (type == "box") {
            s.kind = ShapeKind::Box;
            ok = ReqVec(n, "size", scope, s.size, 0.0f) && ok;
            ok = Opt(n, "corner", scope, s.cornerRadius, 0.0f) && ok;
        } else if (type == "ring") {
            s.kind = ShapeKind::Ring;
            ok = Req(n, "radius", scope, s.radii.x, 0.0f) && ok;
            ok = Req(n, "width", scope, s.width, 0.0f) && ok;
        } else if (type == "arc") {
            s.kind = ShapeKind::Arc;
            ok = Req(n, "radius", scope, s.radii.x, 0.0f) && ok;
            ok = Req(n, "width", scope, s.width, 0.0f) && ok;
            ok = Req(n, "from", scope, s.fromDeg) && ok;
            ok = Req(n, "to", scope, s.toDeg) && ok;
        } else if (type == "polygon") {
            s.kind = ShapeKind::Polygon;
            // Each test adds 0 or 1, so the sum shows whether none, one or several of the three
            // forms were given.
            int given = n.Has("points") + n.Has("contours") + n.Has("d");
            if (given != 1) {
                Error(n, "expected exactly one of \"points\", \"contours\" or \"d\"");
                return;
            }
            if (n.Has("points")) {
                std::vector<Vector2> pts;
                ok = Points(n["points"], scope, 3, pts) && ok;
                s.contours.push_back(std::move(pts));
            } else if (n.Has("contours")) {
                JsonNode list = n["contours"];
                if (!list.IsArray() || list.Size() == 0) {
                    Error(list, "expected an array of point lists");
                    return;
                }
                for (size_t i = 0; i < list.Size(); ++i) {
                    std::vector<Vector2> pts;
                    ok = Points(list[i], scope, 3, pts) && ok;
                    s.contours.push_back(std::move(pts));
                }
            } else {
                ok = PathContours(n["d"], s.contours) && ok;
            }
            if (n.Has("fillRule")) {
                std::string rule = n["fillRule"].IsString() ? n["fillRule"].Raw()->get<std::string>() : "";
                if (rule == "nonzero")
                    s.fillRule = FillRule::NonZero;
                else if (rule == "evenodd")
                    s.fillRule = FillRule::EvenOdd;
                else {
                    Error(n["fillRule"], "expected \"nonzero\" or \"evenodd\"");
                    ok = false;
                }
            }
        } else if (type == "line") {
            s.kind = ShapeKind::Polyline;
            ok = Opt(n, "width", scope, s.width, 0.0f) && ok;
            if (n.Has("closed")) {
                if (n["closed"].Raw()->is_boolean())
                    s.closed = n["closed"].Raw()->get<bool>();
                else {
                    Error(n["closed"], "expected true or false");
                    ok = false;
                }
            }
            // The two are equal when both are present or both are missing, and either way the
            // outline is not clear.
            if (n.Has("points") == n.Has("d")) {
                Error(n, "expected exactly one of \"points\" or \"d\"");
                return;
            }
            std::vector<std::vector<Vector2>> lines;
            if (n.Has("points")) {
                std::vector<Vector2> pts;
                ok = Points(n["points"], scope, 2, pts) && ok;
                lines.push_back(std::move(pts));
            } else {
                ok = PathContours(n["d"], lines) && ok;
            }
            if (!ok) return;
            // Each contour of the path becomes a shape of its own with the same style, so a path
            // with three M commands adds three shapes and uses three places of the limit.
            for (auto& pts : lines) {
                Shape piece = s;
                piece.contours = {std::move(pts)};
                if (!Room(n, out)) return;
                out.push_back(std::move(piece));
            }
            return;
        } else if (type == "star" || type == "ngon" || type == "sector") {
            s.kind = ShapeKind::Polygon;
            float radius = 0.0f, angle = 90.0f;
            ok = Req(n, "radius", scope, radius, 0.0f) && ok;
            std::vector<Vector2> pts;
            if (type == "star") {
                int tips = 5;
                float inner = 0.0f;
                ok = OptInt(n, "tips", scope, tips, 2, 200, true) && ok;
                ok = Req(n, "inner", scope, inner, 0.0f) && ok;
                ok = Opt(n, "angle", scope, angle) && ok;
                // Outer and inner points alternate, starting with a tip. Five tips give ten points
                // 36 degrees apart, the even ones at the radius and the odd ones at the inner
                // radius. The test of ok keeps a rejected count out of the loop.
                for (int k = 0; k < tips * 2 && ok; ++k)
                    pts.push_back(s.center +
                                  Vector2::FromAngle(angle + k * 180.0f / tips) * (k % 2 ? inner : radius));
            } else if (type == "ngon") {
                int sides = 6;
                ok = OptInt(n, "sides", scope, sides, 3, 200, true) && ok;
                ok = Opt(n, "angle", scope, angle) && ok;
                // Spaces the corners evenly from the start angle: six sides put them 60 degrees
                // apart.
                for (int k = 0; k < sides && ok; ++k)
                    pts.push_back(s.center + Vector2::FromAngle(angle + k * 360.0f / sides) * radius);
            } else {
                float from = 0.0f, to = 0.0f;
                ok = Req(n, "from", scope, from, -inf, inf) && ok;
                ok = Req(n, "to", scope, to, -inf, inf) && ok;
                float span = to - from;
                // Both angles may be any size, since only their difference matters: from 300 to
                // 420 is a valid sector of 120 degrees.
                if (ok && (span <= 0.0f || span > 360.0f)) {
                    Error(n["to"], "expected \"to\" greater than \"from\" by at most 360 degrees");
                    ok = false;
                }
                if (ok) {
                    // One straight piece per 4 degrees, rounded up, and at least four. A span of
                    // 90 gives 23 pieces and so 24 points on the arc plus the centre; a span of 10
                    // would need only 3 and gets 4.
                    int steps = std::max(4, static_cast<int>(std::ceil(span / 4.0f)));
                    pts.push_back(s.center);
                    for (int k = 0; k <= steps; ++k)
                        pts.push_back(s.center + Vector2::FromAngle(from + span * k / steps) * radius);
                }
            }
            s.contours.push_back(std::move(pts));
        }
        if (!ok) return;
        if (!Room(n, out)) return;
        out.push_back(std::move(s));
    }

    // ---- definitions ----

    void Collect() {
        if (!root.IsObject()) {
            Error(root, "expected an object with \"sprites\"");
            return;
        }
        CheckKeys(root, {"sprites", "parts", "palettes", "defaults", "//"});
        JsonNode partsNode = root["parts"];
        if (partsNode.Exists() && !partsNode.IsObject()) Error(partsNode, "expected an object of parts");
        partsNode.ForEachMember([&](const std::string& name, const JsonNode& p) {
            if (name == "//") return;
            if (!p.IsObject()) {
                Error(p, "expected a part object with \"shapes\"");
                return;
            }
            CheckKeys(p, {"shapes", "params", "colors", "//"});
            if (!p["shapes"].IsArray()) Error(p["shapes"], "expected an array of shapes");
            parts[name] = p;
        });
        JsonNode palettesNode = root["palettes"];
        if (palettesNode.Exists() && !palettesNode.IsObject())
            Error(palettesNode, "expected an object of palettes");
        palettesNode.ForEachMember([&](const std::string& name, const JsonNode& p) {
            if (name == "//") return;
            if (!p.IsObject()) {
                Error(p, "expected a palette: an object of colours");
                return;
            }
            palettes[name] = p;
        });
        JsonNode defaultsNode = root["defaults"];
        if (defaultsNode.Exists()) {
            if (!defaultsNode.IsObject()) {
                Error(defaultsNode, "expected an object of defaults for every sprite");
            } else if (CheckKeys(defaultsNode, {"palette", "colors", "params", "ppu", "pivot", "outline",
                                                "outlineWidth", "border", "//"})) {
                // Marked abstract while the fields are read, so that the missing size and shapes
                // are not reported. The mark is then taken off because sprites start as copies of
                // this definition.
                defaults.abstract = true;
                defaults.node = defaultsNode;
                // Defaults that contain an error are not used at all; sprites without a base then
                // start from an empty definition.
                hasDefaults = ApplyOwn(defaults, defaultsNode);
                defaults.abstract = false;
            }
        }
        JsonNode sprites = root["sprites"];
        if (!sprites.IsArray()) {
            Error(sprites, "expected an array of sprites");
            return;
        }
        for (size_t i = 0; i < sprites.Size(); ++i) {
            JsonNode s = sprites[i];
            if (!s.IsObject()) {
                Error(s, "expected a sprite object");
                continue;
            }
            JsonNode idNode = s["id"];
            if (!idNode.IsString()) {
                Error(idNode, "expected the sprite's id: lower case letters, digits and underscores");
                continue;
            }
            std::string id = idNode.Raw()->get<std::string>();
            if (!ValidId(id)) {
                Error(idNode,
                      "expected an id of lower case letters, digits and underscores, starting with a letter, "
                      "found \"" +
                          id + "\"");
                continue;
            }
            // The first sprite with an id keeps it and later ones are skipped. Ids that clash only
            // through frame numbers are found later, in Build.
            if (defIndex.count(id)) {
                Error(idNode, "duplicate sprite id \"" + id + "\" (first defined at " +
                                  defs[defIndex[id]].node.Path() + ")");
                continue;
            }
            Definition d;
            d.id = id;
            d.node = s;
            // Stored as an index because the vector still grows here, and a pointer could be left
            // dangling.
            defIndex[id] = defs.size();
            defs.push_back(std::move(d));
        }
    }

    void MergePalette(Definition& d, const JsonNode& ref) {
        auto add = [&](const JsonNode& nameNode) {
            if (!nameNode.IsString()) {
                Error(nameNode, "expected a palette name");
                d.ok = false;
                return;
            }
            auto it = palettes.find(nameNode.Raw()->get<std::string>());
            if (it == palettes.end()) {
                Error(nameNode, "unknown palette \"" + nameNode.Raw()->get<std::string>() + "\"");
                d.ok = false;
                return;
            }
            it->second.ForEachMember([&](const std::string& key, const JsonNode& c) {
                if (key != "//") SetNamed(d.colors, key, c);
            });
        };
        // Several palettes merge in the order given, so a later one replaces colours of the same
        // name from an earlier one.
        if (ref.IsArray())
            for (size_t i = 0; i < ref.Size(); ++i) add(ref[i]);
        else
            add(ref);
    }

    void MergeNamed(Named& into, const JsonNode& obj, bool colors) {
        if (!obj.Exists()) return;
        if (!obj.IsObject()) {
            Error(obj, colors ? "expected an object of colours" : "expected an object of parameters");
            return;
        }
        obj.ForEachMember([&](const std::string& key, const JsonNode& v) {
            if (key != "//") SetNamed(into, key, v);
        });
    }

    // The fields a definition (or the file's "defaults") sets on top of what it started from.
    bool ApplyOwn(Definition& d, const JsonNode& n) {
        bool ok = true;
        if (n.Has("abstract")) {
            if (n["abstract"].Raw()->is_boolean())
                d.abstract = n["abstract"].Raw()->get<bool>();
            else {
                Error(n["abstract"], "expected true or false");
                ok = false;
            }
        }
        if (n.Has("size")) {
            JsonNode s = n["size"];
            int w = 0, h = 0;
            if (s.IsArray() && s.Size() == 2) {
                w = s[size_t{0}].AsInt(0, 1, MaxSpriteSide);
                h = s[size_t{1}].AsInt(0, 1, MaxSpriteSide);
            } else {
                Error(s, "expected the size in pixels [width, height], each from 1 to " +
                             std::to_string(MaxSpriteSide));
            }
            // A side that could not be read comes back as the fallback 0, which is below the
            // allowed minimum and so marks the failure.
            if (w <= 0 || h <= 0) ok = false;
            d.width = w;
            d.height = h;
        } else if (d.width == 0 && !d.abstract) {
            Error(n["size"], "expected the size in pixels [width, height]");
            ok = false;
        }
        if (n.Has("pivot")) {
            JsonNode p = n["pivot"];
            if (p.IsArray() && p.Size() == 2) {
                // A fallback value looks the same as one written in the file, so the only sign of
                // a bad number is that the error list has grown. The same comparison is used for
                // the pixels per unit and the frame count.
                size_t before = errors.Count();
                d.pivot = {p[size_t{0}].AsFloat(0.5f, 0.0f, 1.0f), p[size_t{1}].AsFloat(0.5f, 0.0f, 1.0f)};
                if (errors.Count() != before) ok = false;
            } else {
                Error(p, "expected the pivot [x, y] as fractions of the size, (0, 0) at the bottom left");
                ok = false;
            }
        }
        if (n.Has("ppu")) {
            size_t before = errors.Count();
            d.ppu = n["ppu"].AsFloat(100.0f, 1.0f, 10000.0f);
            if (errors.Count() != before) ok = false;
        }
        if (n.Has("scale")) d.scale = n["scale"];
        if (n.Has("rotation")) d.rotation = n["rotation"];
        if (n.Has("offset")) d.offset = n["offset"];
        // The palette goes in before the sprite's own colours, so a colour written under "colors"
        // replaces the palette's version.
        if (n.Has("palette")) MergePalette(d, n["palette"]);
        MergeNamed(d.colors, n["colors"], true);
        MergeNamed(d.params, n["params"], false);
        if (n.Has("frames")) {
            JsonNode f = n["frames"];
            // A new frame list replaces the inherited one completely; overrides of a base's frames
            // are not merged with it.
            d.frames.clear();
            d.framed = true;
            if (f.IsNumber()) {
                size_t before = errors.Count();
                int count = f.AsInt(1, 1, 256);
                if (errors.Count() != before) ok = false;
                d.frames.assign(static_cast<size_t>(count), Named{});
            } else if (f.IsArray() && f.Size() > 0) {
                for (size_t i = 0; i < f.Size(); ++i) {
                    Named overrides;
                    if (!f[i].IsObject()) {
                        Error(f[i], "expected an object of parameters for this frame");
                        ok = false;
                    }
                    MergeNamed(overrides, f[i], false);
                    d.frames.push_back(std::move(overrides));
                }
            } else {
                Error(f, "expected a frame count, or an array with an object of parameters per frame");
                ok = false;
            }
        }
        if (n.Has("shapes")) {
            JsonNode list = n["shapes"];
            // Given shapes replace the inherited ones. Shapes under "add" are appended afterwards,
            // so they are drawn after whatever is already in the list, whether inherited or just
            // read.
            d.shapes.clear();
            if (!list.IsArray()) {
                Error(list, "expected an array of shapes");
                ok = false;
            }
            for (size_t i = 0; i < list.Size(); ++i) d.shapes.push_back(list[i]);
        } else if (!n.Has("base") && !d.abstract) {
            Error(n["shapes"], "expected an array of shapes (or a \"base\" sprite to start from)");
            ok = false;
        }
        if (n.Has("add")) {
            JsonNode list = n["add"];
            if (!list.IsArray()) {
                Error(list, "expected an array of shapes to add");
                ok = false;
            }
            for (size_t i = 0; i < list.Size(); ++i) d.shapes.push_back(list[i]);
        }
        if (n.Has("silhouette")) d.silhouette = n["silhouette"];
        if (n.Has("border")) d.border = n["border"];
        if (n.Has("outline")) d.outline = n["outline"];
        if (n.Has("outlineWidth")) d.outlineWidth = n["outlineWidth"];
        return ok;
    }

    // Completes a definition once and remembers the result, first resolving its base by recursion.
    // It is safe to call repeatedly and in any order, so both Build and a sprite reference use it.
    bool Resolve(Definition& d) {
        if (d.resolved) return d.ok;
        // Reached only when a chain of bases leads back to a definition still in progress.
        // Returning false here ends the recursion, and each definition on the chain then fails in
        // turn.
        if (d.resolving) {
            Error(d.node["base"], "sprite \"" + d.id + "\" is its own base (through a chain of bases)");
            d.ok = false;
            return false;
        }
        d.resolving = true;
        // Refers to the member, not a copy, so after the whole definition is overwritten below it
        // reads the right JSON only because the node is put back.
        const JsonNode& n = d.node;
        bool ok =
            CheckKeys(n, {"id",       "base",       "abstract", "size",    "pivot",        "ppu",    "scale",
                          "rotation", "offset",     "palette",  "colors",  "params",       "frames", "shapes",
                          "add",      "silhouette", "border",   "outline", "outlineWidth", "//"});
        bool baseOk = true;
        if (n.Has("base")) {
            JsonNode baseNode = n["base"];
            std::string baseId = baseNode.IsString() ? baseNode.Raw()->get<std::string>() : "";
            int frame = -1;
            Definition* base = FindDefinition(baseId, frame);
            if (base == nullptr) {
                Error(baseNode, "unknown base sprite \"" + baseId + "\"");
                ok = baseOk = false;
            } else if (!Resolve(*base)) {
                ok = baseOk = false;
            } else if (frame >= 0 && (!base->framed || frame >= static_cast<int>(base->frames.size()))) {
                Error(baseNode, "sprite \"" + base->id + "\" has no frame " + std::to_string(frame));
                ok = baseOk = false;
            } else {
                std::string id = d.id;
                JsonNode node = d.node;
                bool resolving = d.resolving;
                // Takes over everything from the base, which is fully resolved at this point, and
                // then restores what belongs to this definition. Being abstract is not inherited,
                // so a sprite based on a template is built. The file's defaults need no separate
                // step, as the start of the chain already began from them.
                d = *base;
                d.id = id;
                d.node = node;
                d.resolving = resolving;
                d.resolved = false;
                d.abstract = false;
                if (frame >= 0) {
                    // Starting from one frame turns that frame's overrides into ordinary
                    // parameters, and the result is a single picture. The sprite's own parameters
                    // are merged later and can still replace them.
                    for (const auto& [k, v] : base->frames[static_cast<size_t>(frame)])
                        SetNamed(d.params, k, v);
                    d.fixedFrame = frame;
                    d.fixedFrameCount = static_cast<int>(base->frames.size());
                    d.framed = false;
                    d.frames.clear();
                }
            }
        } else if (hasDefaults) {
            std::string id = d.id;
            JsonNode node = d.node;
            d = defaults;
            d.id = id;
            d.node = node;
            d.resolving = true;
            d.resolved = false;
            d.abstract = false;
        }
        // Without its base the rest of a definition cannot be checked sensibly.
        if (baseOk) ok = ApplyOwn(d, n) && ok;
        d.ok = d.ok && ok;
        d.resolving = false;
        d.resolved = true;
        return d.ok;
    }

    // Evaluates one frame into a job without drawing any pixels. It carries on after an error so
    // that one run reports as much as possible, and returns nothing if any error was counted.
    std::optional<Job> BuildSprite(const Definition& d, size_t frame, const std::string& id) {
        // Scopes of the previous frame go away here. That is possible because its job holds only
        // evaluated values.
        scopes.clear();
        contextId = id;
        contextPath = d.node.Path();
        spriteErrors = 0;
        tooMany = false;
        Scope& rootScope = DefinitionScope(d, frame);
        DrawState st;
        st.scope = &rootScope;
        // Maps sprite space, centred with y pointing up, to pixels counted from the top left with
        // y pointing down. In a picture of 64 by 32, the point (0, 0) lands at (32, 16) and (10,
        // 5) at (42, 11). The sprite's own placement acts before this.
        st.m = Affine2::Translate({d.width * 0.5f, d.height * 0.5f}) * Affine2::Scale(1.0f, -1.0f) *
               RootPlacement(d, rootScope);
        if (d.outline.Exists()) {
            std::optional<Color> c = ColorValue(d.outline, rootScope);
            if (c) st.outline = *c;
        }
        if (d.outlineWidth.Exists()) {
            std::optional<float> v = NumberIn(d.outlineWidth, rootScope, 0.0f, 1000.0f);
            if (v) st.outlineWidth = *v;
        }

        Job job;
        job.info.id = id;
        job.info.image = Bitmap(d.width, d.height);
        job.info.pivot = d.pivot;
        job.info.pixelsPerUnit = d.ppu;
        for (const JsonNode& shape : d.shapes) BuildShape(shape, st, job.shapes, 0);

        if (d.silhouette.Exists()) {
            std::optional<Color> c = ColorValue(d.silhouette, rootScope);
            // A fully transparent colour means no silhouette, so a sprite can write "none" to
            // cancel one it inherited.
            if (c && c->a > 0.0f) job.silhouette = *c;
        }
        // The word "none" cancels an inherited border, which leaving the key out would not do.
        if (d.border.Exists() && !(d.border.IsString() && d.border.Raw()->get<std::string>() == "none")) {
            if (!d.border.IsObject()) {
                Error(d.border, "expected {\"color\": ..., \"width\": ...} or \"none\"");
            } else if (CheckKeys(d.border, {"color", "width", "//"})) {
                Border b;
                float width = 0.0f;
                std::optional<Color> c = ColorValue(d.border["color"], rootScope);
                if (Req(d.border, "width", rootScope, width, 0.0f, 16.0f) && c) {
                    b.color = *c;
                    b.width = width;
                    job.border = b;
                }
            }
        }
        // Cleared so that errors raised between sprites, while the next definition is resolved,
        // are not blamed on this one.
        contextId.clear();
        contextPath.clear();
        if (spriteErrors > 0) return std::nullopt;
        return job;
    }

    std::vector<SpriteInfo> Build() {
        Collect();
        std::vector<Job> jobs;
        // Collect made the written ids unique, but frames create new ones: frame 1 of "tank" is
        // named "tank_1" and may clash with a sprite of that name. The first one made is kept.
        std::map<std::string, std::string> made;  // id -> where it was defined
        for (Definition& d : defs) {
            // Abstract definitions are resolved, and so checked, but produce no picture of their
            // own.
            if (!Resolve(d) || d.abstract) continue;
            size_t frameCount = d.framed ? d.frames.size() : 1;
            for (size_t f = 0; f < frameCount; ++f) {
                std::string id = d.framed ? d.id + "_" + std::to_string(f) : d.id;
                auto [it, fresh] = made.emplace(id, d.node.Path());
                if (!fresh) {
                    Error(d.node["id"],
                          "duplicate sprite id \"" + id + "\" (also made by " + it->second + ")");
                    continue;
                }
                std::optional<Job> job = BuildSprite(d, f, id);
                if (job) jobs.push_back(std::move(*job));
            }
        }
        // Hands out job numbers. The atomic increment gives each number to exactly one thread, and
        // a thread stops when its number is past the end. The jobs vector must not change size
        // while the threads run.
        std::atomic<size_t> next{0};
        auto work = [&] {
            for (size_t i = next++; i < jobs.size(); i = next++) Rasterize(jobs[i]);
        };
        // The hardware count may be reported as 0, which the lower bound turns into 1. The calling
        // thread works too, so a count of 4 starts three more threads, and a count of 1 starts
        // none.
        unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
        std::vector<std::thread> pool;
        for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
        work();
        // Every picture is finished only after the joins, so nothing may be read from the jobs
        // before this point.
        for (std::thread& t : pool) t.join();
        std::vector<SpriteInfo> out;
        out.reserve(jobs.size());
        // Collected in job order, so the result follows the order of the file and does not depend
        // on which thread finished first.
        for (Job& j : jobs) out.push_back(std::move(j.info));
        return out;
    }
};

SpriteBuilder::SpriteBuilder(const JsonNode& root, std::string label, ContentErrors& errors)
    : impl_(std::make_unique<Impl>(root, std::move(label), errors)) {}

// Defined here, where Impl is a complete type, because destroying the owned Impl needs its full
// definition.
SpriteBuilder::~SpriteBuilder() = default;

std::vector<SpriteInfo> SpriteBuilder::Build() {
    return impl_->Build();
}

}  // namespace Engine
