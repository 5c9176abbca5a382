// The layer rules on small planted trees: each case writes a few files and
// names the includes that must be reported (and only those).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/storage/TempDir.h"
#include "tools/layers/LayerRules.h"

namespace {

namespace fs = std::filesystem;
using glimmer::layers::CheckSourceTree;
using glimmer::layers::Describe;

struct File {
    const char* path;
    const char* text;
};

struct Case {
    const char* name;
    std::vector<File> files;
    // "file:line" of every violation expected, with a word its reason holds.
    std::vector<std::pair<const char*, const char*>> expected;
};

void Plant(const fs::path& root, const std::vector<File>& files) {
    for (const File& f : files) {
        const fs::path p = root / f.path;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << f.text;
    }
}

TEST(LayerRules, ReportsExactlyTheIncludesThatBreakARule) {
    const std::vector<Case> cases = {
        {"downward includes and tools/tests/bench reaching anywhere are fine",
         {{"engine/core/A.h", "#include <vector>\n#include \"engine/core/B.h\"\n"},
          {"platform/x/P.cpp", "#include \"engine/core/A.h\"\n"},
          {"game/wish/W.cpp", "#include \"platform/x/P.h\"\n#include \"engine/core/A.h\"\n#include <nlohmann/json.hpp>\n"},
          {"app/M.cpp", "#include \"game/wish/W.h\"\n#include \"game/wish/MainWishViewController.h\"\n"},
          {"tests/T.cpp", "#include \"app/M.h\"\n#include <SDL.h>\n#include <sqlite3.h>\n#include <cairo.h>\n"},
          {"tools/x/X.cpp", "#include \"app/M.h\"\n#include <curl/curl.h>\n"}},
         {}},
        {"an include pointing up a layer",
         {{"engine/core/A.h", "#pragma once\n#include \"app/Settings.h\"\n"},
          {"platform/x/P.cpp", "  #  include \"game/wish/W.h\"\n"},
          {"game/ui/U.cpp", "#include \"app/screens/S.h\"\n"}},
         {{"engine/core/A.h:2", "layers point down"}, {"game/ui/U.cpp:1", "layers point down"},
          {"platform/x/P.cpp:1", "layers point down"}}},
        {"a layer reaching into tests or tools",
         {{"game/wish/W.cpp", "#include \"tests/support/Helper.h\"\n"}, {"engine/ui/U.cpp", "#include \"tools/odds/X.h\"\n"}},
         {{"engine/ui/U.cpp:1", "tools/"}, {"game/wish/W.cpp:1", "tests/"}}},
        {"commented-out includes are not includes",
         {{"engine/core/A.cpp", "// #include \"app/Settings.h\"\n/* #include <sqlite3.h> */\n"}},
         {}},
        {"third-party headers where the layer should not see them",
         {{"game/wish/W.cpp", "#include <SDL.h>\n#include <SDL2/SDL_mixer.h>\n#include <sqlite3.h>\n#include <curl/curl.h>\n"},
          {"app/A.cpp", "#include <SDL.h>\n#include <cairo.h>\n"},
          {"engine/render/R.cpp", "#include <SDL.h>\n#include <SDL_ttf.h>\n#include <sqlite3.h>\n#include <SDL_mixer.h>\n"},
          {"platform/audio/M.cpp", "#include <SDL_mixer.h>\n#include <sqlite3.h>\n#include <gtest/gtest.h>\n"},
          {"platform/storage/S.cpp", "#include <sqlite3.h>\n#include <openssl/evp.h>\n#include <curl/curl.h>\n"},
          {"platform/http/H.cpp", "#include <curl/curl.h>\n"}},
         {{"app/A.cpp:1", "SDL2"}, {"app/A.cpp:2", "cairo"},
          {"engine/render/R.cpp:3", "SQLCipher"}, {"engine/render/R.cpp:4", "SDL2_mixer"},
          {"game/wish/W.cpp:1", "SDL2"}, {"game/wish/W.cpp:2", "SDL2_mixer"},
          {"game/wish/W.cpp:3", "SQLCipher"}, {"game/wish/W.cpp:4", "libcurl"},
          {"platform/audio/M.cpp:2", "platform/storage/"}, {"platform/audio/M.cpp:3", "GoogleTest"},
          {"platform/storage/S.cpp:3", "platform/http/"}}},
        {"a privately linked library in a header",
         {{"engine/render/R.h", "#include <SDL.h>\n"}, {"platform/storage/S.h", "#include <sqlite3.h>\n#include <nlohmann/json.hpp>\n"}},
         {{"engine/render/R.h:1", "linked privately"}, {"platform/storage/S.h:1", "linked privately"}}},
        {"ICU only behind the text layout's .cpp files",
         {{"engine/render/T.cpp", "#include <unicode/brkiter.h>\n"},
          {"engine/render/T.h", "#include <unicode/plurrule.h>\n"},
          {"engine/core/C.cpp", "#include <unicode/brkiter.h>\n"},
          {"platform/localization/L.cpp", "#include <unicode/plurrule.h>\n"}},
         {{"engine/core/C.cpp:1", "engine/render/"}, {"engine/render/T.h:1", "linked privately"},
          {"platform/localization/L.cpp:1", "engine/render/"}}},
        {"two game folders including each other",
         {{"game/wish/W.cpp", "#include \"game/rewards/R.h\"\n#include \"game/catalogue/C.h\"\n"},
          {"game/rewards/R.cpp", "#include \"game/catalogue/C.h\"\n#include \"game/wish/W.h\"\n"}},
         {{"game/rewards/R.cpp:2", "game/rewards -> game/wish -> game/rewards"},
          {"game/wish/W.cpp:1", "game/wish -> game/rewards -> game/wish"}}},
        {"a loop through three folders",
         {{"game/a/A.h", "#include \"game/b/B.h\"\n"},
          {"game/b/B.h", "#include \"game/c/C.h\"\n"},
          {"game/c/C.cpp", "#include \"game/a/A.h\"\n#include \"game/d/D.h\"\n"},
          {"game/d/D.h", "#include \"game/catalogue/X.h\"\n"}},
         {{"game/a/A.h:1", "game/a -> game/b -> game/c -> game/a"},
          {"game/b/B.h:1", "game/b -> game/c -> game/a -> game/b"},
          {"game/c/C.cpp:1", "game/c -> game/a -> game/b -> game/c"}}},
        {"a panel including the main screen itself",
         {{"game/breeder/B.cpp", "#include \"game/wish/MainWishViewController.h\"\n"},
          {"game/wish/BannerView.cpp", "#include \"game/wish/MainWishViewController.h\"\n"}},
         {{"game/breeder/B.cpp:1", "game/host/"}}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glimmer_test::TempDir dir;
        Plant(dir.path(), c.files);
        const auto found = CheckSourceTree(dir.path());
        std::string all;
        for (const auto& v : found) all += Describe(v) + "\n";
        ASSERT_EQ(found.size(), c.expected.size()) << all;
        for (std::size_t i = 0; i < found.size(); ++i) {
            const std::string at = found[i].file + ":" + std::to_string(found[i].line);
            EXPECT_EQ(at, c.expected[i].first) << all;
            EXPECT_NE(found[i].why.find(c.expected[i].second), std::string::npos) << Describe(found[i]);
        }
    }
}

TEST(LayerRules, ADescriptionNamesFileLineIncludeAndReason) {
    glimmer_test::TempDir dir;
    Plant(dir.path(), {{"engine/core/A.h", "#include \"app/Settings.h\"\n"}});
    const auto found = CheckSourceTree(dir.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(Describe(found[0]),
              "engine/core/A.h:1: #include \"app/Settings.h\": engine/ may not see app/: layers point down only "
              "(app -> game -> platform -> engine)");
}

}  // namespace
