#pragma once
// Where the game keeps its files: the per-user data folder (saves) and a
// cache folder inside it (share images). The app sets the data folder from
// --data-dir when given; otherwise the platform's per-user folder is used.

#include <string>
#include <string_view>

namespace platform::paths {

// The per-user data folder, created when missing. Empty when the platform
// gives none and none was set.
std::string DataDir();
void SetDataDir(std::string dir);
// The same folder, named without creating it (for --help).
std::string DataDirName();

// The cache folder for files handed to other programs, created when
// missing: "cache" under the data folder unless set. Empty when there is no
// data folder either.
std::string CacheDir();
void SetCacheDir(std::string dir);

// The folder holding the running program (for the default asset root);
// argv0's folder when the platform cannot tell.
std::string ProgramDir(const char* argv0);

// "--data-dir DIR" or "--data-dir=DIR" among the program's arguments.
std::string DataDirFromArgs(int argc, const char* const* argv);

}  // namespace platform::paths
