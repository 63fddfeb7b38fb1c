#pragma once
// Where the analytics and attribution services put what they send: one JSON object per line, either
// appended to a file (analytics.jsonl in the user data folder) or kept in memory (tests, runs without a
// data folder). Every line is flushed as it is written, so a crash loses at most the line being written.
// Text that is not valid UTF-8 is written with replacement characters; line breaks inside strings are
// escaped, so a line is always exactly one object.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

class JsonLinesSink {
public:
    // Appends to `file`, creating it owner-only (0600) when missing. A file that cannot be opened is
    // logged once; the lines are then dropped.
    static std::unique_ptr<JsonLinesSink> ToFile(const std::filesystem::path& file);
    static std::unique_ptr<JsonLinesSink> InMemory();

    ~JsonLinesSink();
    JsonLinesSink(const JsonLinesSink&) = delete;
    JsonLinesSink& operator=(const JsonLinesSink&) = delete;

    // Writes `object` as one line, its keys in the order given; false when it could not be written.
    bool Write(const nlohmann::ordered_json& object);

    // The lines written so far (kept in memory mode only).
    const std::vector<std::string>& Lines() const { return lines_; }
    const std::filesystem::path& FilePath() const { return path_; }
    bool IsInMemory() const { return path_.empty(); }

    // The current UTC time as "2026-01-31T12:00:00Z", for the lines' time stamps.
    static std::string UtcNow();

private:
    JsonLinesSink() = default;

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool reportedFailure_ = false;
    bool brokenLine_ = false;  // a write failed part-way: the next line starts on a fresh line
    std::vector<std::string> lines_;
};

}  // namespace Engine
