// A save file as a player could hand it over: any bytes. Reading never
// throws; a file it takes has content the storage would accept, and written
// out again that content reads back the same.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/persistence/SaveFile.h"
#include "platform/storage/SaveContent.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace sf = game::savefile;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const sf::ReadResult read = sf::ParseArchive(text);
    if (!read.archive) {
        if (read.refusal == sf::Refusal::None) __builtin_trap();  // refused without a reason
        return 0;
    }
    if (!platform::storage::CheckSaveContent(read.archive->content).empty()) __builtin_trap();
    const std::string again = sf::ArchiveText(read.archive->content, "fuzz", std::chrono::system_clock::time_point{});
    const sf::ReadResult reread = sf::ParseArchive(again);
    if (!reread.archive || reread.archive->content != read.archive->content) __builtin_trap();
    return 0;
}
