/*
 * Runs one save file command in place of the game: export the save, write the pull history as CSV,
 * or import a save over the current one. RunSaveCommand opens the storage itself, does the one job
 * and returns 0 when it was done, or 1 when it was refused, failed or declined. Import is the only
 * one that asks, after a table comparing both saves. The streams are passed in, so input and
 * messages need not be the console's.
 */
#include "app/SaveCommands.h"

#include <iomanip>
#include <istream>
#include <ostream>

#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/screens/SmallWidgets.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/persistence/SaveFile.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"

namespace app {

namespace sf = game::savefile;

namespace {

void PrintSummaries(std::ostream& out, const sf::Summary& now, const sf::Summary& file) {
    const struct {
        const char* label;
        long long now, file;
    } rows[] = {
        {"Glimmerstones", now.primos, file.primos},
        {"Pink fates", now.fates, file.fates},
        {"Blue fates", now.fatesBlue, file.fatesBlue},
        {"Starglitter", now.starglitter, file.starglitter},
        {"Characters and weapons owned", now.owned, file.owned},
        {"Bred characters", now.bred, file.bred},
        {"Wishes made", now.pulls, file.pulls},
    };
    // A width holds for the next item only and is set again for each cell, while left and right
    // stay in force until changed. The longest label has 28 characters and fits the 30 column.
    out << std::left << std::setw(30) << "" << std::right << std::setw(12) << "now" << std::setw(16) << "from the file"
        << "\n";
    for (const auto& r : rows)
        out << std::left << std::setw(30) << r.label << std::right << std::setw(12) << r.now << std::setw(16) << r.file << "\n";
}

// Only the four spellings below mean yes; an empty line, other text or the end of the input means
// no. The flush makes the question visible before the wait for an answer.
bool Asked(std::istream& in, std::ostream& out) {
    out << "Replace the whole save with the file's? The current one goes to the backups first. [y/N] " << std::flush;
    std::string answer;
    if (!std::getline(in, answer)) return false;
    return answer == "y" || answer == "Y" || answer == "yes" || answer == "Yes";
}

}  // namespace

// Expects exactly one of the three file names to be set, which ParseCommandLine ensures once
// SaveCommand() is true. The export branches return early, and whatever is left is treated as an
// import.
int RunSaveCommand(const CommandLine& cl, const GameServicesOptions& options, std::istream& in, std::ostream& out,
                   std::ostream& err) {
    // A file that will be refused is refused before the save is even opened.
    std::optional<sf::Archive> archive;
    if (!cl.importFile.empty()) {
        auto read = sf::ReadArchiveFile(cl.importFile);
        if (!read.archive) {
            err << "glimmerfold: " << sf::RefusalText(read.refusal) << " (" << read.detail << ")\n";
            return 1;
        }
        archive = std::move(read.archive);
    }
    const std::string dataDir = SaveFolder(options);
    if (dataDir.empty()) {
        err << "glimmerfold: no folder for the save files (set --data-dir)\n";
        return 1;
    }
    platform::storage::StorageSettings settings;
    settings.dataDir = dataDir;
    // The password comes from the same place as in InstallGameServices, so both open the save with
    // the same one.
    settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    auto opened = platform::storage::Storage::Open(settings);
    if (!opened.storage) {
        err << "glimmerfold: " << opened.error << "\n";
        return 1;
    }
    platform::storage::Storage& storage = *opened.storage;
    std::string error;

    if (!cl.exportFile.empty()) {
        if (!sf::ExportSave(storage, cl.exportFile, BuildVersion(), error)) {
            err << "glimmerfold: the save could not be exported: " << error << "\n";
            return 1;
        }
        out << "Exported the save of " << dataDir << " to " << cl.exportFile << "\n";
        return 0;
    }

    if (!cl.exportHistoryFile.empty()) {
        // The catalogue serves only to put names and rarities to ids, so failing to load it is
        // reported but does not stop the command.
        auto loaded = game::LoadCatalogue(game::CatalogueFolderUnder(options.assetRoot));
        game::CharacterMap items;
        if (loaded.ok()) {
            items = game::BuildCharRef(loaded.catalogue->WepData, loaded.catalogue->CharData, loaded.catalogue->MCData,
                                       loaded.catalogue->CharAloy);
        } else {
            // Still worth having: ids stand in for the names.
            err << "glimmerfold: the catalogue cannot be read (" << loaded.error << "); items are shown by id\n";
        }
        const std::string csv =
            sf::HistoryCsv(platform::storage::ReadSaveContent(storage), [&](std::int32_t id) -> std::optional<sf::ItemInfo> {
                // An id that is absent, or has a null entry, yields no item info. After a failed
                // catalogue load the map is empty and each id ends up here.
                auto it = items.find(id);
                if (it == items.end() || !it->second) return std::nullopt;
                return sf::ItemInfo{it->second->Name, it->second->Rarity};
            });
        if (!platform::storage::WriteFileAtomically(cl.exportHistoryFile, csv, error)) {
            err << "glimmerfold: the history could not be written: " << error << "\n";
            return 1;
        }
        out << "Wrote the wish history to " << cl.exportHistoryFile << "\n";
        return 0;
    }

    // archive holds a value here, since an import that could not be read has returned above. The
    // table is printed with --yes too.
    PrintSummaries(out, sf::Summarize(platform::storage::ReadSaveContent(storage)), sf::Summarize(archive->content));
    // With --yes the question is skipped and the input is not read. Declining returns 1, so a
    // calling script can tell it from a finished import.
    if (!cl.yes && !Asked(in, out)) {
        out << "Nothing was changed.\n";
        return 1;
    }
    std::string backup;
    if (!sf::ImportSave(storage, *archive, BuildVersion(), error, &backup)) {
        err << "glimmerfold: the save could not be imported: " << error << "; nothing was changed\n";
        return 1;
    }
    out << "Imported " << cl.importFile << "; the save before it is in " << backup << "\n";
    return 0;
}

}  // namespace app
