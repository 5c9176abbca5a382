#pragma once
// A JSON-lines file (the analytics log) read back, one object per line.

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glimmer_test {

inline std::vector<nlohmann::json> ReadJsonLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

}  // namespace glimmer_test
