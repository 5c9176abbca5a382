/*
 * Walks the sources of the four layers, pulls the include lines out as text and turns each one
 * that breaks a layering rule into a Violation. An include is first sorted by its leading folder:
 * a project folder is judged by layer order, anything else by the third-party library it belongs
 * to. Rules about a single include are settled as the file is read. Loops between the folders of
 * game/ need the whole graph, so edges are collected on the way and searched once all files are
 * done. Nothing is preprocessed, so an include inside an #if block counts whatever the condition.
 */
#include "tools/layers/LayerRules.h"

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string_view>

namespace glimmer::layers {

namespace fs = std::filesystem;

namespace {

// --- Layers -----------------------------------------------------------------

enum class Layer { Engine, Platform, Game, App, Free, Outside };

// Maps a leading folder name to its layer. CheckSourceTree compares the results with >, so the
// enumerators from Engine to App must stay in order from the lowest layer to the highest.
Layer LayerOf(std::string_view top) {
    if (top == "engine") return Layer::Engine;
    if (top == "platform") return Layer::Platform;
    if (top == "game") return Layer::Game;
    if (top == "app") return Layer::App;
    if (top == "tools" || top == "tests" || top == "bench") return Layer::Free;
    return Layer::Outside;
}

// --- Third-party libraries ----------------------------------------------------

enum class Lib { None, Sdl, SdlTtf, SdlImage, SdlMixer, SqlCipher, OpenSsl, Curl, Json, Cairo, Icu, Test, Bench };

// substr clamps the length, so a string shorter than the prefix compares unequal instead of
// reading past its end.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Tells the library from the header's path, with or without the SDL2/ folder: "SDL2/SDL_image.h"
// becomes "SDL_image.h" and gives SdlImage. The ttf, image and mixer tests must come before the
// general "SDL_" test, which would otherwise claim their headers as plain SDL. Standard and
// unknown headers give None, which the caller lets pass.
Lib LibOf(std::string_view name) {
    if (StartsWith(name, "SDL2/")) name.remove_prefix(5);
    if (StartsWith(name, "SDL_ttf")) return Lib::SdlTtf;
    if (StartsWith(name, "SDL_image")) return Lib::SdlImage;
    if (StartsWith(name, "SDL_mixer")) return Lib::SdlMixer;
    if (name == "SDL.h" || StartsWith(name, "SDL_")) return Lib::Sdl;
    if (name == "sqlite3.h" || name == "sqlite3ext.h" || StartsWith(name, "sqlcipher/")) return Lib::SqlCipher;
    if (StartsWith(name, "openssl/")) return Lib::OpenSsl;
    if (StartsWith(name, "curl/")) return Lib::Curl;
    if (StartsWith(name, "nlohmann/")) return Lib::Json;
    if (name == "cairo.h" || StartsWith(name, "cairo/") || StartsWith(name, "cairo-")) return Lib::Cairo;
    if (StartsWith(name, "unicode/")) return Lib::Icu;
    if (StartsWith(name, "gtest/") || StartsWith(name, "gmock/")) return Lib::Test;
    if (StartsWith(name, "benchmark/")) return Lib::Bench;
    return Lib::None;
}

const char* LibName(Lib lib) {
    switch (lib) {
        case Lib::Sdl: return "SDL2";
        case Lib::SdlTtf: return "SDL2_ttf";
        case Lib::SdlImage: return "SDL2_image";
        case Lib::SdlMixer: return "SDL2_mixer";
        case Lib::SqlCipher: return "SQLCipher";
        case Lib::OpenSsl: return "OpenSSL";
        case Lib::Curl: return "libcurl";
        case Lib::Json: return "nlohmann-json";
        case Lib::Cairo: return "cairo";
        case Lib::Icu: return "ICU";
        case Lib::Test: return "GoogleTest";
        case Lib::Bench: return "Google Benchmark";
        case Lib::None: break;
    }
    return "";
}

// Linked privately by their layer, so never in a header a layer above sees.
bool IsImplementationDetail(Lib lib) {
    // nlohmann-json is left out because headers may include it. cairo and the test libraries need
    // no entry: WhereAllowed refuses them in every layer, so the header check is not reached for
    // them.
    return lib == Lib::Sdl || lib == Lib::SdlTtf || lib == Lib::SdlImage || lib == Lib::SdlMixer ||
           lib == Lib::SqlCipher || lib == Lib::OpenSsl || lib == Lib::Curl || lib == Lib::Icu;
}

// Where a library may be seen: "" when `folder` (the layer's subfolder) may
// include it, else where it may be.
std::string WhereAllowed(Layer layer, const std::string& folder, Lib lib) {
    // Gives "" when the file sits in the one permitted subfolder, else the text naming that place.
    // The callers test the layer first, so a folder called storage in another layer gains nothing.
    auto onlyIn = [&](const char* sub, const char* where) { return folder == sub ? std::string() : std::string(where); };
    switch (lib) {
        case Lib::Json: return {};
        case Lib::Sdl:
            return layer == Layer::Engine || layer == Layer::Platform ? std::string() : "engine/ and platform/";
        case Lib::SdlTtf:
        case Lib::SdlImage: return layer == Layer::Engine ? std::string() : "engine/";
        case Lib::SdlMixer: return layer == Layer::Platform ? std::string() : "platform/";
        case Lib::SqlCipher:
        case Lib::OpenSsl:
            return layer == Layer::Platform ? onlyIn("storage", "platform/storage/") : "platform/storage/";
        case Lib::Curl: return layer == Layer::Platform ? onlyIn("http", "platform/http/") : "platform/http/";
        case Lib::Icu: return layer == Layer::Engine ? onlyIn("render", "engine/render/") : "engine/render/";
        case Lib::Cairo:
        case Lib::Test:
        // Refused without looking at the layer, since only files of engine/, platform/, game/ and
        // app/ are ever asked about.
        case Lib::Bench: return "tools/, tests/ and bench/";
        case Lib::None: break;
    }
    return {};
}

// --- Reading includes ---------------------------------------------------------

struct Include {
    // Counted from 1, as editors do.
    int line = 0;
    std::string raw;   // "x" or <x>
    std::string name;  // x
};

std::vector<Include> ReadIncludes(const fs::path& file) {
    std::vector<Include> out;
    std::ifstream in(file);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // A view into text, valid only until the next getline; what is kept is copied into strings
        // below.
        std::string_view s = text;
        auto skipBlanks = [&s] {
            while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
        };
        skipBlanks();
        if (s.empty() || s.front() != '#') continue;
        s.remove_prefix(1);
        skipBlanks();
        // Also matches longer words such as include_next; those drop out below, because the next
        // character is then neither a quote nor an angle bracket.
        if (!StartsWith(s, "include")) continue;
        s.remove_prefix(7);
        skipBlanks();
        if (s.empty() || (s.front() != '"' && s.front() != '<')) continue;
        const char close = s.front() == '"' ? '"' : '>';
        // The search starts at 1 to step over the opening quote, which is the same character as
        // the closing one.
        const std::size_t end = s.find(close, 1);
        if (end == std::string_view::npos) continue;
        // For "a/B.h" in quotes the closing quote is at index 6, so raw takes 7 characters and
        // name the 5 between the quotes.
        out.push_back({lineNo, std::string(s.substr(0, end + 1)), std::string(s.substr(1, end - 1))});
    }
    return out;
}

bool IsSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".inl" || ext == ".cpp" || ext == ".cc";
}

bool IsHeader(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".inl";
}

// The first and second components of a '/' path ("game/wish/X.h": game, wish).
std::pair<std::string, std::string> TopAndFolder(std::string_view path) {
    // A file directly in a layer has no folder: "game/X.h" gives game and "". Deeper levels are
    // ignored, so "game/a/b/X.h" belongs to folder a.
    const std::size_t a = path.find('/');
    if (a == std::string_view::npos) return {std::string(path), {}};
    const std::size_t b = path.find('/', a + 1);
    std::string folder = b == std::string_view::npos ? std::string() : std::string(path.substr(a + 1, b - a - 1));
    return {std::string(path.substr(0, a)), folder};
}

// --- Loops between the folders of game/ ----------------------------------------

struct Edge {
    // Kept for every include behind a graph edge, so that a loop found later can be reported at
    // each line that takes part in it.
    std::string file;
    Include include;
};

// The folders reachable from `from` back to `to` through the graph, as the
// shortest path "from -> ... -> to"; empty when there is none.
std::vector<std::string> ShortestPath(const std::map<std::string, std::set<std::string>>& graph, const std::string& from,
                                      const std::string& to) {
    // Breadth-first search. The map holds the folder each one was first reached from and doubles
    // as the visited set; the start points to itself.
    std::map<std::string, std::string> cameFrom;
    std::deque<std::string> queue{from};
    cameFrom[from] = from;
    while (!queue.empty()) {
        const std::string at = queue.front();
        queue.pop_front();
        if (at == to) {
            std::vector<std::string> path{to};
            // Walks back from the goal to the start, hence the reverse afterwards.
            for (std::string step = to; step != from;) {
                step = cameFrom[step];
                path.push_back(step);
            }
            std::reverse(path.begin(), path.end());
            return path;
        }
        const auto it = graph.find(at);
        // A folder that includes no other folder of game/ has no entry in the graph.
        if (it == graph.end()) continue;
        // emplace fails for a folder already seen, which keeps the first and so shortest way to it
        // and lets the search end on a graph with loops.
        for (const std::string& next : it->second)
            if (cameFrom.emplace(next, at).second) queue.push_back(next);
    }
    return {};
}

}  // namespace

std::vector<Violation> CheckSourceTree(const fs::path& root) {
    std::vector<Violation> out;
    std::map<std::string, std::set<std::string>> gameGraph;
    std::map<std::pair<std::string, std::string>, std::vector<Edge>> gameEdges;

    for (const char* top : {"engine", "platform", "game", "app"}) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && IsSource(entry.path())) files.push_back(entry.path());
        // Directory iteration has no defined order; sorting makes the edges gather in the same
        // order on each run.
        std::sort(files.begin(), files.end());

        for (const fs::path& path : files) {
            // generic_string gives '/' on every platform, which TopAndFolder and the reported
            // paths rely on.
            const std::string rel = fs::relative(path, root).generic_string();
            const auto [fileTop, fileFolder] = TopAndFolder(rel);
            const Layer layer = LayerOf(fileTop);
            for (const Include& inc : ReadIncludes(path)) {
                auto report = [&](std::string why) { out.push_back({rel, inc.line, inc.raw, std::move(why)}); };
                const auto [incTop, incFolder] = TopAndFolder(inc.name);
                // A name without a slash is never a project file, even if it happens to equal a
                // layer's name.
                const Layer target = inc.name.find('/') == std::string::npos ? Layer::Outside : LayerOf(incTop);

                if (target == Layer::Free) {
                    report(fileTop + "/ may not include " + incTop + "/: only tools/, tests/ and bench/ reach into everything");
                    continue;
                }
                if (target != Layer::Outside) {
                    // Relies on the order of the enum: game/ included from engine/ is higher and
                    // reported, engine/ from app/ is lower and fine. Free and Outside stand above
                    // App in the enum, so both must have been dealt with before this comparison.
                    if (target > layer)
                        report(fileTop + "/ may not see " + incTop +
                               "/: layers point down only (app -> game -> platform -> engine)");
                    // Files directly in game/ have no folder and take no part in the graph.
                    if (layer == Layer::Game && target == Layer::Game && !fileFolder.empty() && !incFolder.empty()) {
                        // Includes within one folder are no edge, so a folder cannot form a loop
                        // with itself.
                        if (incFolder != fileFolder) {
                            gameGraph[fileFolder].insert(incFolder);
                            gameEdges[{fileFolder, incFolder}].push_back({rel, inc});
                        }
                        if (inc.name == "game/wish/MainWishViewController.h" && fileFolder != "wish")
                            report("panels see the main screen through the interfaces in game/host/, not its own header");
                    }
                    continue;
                }

                const Lib lib = LibOf(inc.name);
                if (lib == Lib::None) continue;
                // The place is checked before the kind of file, so an include in the wrong place
                // gets that message alone, even in a header.
                const std::string where = WhereAllowed(layer, fileFolder, lib);
                if (!where.empty())
                    report(std::string(LibName(lib)) + " headers are not for " + fileTop + "/" +
                           (fileFolder.empty() ? "" : fileFolder + "/") + " (only " + where + ")");
                else if (IsImplementationDetail(lib) && IsHeader(path))
                    report(std::string(LibName(lib)) +
                           " is linked privately: include it from a .cpp file, never from a header a layer above sees");
            }
        }
    }

    // An edge a -> b is part of a loop when b leads back to a.
    for (const auto& [key, edges] : gameEdges) {
        const auto& [from, to] = key;
        // With a -> b, b -> c and c -> a, the edge a -> b yields the path b, c, a and the text
        // "game/a -> game/b -> game/c -> game/a". The other two edges report the same loop from
        // their own starting points.
        const std::vector<std::string> back = ShortestPath(gameGraph, to, from);
        if (back.empty()) continue;
        std::string loop = "game/" + from;
        for (const std::string& step : back) loop += " -> game/" + step;
        for (const Edge& e : edges) out.push_back({e.file, e.include.line, e.include.raw, "include loop between the folders of game/: " + loop});
    }

    // Loop violations were appended after all the others; sorting puts them back among the lines
    // of their files.
    std::sort(out.begin(), out.end(), [](const Violation& a, const Violation& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return out;
}

std::string Describe(const Violation& v) {
    return v.file + ":" + std::to_string(v.line) + ": #include " + v.include + ": " + v.why;
}

}  // namespace glimmer::layers
