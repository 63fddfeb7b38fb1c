#pragma once
// Where the game keeps what it remembers between launches: the profile store and its key file.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

class UserDataDir {
public:
    // The folder the game uses: the --data-dir override when one is given, else $XDG_DATA_HOME/holdout,
    // else $HOME/.local/share/holdout. Reads the environment; nullopt (logged) when none of them gives a
    // usable folder.
    static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& overrideDir);

    // The same choice from explicit values (empty text counts as unset). A relative $XDG_DATA_HOME is
    // ignored, as the XDG base directory rules ask.
    static std::optional<std::filesystem::path> ResolveFrom(const std::filesystem::path& overrideDir,
                                                            const std::string& xdgDataHome,
                                                            const std::string& home);

    // Makes the folder and any missing parents, each new one owner-only (0700). A folder that already
    // exists keeps its permissions. False (logged) when the folder cannot be made or is not a folder.
    static bool Ensure(const std::filesystem::path& dir);
};

}  // namespace Engine
