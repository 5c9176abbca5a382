#pragma once
// The fonts every text of the game is set in: a chain of faces, the first one
// that has a character draws it, so one label can mix Latin, Cyrillic, Thai,
// Hangul, kana and Han. The faces come from Debian font packages; a missing
// one is reported with the package to install.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontLibrary {
public:
    // The process-wide library (fonts are read-only, shared by every label).
    static FontLibrary& Shared();

    // Finds and opens the faces once; later calls return the first outcome.
    bool Init(std::string& error);
    bool Ready() const { return ready_; }
    const std::string& InitError() const { return initError_; }

    // Han characters look different per language: 0 Japanese, 1 Korean,
    // 2 Simplified Chinese, 3 Traditional Chinese.
    void SetCjkVariant(int variant);
    // The variant for a language of the localisation table ("Japanese",
    // "Korean", "Chinese (Simplified)", "Chinese (Traditional)"); other
    // languages keep the current one.
    void SetCjkVariantForLanguage(std::string_view language);
    // Changes whenever glyph shapes may have changed; labels compare it to
    // know their picture is stale.
    std::uint64_t generation() const { return generation_; }

    std::size_t FaceCount() const { return chain_.size(); }
    // The face to draw this character with; the last face when none has it
    // (it shows its missing-glyph box).
    int FaceFor(char32_t codepoint, bool bold);
    // Opened on first use, kept for the life of the process.
    TTF_Font* Font(int face, int pixelSize, bool bold, bool italic);
    // How many font files have been mapped: each file once, however many
    // sizes and styles are opened from it.
    std::size_t FilesMapped() const { return files_.size(); }

    ~FontLibrary();

private:
    struct Face {
        std::string regular;
        std::string bold;  // may equal regular
        int collectionIndex = 0;
        bool cjk = false;
    };
    // A font file mapped into memory once; every size opened from it reads
    // the same pages instead of opening and parsing the file again.
    struct MappedFile {
        const void* data = nullptr;
        std::size_t size = 0;
    };
    FontLibrary() = default;
    const MappedFile* Map(const std::string& path);

    std::vector<Face> chain_;
    std::map<std::tuple<int, int, bool, bool>, TTF_Font*> open_;
    std::map<std::string, MappedFile> files_;
    std::unordered_map<std::uint64_t, int> faceOf_;
    int cjkVariant_ = 2;
    std::uint64_t generation_ = 1;
    bool tried_ = false;
    bool ready_ = false;
    std::string initError_;
};

}  // namespace engine
