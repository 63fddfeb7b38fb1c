/*
 * Chooses the user data folder from an override or the environment, and creates it on request.
 * Resolve only gathers the variables for ResolveFrom, which decides without touching the disk;
 * Ensure does the file system work.
 */
#include "engine/platform/UserDataDir.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {
constexpr const char* AppFolder = "holdout";

std::string EnvOrEmpty(const char* name) {
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

std::optional<std::filesystem::path> UserDataDir::Resolve(const std::filesystem::path& overrideDir) {
    return ResolveFrom(overrideDir, EnvOrEmpty("XDG_DATA_HOME"), EnvOrEmpty("HOME"));
}

std::optional<std::filesystem::path> UserDataDir::ResolveFrom(const std::filesystem::path& overrideDir,
                                                              const std::string& xdgDataHome,
                                                              const std::string& home) {
    if (!overrideDir.empty()) return overrideDir;
    if (!xdgDataHome.empty()) {
        std::filesystem::path xdg(xdgDataHome);
        if (xdg.is_absolute()) return xdg / AppFolder;
        // A relative value isn't fatal: control falls through to HOME.
        Log::Warn("XDG_DATA_HOME '{}' is not an absolute path; ignoring it", xdgDataHome);
    }
    if (!home.empty()) return std::filesystem::path(home) / ".local" / "share" / AppFolder;
    Log::Error("No user data folder: neither --data-dir, XDG_DATA_HOME nor HOME is set");
    return std::nullopt;
}

bool UserDataDir::Ensure(const std::filesystem::path& dir) {
    if (dir.empty()) {
        Log::Error("No user data folder given");
        return false;
    }
    // Walk up to the first folder that exists, then make the missing ones top-down, each owner-only.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path p = dir.lexically_normal();
    // "/a/b/" has an empty file name and its parent is "/a/b"; without this step the same folder
    // would be listed twice. The root "/" is left alone.
    if (p.has_relative_path() && !p.has_filename()) p = p.parent_path();  // drop a trailing separator
    while (!p.empty()) {
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0) {
            // stat follows symbolic links, so a link to a folder is accepted.
            if (!S_ISDIR(st.st_mode)) {
                Log::Error("User data folder '{}': '{}' is not a folder", dir.string(), p.string());
                return false;
            }
            break;
        }
        // Only ENOENT means that the folder is missing. Other errors, such as a denied search
        // permission, say nothing about whether it exists, so the walk stops.
        if (errno != ENOENT) {
            Log::Error("User data folder '{}': cannot inspect '{}': {}", dir.string(), p.string(),
                       std::strerror(errno));
            return false;
        }
        missing.push_back(p);
        std::filesystem::path parent = p.parent_path();
        // The root is its own parent, so this prevents an endless loop. A relative path ends with
        // an empty parent instead.
        if (parent == p) break;
        p = parent;
    }
    // The list runs from deepest to shallowest, so it is read backwards. If only /home/u exists
    // for /home/u/.local/share/holdout, the order is .local, share, holdout.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // EEXIST is tolerated because another process may create the folder between the stat and
        // this call.
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            Log::Error("Cannot create user data folder '{}': {}", it->string(), std::strerror(errno));
            return false;
        }
    }
    if (!missing.empty()) Log::Info("Created user data folder '{}'", dir.string());
    return true;
}

}  // namespace Engine
