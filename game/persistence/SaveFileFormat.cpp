/*
 * Turns a save's JSON content into archive text sealed with a SHA-256 checksum, and turns such
 * text back into an Archive or a reason for refusing it. ReadArchiveFile loads the bytes and hands
 * them to ParseArchive, which checks syntax, format tag, version, checksum and content in that
 * order, so the refusal names the first test that failed. ArchiveText and ParseArchive both hash
 * through ChecksummedText; changing how it writes JSON would make archives already exported read
 * as edited.
 */
#include "game/persistence/SaveFile.h"

// The file's format: reading and writing its text, nothing else (no storage,
// no log), so the parser can be fuzzed on its own.

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/storage/SaveContent.h"

namespace game::savefile {

namespace fs = std::filesystem;

namespace {

// The text the checksum covers: the archive without its checksum, compact.
std::string ChecksummedText(Json archive) {
    // The archive arrives by value, so this erase leaves the caller's object and its iterators
    // intact; with no sha256 yet, as in ArchiveText, it does nothing. Keys come out sorted and
    // without whitespace, so re-indenting a file or reordering its keys keeps the checksum valid.
    archive.erase("sha256");
    return archive.dump(-1, ' ', false, Json::error_handler_t::strict);
}

// A text field of the file, or empty; never throws on another type.
std::string TextField(const Json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

ReadResult Refuse(Refusal r, std::string detail) {
    ReadResult out;
    out.refusal = r;
    out.detail = std::move(detail);
    return out;
}

}  // namespace

std::string UtcText(TimePoint t, const char* format) {
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[64];
    // strftime returns 0 when the result does not fit the 64 bytes, which gives an empty string.
    return std::string(buf, std::strftime(buf, sizeof buf, format, &tm));
}

// ---- reading ---------------------------------------------------------------

const char* RefusalKey(Refusal r) {
    switch (r) {
        case Refusal::None: return "";
        case Refusal::Unreadable: return "SaveRefusedUnreadable";
        case Refusal::Damaged: return "SaveRefusedDamaged";
        case Refusal::Edited: return "SaveRefusedEdited";
        case Refusal::Foreign: return "SaveRefusedForeign";
        case Refusal::Newer: return "SaveRefusedNewer";
    }
    // Reached for a value outside the enumeration; the switch has no default, so a compiler can
    // warn about a new refusal left without a key.
    return "";
}

const char* RefusalText(Refusal r) {
    switch (r) {
        case Refusal::None: return "";
        case Refusal::Unreadable: return "This file cannot be read; nothing was imported.";
        case Refusal::Damaged: return "This file is damaged or incomplete; nothing was imported.";
        case Refusal::Edited: return "This file was changed after it was exported; nothing was imported.";
        case Refusal::Foreign: return "This file is not a saved game; nothing was imported.";
        case Refusal::Newer: return "This save comes from a newer version of the game; update the game to import it.";
    }
    return "";
}

ReadResult ParseArchive(std::string_view text) {
    Json archive = Json::parse(text.begin(), text.end(), nullptr, false);
    if (archive.is_discarded()) return Refuse(Refusal::Damaged, "not complete JSON");
    if (!archive.is_object() || TextField(archive, "format") != kFormatTag)
        return Refuse(Refusal::Foreign, "no save format tag");
    int version = kFormatVersion;
    if (auto v = archive.find("formatVersion"); v != archive.end()) {
        // A version written as 1.0 or "1" is refused here, since neither is stored as an integer.
        if (!v->is_number_integer() || v->get<std::int64_t>() < 1) return Refuse(Refusal::Foreign, "a format version that is no number");
        // Tested before the checksum and content, so a file with version 2 is reported as newer
        // even if this build could not verify the rest.
        if (v->get<std::int64_t>() > kFormatVersion)
            return Refuse(Refusal::Newer, "format version " + v->dump() + ", this build reads " + std::to_string(kFormatVersion));
        version = v->get<int>();
    }
    const auto sum = archive.find("sha256");
    if (sum == archive.end() || !sum->is_string()) return Refuse(Refusal::Edited, "no checksum");
    std::string checked;
    try {
        checked = ChecksummedText(archive);
    } catch (const Json::exception&) {
        return Refuse(Refusal::Damaged, "text that is not UTF-8");
    }
    if (platform::storage::Sha256Hex(checked) != sum->get<std::string>()) return Refuse(Refusal::Edited, "checksum mismatch");
    // A missing content becomes an empty object, and CheckSaveContent then decides whether that is
    // acceptable.
    Json content = archive.contains("content") ? archive["content"] : Json::object();
    if (auto why = platform::storage::CheckSaveContent(content); !why.empty()) return Refuse(Refusal::Damaged, why);
    ReadResult out;
    out.archive = Archive{version, TextField(archive, "gameVersion"), TextField(archive, "exportedAt"),
                          std::move(content)};
    return out;
}

ReadResult ReadArchiveFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return Refuse(Refusal::Unreadable, "not a plain file: " + path);
    std::ifstream in(path, std::ios::binary);
    if (!in) return Refuse(Refusal::Unreadable, "cannot open " + path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return Refuse(Refusal::Unreadable, "cannot read " + path);
    return ParseArchive(text);
}

std::string ArchiveText(const Json& content, std::string_view gameVersion, TimePoint now) {
    Json archive = {{"format", kFormatTag},
                    {"formatVersion", kFormatVersion},
                    {"gameVersion", std::string(gameVersion)},
                    {"exportedAt", IsoUtc(now)},
                    {"content", content}};
    // Hashed over the other five fields. The strict dump throws a Json::exception when a string is
    // not valid UTF-8, and nothing here catches it, so callers have to.
    archive["sha256"] = platform::storage::Sha256Hex(ChecksummedText(archive));
    return archive.dump(1, '\t', false, Json::error_handler_t::strict) + "\n";
}

}  // namespace game::savefile
