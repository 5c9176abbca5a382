// glimmerfold-layers SOURCE_DIR: lists every include that breaks the layer
// rules (see LayerRules.h) and fails when there is one. Run by ctest.

#include <cstdio>
#include <filesystem>

#include "tools/layers/LayerRules.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: glimmerfold-layers SOURCE_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    if (!std::filesystem::is_directory(root / "engine")) {
        std::fprintf(stderr, "glimmerfold-layers: %s holds no engine/ folder\n", argv[1]);
        return 2;
    }
    const auto violations = glimmer::layers::CheckSourceTree(root);
    for (const auto& v : violations) std::printf("%s\n", glimmer::layers::Describe(v).c_str());
    if (!violations.empty()) {
        std::printf("%zu include(s) break the layer rules\n", violations.size());
        return 1;
    }
    return 0;
}
