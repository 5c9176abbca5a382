#pragma once
// DBLocal: the game's one way into its saved records.
//
//   general database ("314")     owned characters, pull history; a game reset wipes it
//   persistent database ("123")  bred characters, unlocked banners, looked-up user ids
//
// plus three small services the screens reach through the same object: the
// picture loader with its never-emptied cache (getPath), the item-name table
// (getItemNameById) and the time conversions. The daily reset timers
// (TimeToNext, SetNext18Hr) are class-wide and keep their times in the
// preference store.
//
// Sections: lifetime · opening and migrations · characters · pull history ·
// user ids · unlocked banners · clearing · pictures · item names · times ·
// reset timers · storage notice · saving.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/persistence/BannerHistory.h"
#include "game/persistence/MyCharacterSave.h"
#include "game/catalogue/CharacterDataTree.h"

namespace platform::storage {
class DocumentDb;
class Storage;
}  // namespace platform::storage
namespace platform::assets {
class AssetSystem;
}

namespace game {

using TexturePtr = std::shared_ptr<engine::Texture>;

class DBLocal {
public:
    // ---- lifetime
    // The live instance: found among the existing ones, else created (and
    // kept alive across scene reloads). Never null.
    static DBLocal& Instance();
    // Installs `db` as the live instance, owned by the surviving holder; the
    // one it held before is destroyed. Tests use it to start from scratch.
    static void Replace(std::unique_ptr<DBLocal> db);

    // A DBLocal made while another is live is a duplicate: it never becomes
    // the instance and does nothing of its own (the scene removes it).
    DBLocal();
    ~DBLocal();
    DBLocal(const DBLocal&) = delete;
    DBLocal& operator=(const DBLocal&) = delete;
    bool IsDuplicate() const { return duplicate_; }

    // Where Init finds the open save files and where pictures and texts come
    // from; both default to the game's shared ones.
    void UseStorage(platform::storage::Storage* storage) { storage_ = storage; }
    void UseAssets(platform::assets::AssetSystem* assets) { assets_ = assets; }

    bool didInit = false;
    platform::storage::DocumentDb* GeneralDB = nullptr;
    platform::storage::DocumentDb* PersistentDB = nullptr;
    std::map<std::string, TexturePtr> texList;
    std::map<std::string, std::string> itemDict;

    // ---- opening and migrations
    void Init();
    void InitGeneralDB();
    void InitPersistentDB();

    // ---- characters
    void SaveCharacterInfo(const CharacterDataTree& ch);
    std::optional<std::vector<MyCharacterSave>> ReadAllCharacterInfo();
    void SaveCursedCharInfo(const CharacterDataTree& ch);
    std::optional<std::vector<MyCharacterSave>> ReadAllCursedCharInfo();

    // ---- pull history
    void SavePullHistory(const BannerHistory& bann);
    std::optional<BannerHistory> ReadPullHistory(std::string_view bannerType);

    // ---- looked-up user ids
    void SaveUidToDict(const std::string& uid, const std::string& nick);
    std::map<std::string, std::string> ReadAllSavedUids();
    void ClearAllSearchedUids();

    // ---- unlocked banners
    bool CheckIfBannerUnlocked(float bannerId);
    void SaveAddUnlockedBanner(float bannerId);

    // ---- clearing (game reset)
    void ClearGeneralDB();

    // ---- pictures: "Assets/Art/" + path + file + ".png"
    void getPath(const std::string& path, const std::string& file, std::function<void(TexturePtr)> done);

    // ---- item names from "Text/artifactSetNameEn"
    std::string getItemNameById(const std::string& itemId);

    // ---- times
    using TimePoint = std::chrono::system_clock::time_point;
    static const TimePoint EpochStart;
    static std::int64_t ConvertDateTimeToTimestamp(TimePoint date);
    static TimePoint ConvertLongToTimestamp(std::int64_t timestamp);

    // ---- reset timers (the key is the caller's; the mail reward uses "NextSpamReset")
    static std::string TimeToNext(const std::string& type);
    static void SetNext18Hr(const std::string& type, const std::function<void(bool)>& didCheat);

    // ---- storage notice
    // The localisation key of the one-sentence notice the main screen shows
    // when a save file could not be read at start and a fresh one was begun,
    // or when a set-aside save was brought back; nullopt when there is
    // nothing to tell. Cleared once shown.
    static constexpr const char* kStorageRecoveredKey = "StorageRecovered";
    // When a save set aside by an earlier start was brought back instead.
    static constexpr const char* kStorageBroughtBackKey = "StorageBroughtBack";
    std::optional<std::string> PendingStorageNotice() const;
    void StorageNoticeShown();
    // A notice for the next start of the main screen (a scene reload after
    // the whole save was replaced), by localisation key; it comes before the
    // open's own. StorageNoticeShown clears it.
    void QueueStorageNotice(std::string key) { queuedNotice_ = std::move(key); }
    // The English of a storage notice key, for a table that lacks it.
    static const char* StorageNoticeFallback(std::string_view key);

    // ---- saving
    // The notice for a disk that refuses the saves (full, or read-only).
    static constexpr const char* kSaveFailedKey = "StorageSaveFailed";
    static constexpr const char* kSaveFailedText =
        "Your progress could not be saved: the disk is full or read-only.";
    // Whether saves are being refused now, and how many runs of refusals
    // there have been (a new number: the player has not been told yet).
    bool SavingFails() const;
    int SaveFailureRuns() const;
    // While saves are refused, whether they are taken again (tries one).
    bool RetrySaving();
    // `reload` runs after every refused frame, once the stored counters are
    // back in the preference cache; it lives as long as `owner`.
    void WatchRefusedSaves(std::weak_ptr<const void> owner, std::function<void()> reload);

private:
    platform::storage::Storage* StorageInUse() const;
    platform::assets::AssetSystem& AssetsInUse() const;
    enum class LegacyPick { All, AuthoredOnly, BredOnly };
    void MigrateLegacy(platform::storage::DocumentDb& db, const char* legacy, LegacyPick pick);

    bool duplicate_ = false;
    bool noticeShown_ = false;
    std::optional<std::string> queuedNotice_;
    platform::storage::Storage* storage_ = nullptr;
    platform::assets::AssetSystem* assets_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
