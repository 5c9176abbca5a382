/*
 * Lists the matching regular files of one folder with their write times, sorts them newest first
 * and deletes those past the allowance.
 */
#include "platform/share/ShareFolder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform::share {

namespace fs = std::filesystem;

void PruneSharePictures(const std::string& dir, std::size_t keep) {
    struct Picture {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Picture> pictures;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("glimmerfold") || !name.ends_with(".png")) continue;
        // Each entry gets its own error code: a file that vanishes or cannot be examined is
        // skipped, while an error in ec would end the walk.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        const auto written = it->last_write_time(fileEc);
        if (!fileEc) pictures.push_back({it->path(), written});
    }
    if (pictures.size() <= keep) return;
    // Newest first; equal times fall back to the name so the choice is stable.
    std::sort(pictures.begin(), pictures.end(), [](const Picture& a, const Picture& b) {
        return a.written != b.written ? a.written > b.written : a.path < b.path;
    });
    // With keep at 3 and five pictures, indexes 3 and 4 go, the two oldest.
    for (std::size_t i = keep; i < pictures.size(); ++i) fs::remove(pictures[i].path, ec);
}

}  // namespace platform::share
