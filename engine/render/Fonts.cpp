/*
 * Looks up a fixed chain of font files by name, maps each file it needs into memory once, and
 * opens SDL_ttf fonts from those bytes per face, size, bold and italic. Init must succeed first:
 * until then Font returns null and FaceFor returns 0. FaceFor probes the chain through Font and
 * remembers its answer per character and weight. Open fonts go on reading the mapped bytes, so a
 * mapping has to outlive the fonts made from it. Changing the CJK variant closes the affected
 * fonts, and Font reopens them on demand.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// One link of the chain. The package is only used in the error text, and cjk marks the files whose
// collection index follows the current variant.
struct Wanted {
    const char* regular;
    const char* bold;
    const char* package;
    bool cjk;
};

// Order matters: the Latin face sets the look and the line metrics; Thai and
// CJK fill their scripts; DejaVu catches symbols and arrows the others lack.
constexpr Wanted kChain[] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "fonts-noto-core", false},
    {"NotoSansThai-Regular.ttf", "NotoSansThai-Bold.ttf", "fonts-noto-core", false},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "fonts-noto-cjk", true},
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "fonts-dejavu-core", false},
};

// Keys are bare file names, so it does not matter in which subdirectory a distribution puts a
// font.
std::map<std::string, std::string> IndexFontFiles(const std::vector<std::string>& roots) {
    std::map<std::string, std::string> found;
    for (const auto& root : roots) {
        std::error_code ec;
        std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec);
        // A root that cannot be opened is passed over; the other roots still count.
        if (ec) continue;
        for (const auto end = std::filesystem::recursive_directory_iterator(); it != end; it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file(ec)) continue;
            // emplace keeps the first file of a name, so earlier roots win over later ones.
            found.emplace(it->path().filename().string(), it->path().string());
        }
    }
    return found;
}

}  // namespace

FontLibrary& FontLibrary::Shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    // Fonts are closed only if SDL_ttf is still up; at process exit it may not be.
    if (TTF_WasInit() != 0) {
        for (auto& [key, font] : open_) TTF_CloseFont(font);
        // Only once no font reads them any more.
        for (auto& [path, file] : files_)
            if (file.data != nullptr) munmap(const_cast<void*>(file.data), file.size);
    }
}

// Pointers into files_ stay valid when more files are added, because a std::map never moves its
// entries. Null means the file could not be mapped, now or on an earlier call.
const FontLibrary::MappedFile* FontLibrary::Map(const std::string& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second.data != nullptr ? &it->second : nullptr;
    MappedFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        // mmap refuses a length of zero, so an empty file counts as a failure here. The mapping
        // stays valid after the descriptor is closed.
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
            void* p = mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                file.data = p;
                file.size = static_cast<std::size_t>(st.st_size);
            }
        }
        ::close(fd);
    }
    // A failure is remembered too, so a broken file is not retried per size.
    auto& kept = files_[path] = file;
    return kept.data != nullptr ? &kept : nullptr;
}

bool FontLibrary::Init(std::string& error) {
    if (tried_) {
        error = initError_;
        return ready_;
    }
    tried_ = true;
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        initError_ = std::string("the font renderer SDL2_ttf failed to start: ") + TTF_GetError();
        error = initError_;
        return false;
    }
    std::vector<std::string> roots;
    // Added before the system directory so that its files take precedence over installed ones of
    // the same name.
    if (const char* extra = std::getenv("GLIMMER_FONT_DIR"); extra != nullptr && *extra != '\0') roots.emplace_back(extra);
    roots.emplace_back("/usr/share/fonts");
    const auto files = IndexFontFiles(roots);
    for (const auto& w : kChain) {
        const auto reg = files.find(w.regular);
        if (reg == files.end()) {
            initError_ = std::string("font ") + w.regular + " not found under /usr/share/fonts: install the Debian package " +
                         w.package;
            error = initError_;
            return false;
        }
        // A missing bold file is no error: the regular path is stored twice, and Font takes equal
        // paths as the sign to embolden the face itself.
        const auto bold = files.find(w.bold);
        chain_.push_back({reg->second, bold != files.end() ? bold->second : reg->second, 0, w.cjk});
    }
    // Set only once the whole chain is found, so a chain left half filled by a failure is never
    // drawn from.
    ready_ = true;
    return true;
}

void FontLibrary::SetCjkVariant(int variant) {
    // An unchanged variant returns before the generation moves, so labels are not redrawn for
    // nothing.
    if (variant < 0 || variant > 3 || variant == cjkVariant_) return;
    cjkVariant_ = variant;
    ++generation_;
    // Already opened CJK faces stay cached under their old index; drop them.
    for (auto it = open_.begin(); it != open_.end();) {
        const int face = std::get<0>(it->first);
        if (chain_[static_cast<std::size_t>(face)].cjk) {
            TTF_CloseFont(it->second);
            it = open_.erase(it);
        } else {
            ++it;
        }
    }
}

void FontLibrary::SetCjkVariantForLanguage(std::string_view language) {
    if (language == "Japanese") SetCjkVariant(0);
    else if (language == "Korean") SetCjkVariant(1);
    else if (language == "Chinese (Simplified)") SetCjkVariant(2);
    else if (language == "Chinese (Traditional)") SetCjkVariant(3);
}

// The cache key holds the requested style, so a regular and a bold font of one face are separate
// entries even when both come from the same file.
TTF_Font* FontLibrary::Font(int face, int pixelSize, bool bold, bool italic) {
    if (!ready_ || face < 0 || static_cast<std::size_t>(face) >= chain_.size()) return nullptr;
    if (pixelSize < 1) pixelSize = 1;
    const auto key = std::make_tuple(face, pixelSize, bold, italic);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    const Face& f = chain_[static_cast<std::size_t>(face)];
    const long index = f.cjk ? cjkVariant_ : 0;
    const MappedFile* file = Map(bold ? f.bold : f.regular);
    if (file == nullptr) return nullptr;
    // SDL reads straight from the mapping and makes no copy.
    SDL_RWops* rw = SDL_RWFromConstMem(file->data, static_cast<int>(file->size));
    if (rw == nullptr) return nullptr;
    // The 1 hands rw over to SDL_ttf, which closes it with the font, or at once if opening fails.
    TTF_Font* font = TTF_OpenFontIndexRW(rw, 1, pixelSize, index);
    if (font == nullptr) return nullptr;
    if (bold && f.bold == f.regular) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    // Adds to the current style, so an emboldened face keeps its bold bit.
    if (italic) TTF_SetFontStyle(font, TTF_GetFontStyle(font) | TTF_STYLE_ITALIC);
    open_.emplace(key, font);
    return font;
}

int FontLibrary::FaceFor(char32_t codepoint, bool bold) {
    if (!ready_) return 0;
    // The lowest bit is the weight, the rest the character: 'A' (65) gives 130 for regular and 131
    // for bold.
    const std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 1) | (bold ? 1u : 0u);
    if (auto it = faceOf_.find(key); it != faceOf_.end()) return it->second;
    // Stands if no face has the character. A face whose font cannot be opened is passed over like
    // one lacking the glyph.
    int chosen = static_cast<int>(chain_.size()) - 1;
    for (std::size_t i = 0; i < chain_.size(); ++i) {
        // Glyph coverage does not depend on size; probe at a small one.
        TTF_Font* font = Font(static_cast<int>(i), 16, bold, false);
        if (font != nullptr && TTF_GlyphIsProvided32(font, codepoint) != 0) {
            chosen = static_cast<int>(i);
            break;
        }
    }
    faceOf_.emplace(key, chosen);
    return chosen;
}

}  // namespace engine
