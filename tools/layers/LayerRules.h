#pragma once
// The layer rules of the source tree, checked from the includes alone:
//
//   1. Layers depend downwards only: app -> game -> platform -> engine. A
//      file of a layer includes nothing of a layer above it, nor anything
//      of tools/, tests/ or bench/ (which may include anything).
//   2. No include loops between the folders of game/; and no game/ file
//      outside wish/ includes the main screen's own header: panels see the
//      main screen through the interfaces in game/host/.
//   3. Third-party headers only where their layer may see them:
//        engine/    SDL2, SDL2_ttf, SDL2_image; nlohmann-json
//        platform/  SDL2, SDL2_mixer; SQLCipher and OpenSSL in storage/
//                   only; libcurl in http/ only; nlohmann-json
//        game/, app/  nlohmann-json only
//      SDL, SQLCipher, OpenSSL and libcurl are implementation details of
//      their layer, linked privately: they appear in .cpp files only, never
//      in a header that a layer above could include. cairo, GoogleTest and
//      Google Benchmark belong to tools/, tests/ and bench/.
//
// An include is a line that starts (after blanks) with `#include` or
// `# include`; commented-out includes are not seen.

#include <filesystem>
#include <string>
#include <vector>

namespace glimmer::layers {

struct Violation {
    std::string file;     // relative to the source root, '/' separated
    int line = 0;
    std::string include;  // as written, with its quotes or brackets
    std::string why;
};

// Every violation below `root` (the folder holding engine/, platform/,
// game/, app/), sorted by file and line.
std::vector<Violation> CheckSourceTree(const std::filesystem::path& root);

// "file:line: #include X: why"
std::string Describe(const Violation& v);

}  // namespace glimmer::layers
