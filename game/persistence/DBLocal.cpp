/*
 * Keeps the player's records in two document databases and moves records from older collections
 * into them. Init opens the general database (authored characters, pull history) and then the
 * persistent one (bred characters, looked-up ids, unlocked banners); methods that find their
 * database pointer null store nothing and return an empty result. Character saves are routed
 * between the two by id, which the migrations rely on as well. The object is reached through
 * Instance, and it also caches textures and item names and passes on the state of the storage
 * beneath it.
 */
#include "game/persistence/DBLocal.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "game/persistence/StoredDocuments.h"
#include "platform/assets/AssetSystem.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/Storage.h"

namespace game {

using platform::storage::Collection;
using platform::storage::DocumentDb;
using Json = nlohmann::json;

namespace {

constexpr const char* kCharacters = "MyCharacterInfo";
constexpr const char* kHistory = "MyBannerHistory";
constexpr const char* kLegacyCharacters = "MyCharacters";
constexpr const char* kCursed = "MyCursedCharInfo";
constexpr const char* kUnlocked = "UnlockedBanners";
constexpr const char* kUids = "UidSave";
constexpr const char* kLegacyCursed = "MyCursedChars";

// Stand-in for searching the loaded scene: every DBLocal alive, in order of
// creation, and the holder object that survives scene reloads.
std::vector<DBLocal*>& LiveObjects() {
    // A static inside the function is built on first use, so a DBLocal created during start-up
    // finds the list ready whatever the order of initialisation.
    static std::vector<DBLocal*> live;
    return live;
}
DBLocal*& InstanceSlot() {
    static DBLocal* instance = nullptr;
    return instance;
}
std::unique_ptr<DBLocal>& Holder() {
    static std::unique_ptr<DBLocal> holder;
    return holder;
}

std::vector<MyCharacterSave> ReadAll(Collection col) {
    std::vector<MyCharacterSave> out;
    for (const auto& doc : col.FindAll()) out.push_back(docs::ToCharacter(doc));
    return out;
}

}  // namespace

// ---- lifetime --------------------------------------------------------------------

DBLocal::DBLocal() {
    LiveObjects().push_back(this);
    // The first object takes the slot. One created while the slot is filled is marked as a
    // duplicate, which Instance passes over when it searches the live objects.
    if (InstanceSlot()) {
        duplicate_ = true;
    } else {
        InstanceSlot() = this;
    }
}

DBLocal::~DBLocal() {
    auto& live = LiveObjects();
    // Leaving the list matters as much as emptying the slot: Instance searches the list when the
    // slot is empty and could otherwise hand out a destroyed object.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    InstanceSlot() = nullptr;
}

// Tries the slot, then the oldest live object that is not a duplicate, and creates one in the
// holder only when both fail. The result is therefore never null, but a newly created object has
// not been through Init.
DBLocal& DBLocal::Instance() {
    if (DBLocal* db = InstanceSlot()) return *db;
    for (DBLocal* db : LiveObjects()) {
        if (!db->duplicate_) {
            InstanceSlot() = db;
            return *db;
        }
    }
    Holder() = std::make_unique<DBLocal>();
    Holder()->duplicate_ = false;
    InstanceSlot() = Holder().get();
    return *Holder();
}

void DBLocal::Replace(std::unique_ptr<DBLocal> db) {
    // The old object has to go first, because its destructor empties the slot and would wipe out
    // the new entry if it ran later. The new object was probably built while the old one held the
    // slot and so carries the duplicate mark, which is cleared next. Passing null leaves holder
    // and slot empty, and the next Instance call searches or creates again.
    Holder().reset();
    if (db) db->duplicate_ = false;
    InstanceSlot() = db.get();
    Holder() = std::move(db);
}

// A storage set on this object takes precedence over the shared one. The result can be null, so
// callers check it before use.
platform::storage::Storage* DBLocal::StorageInUse() const {
    return storage_ ? storage_ : platform::storage::Shared();
}

platform::assets::AssetSystem& DBLocal::AssetsInUse() const {
    return assets_ ? *assets_ : platform::assets::Shared();
}

// ---- opening and migrations ----------------------------------------------------------

void DBLocal::Init() {
    if (didInit) return;
    // Set before anything is opened, so a later Init does nothing even when the storage was not
    // available the first time.
    didInit = true;
    // The general database has to come first: the persistent step ends by moving bred characters
    // out of the general one's legacy collection.
    InitGeneralDB();
    InitPersistentDB();
}

void DBLocal::InitGeneralDB() {
    engine::Log::Line("DBLOCAL::::InitGeneralDB");
    platform::storage::Storage* storage = StorageInUse();
    if (!storage) {
        engine::Log::Warn("DBLOCAL:::: the save files are not open");
        return;
    }
    GeneralDB = &storage->General();
    GeneralDB->GetCollection(kHistory).EnsureIndex("BannerType");
    Collection characters = GeneralDB->GetCollection(kCharacters);
    characters.EnsureIndex("CharID");
    // The copy runs only while the new collection is empty, so records already saved there are not
    // overwritten by legacy ones.
    if (characters.Count() >= 1) return;
    engine::Log::Line("copy over normal chars ONCE");
    MigrateLegacy(*GeneralDB, kLegacyCharacters, LegacyPick::AuthoredOnly);
}

void DBLocal::InitPersistentDB() {
    engine::Log::Line("DBLOCAL::::InitPersistentDB");
    platform::storage::Storage* storage = StorageInUse();
    if (!storage) return;
    PersistentDB = &storage->Persistent();
    PersistentDB->GetCollection(kUnlocked).EnsureIndex("_id");
    PersistentDB->GetCollection(kUids).EnsureIndex("_id");
    Collection cursed = PersistentDB->GetCollection(kCursed);
    cursed.EnsureIndex("CharID");
    if (cursed.Count() < 1) {
        engine::Log::Line("copy over cursed chars ONCE");
        // Everything in this collection is taken, whatever its id; SaveCharacterInfo then sorts
        // each record into the database it belongs to.
        MigrateLegacy(*PersistentDB, kLegacyCursed, LegacyPick::All);
    }
    // Bred characters met in the legacy general collection were kept there
    // until now: saving them earlier, with the persistent database still
    // closed, would have dropped them.
    if (GeneralDB) MigrateLegacy(*GeneralDB, kLegacyCharacters, LegacyPick::BredOnly);
}

// Moves the chosen records one at a time through the normal save path. If the general legacy
// collection holds one authored and one bred character, the AuthoredOnly pass moves the first and
// leaves the second, which the BredOnly pass picks up once the persistent database is open.
void DBLocal::MigrateLegacy(DocumentDb& db, const char* legacy, LegacyPick pick) {
    Collection old = db.GetCollection(legacy);
    old.EnsureIndex("CharID");
    for (const auto& doc : old.FindAll()) {
        const CharacterDataTree ch = docs::ToLegacyRecord(doc);
        if (pick == LegacyPick::AuthoredOnly && !IsAuthoredId(ch.CharID)) continue;
        if (pick == LegacyPick::BredOnly && IsAuthoredId(ch.CharID)) continue;
        // Saved before the old entry is deleted, so an interruption between the two steps leaves
        // the record in at least one collection. The save reports no failure, so the target
        // database must be open before this runs.
        SaveCharacterInfo(ch);
        old.DeleteMany("CharID", ch.CharID);
    }
}

// ---- characters --------------------------------------------------------------------

void DBLocal::SaveCharacterInfo(const CharacterDataTree& ch) {
    // The id alone decides the database: anything but an authored id goes to the persistent one,
    // which ClearGeneralDB does not touch.
    if (!IsAuthoredId(ch.CharID)) {
        engine::Log::Line("saving cursed char instead");
        SaveCursedCharInfo(ch);
        return;
    }
    if (!GeneralDB) {
        engine::Log::Line("generalDB is null??");
        return;
    }
    Collection col = GeneralDB->GetCollection(kCharacters);
    const Json doc = docs::FromCharacter(MyCharacterSave(ch));
    if (col.Exists("CharID", ch.CharID)) {
        col.Update(doc);
    } else {
        col.Insert(doc);
    }
}

std::optional<std::vector<MyCharacterSave>> DBLocal::ReadAllCharacterInfo() {
    // No value means that the database is not open, while an empty list means that no characters
    // are stored; callers can tell the two apart.
    if (!GeneralDB) return std::nullopt;
    Collection col = GeneralDB->GetCollection(kCharacters);
    std::vector<MyCharacterSave> list = ReadAll(col);
    engine::Log::Line("readallchar info with count ", list.size());
    for (const auto& ch : list) {
        // Bred characters belong in the persistent database, so any met here are deleted from the
        // general collection.
        if (!IsAuthoredId(ch.CharID)) {
            engine::Log::Line("REMOVING ", ch.CharID);
            col.DeleteMany("CharID", ch.CharID);
        }
    }
    return list;
}

void DBLocal::SaveCursedCharInfo(const CharacterDataTree& ch) {
    if (!PersistentDB) {
        engine::Log::Line("SaveCursedCharInfo:: PersistentDB is null??");
        return;
    }
    engine::Log::Line("save CURSED info for ", ch.Nickname(), " clothing count:", ch.CurseSave.size(),
                      " element: ", ElementName(ch.Element), ", body:", BodyTypeName(ch.BodyType));
    const MyCharacterSave save(ch);
    Collection col = PersistentDB->GetCollection(kCursed);
    if (col.Exists("CharID", save.CharID)) {
        engine::Log::Line("try update ", save.CharID, ", memename ", save.MemeName);
        // Saving an already stored character with body type None is how it is deleted. The check
        // applies only to an id that is already present; a new id is inserted whatever its body
        // type.
        if (save.BodyType != eBodyType::None) {
            col.Update(docs::FromCharacter(save));
        } else {
            col.Delete(save.CharID);
        }
    } else {
        engine::Log::Line("try add ", save.CharID, ", memename ", save.MemeName);
        col.Insert(docs::FromCharacter(save));
    }
}

std::optional<std::vector<MyCharacterSave>> DBLocal::ReadAllCursedCharInfo() {
    if (!PersistentDB) return std::nullopt;
    std::vector<MyCharacterSave> list = ReadAll(PersistentDB->GetCollection(kCursed));
    engine::Log::Line("readallCURSEDchar info with count ", list.size());
    return list;
}

// ---- pull history ---------------------------------------------------------------------

void DBLocal::SavePullHistory(const BannerHistory& bann) {
    if (!GeneralDB) return;
    Collection col = GeneralDB->GetCollection(kHistory);
    const Json doc = docs::FromHistory(bann);
    if (col.Exists("BannerType", bann.BannerType)) {
        col.Update(doc);
    } else {
        col.Insert(doc);
    }
}

// No value comes back both when the database is closed and when nothing was ever saved for this
// banner type.
std::optional<BannerHistory> DBLocal::ReadPullHistory(std::string_view bannerType) {
    if (!GeneralDB) return std::nullopt;
    auto doc = GeneralDB->GetCollection(kHistory).FindOne("BannerType", std::string(bannerType));
    if (!doc) return std::nullopt;
    return docs::ToHistory(*doc);
}

// ---- looked-up user ids --------------------------------------------------------------

void DBLocal::SaveUidToDict(const std::string& uid, const std::string& nick) {
    if (!PersistentDB) return;
    engine::Log::Line("SaveUidToDict");
    // The user id serves as the document's key, so saving the same id again replaces the nickname
    // instead of adding a second entry.
    PersistentDB->GetCollection(kUids).Upsert(Json{{"_id", uid}, {"nick", nick}});
}

std::map<std::string, std::string> DBLocal::ReadAllSavedUids() {
    std::map<std::string, std::string> out;
    if (!PersistentDB) return out;
    for (const auto& doc : PersistentDB->GetCollection(kUids).FindAll()) {
        auto id = doc.find("_id");
        auto nick = doc.find("nick");
        // A document with a missing or non-string field is skipped, because get<std::string>()
        // throws on a value of another type.
        if (id == doc.end() || nick == doc.end() || !id->is_string() || !nick->is_string()) continue;
        out.emplace(id->get<std::string>(), nick->get<std::string>());  // the first one for an id stays
    }
    return out;
}

void DBLocal::ClearAllSearchedUids() {
    if (!PersistentDB) return;
    PersistentDB->GetCollection(kUids).DeleteAll();
}

// ---- unlocked banners ------------------------------------------------------------------

bool DBLocal::CheckIfBannerUnlocked(float bannerId) {
    // Banner 10 is unlocked for everyone, even with the database closed. The exact comparison
    // works because a float holds 10 exactly.
    if (bannerId == 10.0f) return true;
    if (!PersistentDB) return false;
    // The id is widened from float to double here and in SaveAddUnlockedBanner alike, so both form
    // the same key. 1.1f widens to about 1.10000002, not 1.1, so a key made directly from the
    // double 1.1 would not match.
    return PersistentDB->GetCollection(kUnlocked).Exists("_id", static_cast<double>(bannerId));
}

void DBLocal::SaveAddUnlockedBanner(float bannerId) {
    if (!PersistentDB) return;
    PersistentDB->GetCollection(kUnlocked).Upsert(Json{{"_id", static_cast<double>(bannerId)}, {"unlocked", true}});
}

// ---- clearing ----------------------------------------------------------------------------

void DBLocal::ClearGeneralDB() {
    engine::Log::Line("DBLOCAL::::ClearGeneral");
    if (!GeneralDB) {
        // Only the game reset calls this, after Init; without the database
        // there is nothing to clear, and nothing to crash on either.
        return;
    }
    // Characters and pull history are read first and then deleted by key. Bred characters,
    // looked-up ids and unlocked banners live in the persistent database and stay.
    Collection characters = GeneralDB->GetCollection(kCharacters);
    const auto chars = ReadAll(characters);
    engine::Log::Line("readallchar info with count ", chars.size());
    for (const auto& ch : chars) characters.DeleteMany("CharID", ch.CharID);
    Collection history = GeneralDB->GetCollection(kHistory);
    const auto banners = history.FindAll();
    engine::Log::Line("readallchar info with count ", banners.size());
    for (const auto& doc : banners) history.DeleteMany("BannerType", docs::ToHistory(doc).BannerType);
}

// ---- pictures ------------------------------------------------------------------------------

void DBLocal::getPath(const std::string& path, const std::string& file, std::function<void(TexturePtr)> done) {
    // Path and file are joined without a separator, so the path has to end in a slash: "Icons/"
    // and "star" give "Assets/Art/Icons/star.png".
    const std::string key = path + file;
    if (auto it = texList.find(key); it != texList.end()) {
        // For a cached picture the callback runs before getPath returns, so the caller must be
        // ready for it at the time of the call.
        done(it->second);
        return;
    }
    platform::assets::AssetSystem* assets = &AssetsInUse();
    // The answers may come after this object is destroyed. The token is tested before the cache is
    // touched, and the picture still reaches the callback either way. The asset system is held by
    // plain pointer and has to outlive the request.
    std::weak_ptr<bool> alive = alive_;
    assets->LocateAsync("Assets/Art/" + path + file + ".png",
                        [this, assets, alive, key, done = std::move(done)](std::vector<std::string> locations) mutable {
                            if (locations.empty()) {
                                // A picture that cannot be located is reported as null, whereas
                                // one that is located but fails to load gives no callback at all.
                                // Callers should not wait on the callback alone.
                                done(nullptr);
                                return;
                            }
                            assets->LoadTextureAsync(locations.front(),
                                                     [this, alive, key, done = std::move(done)](TexturePtr texture) {
                                                         if (!texture) return;
                                                         // If two requests for one picture overlap, emplace
                                                         // keeps the texture that arrived first; each caller
                                                         // still gets the one its own request loaded.
                                                         if (!alive.expired()) texList.emplace(key, texture);
                                                         done(texture);
                                                     });
                        });
}

// ---- item names ---------------------------------------------------------------------------------

std::string DBLocal::getItemNameById(const std::string& itemId) {
    // The table is loaded on the first lookup. While it stays empty, each call tries again, so a
    // failed load is not final but costs a read and a warning every time.
    if (itemDict.empty()) {
        const auto text = AssetsInUse().LoadText("Text/artifactSetNameEn");
        // With exceptions switched off, malformed text parses to a discarded value, which is not
        // an object and so ends in the warning below.
        const Json table = text ? Json::parse(*text, nullptr, false) : Json();
        if (table.is_object()) {
            for (const auto& [id, name] : table.items()) {
                if (name.is_string()) itemDict.emplace(id, name.get<std::string>());
            }
        } else {
            engine::Log::Warn("item name table Text/artifactSetNameEn is missing or not a JSON object");
        }
    }
    if (auto it = itemDict.find(itemId); it != itemDict.end()) return it->second;
    // An unknown id still gets a readable label: "123" becomes "Item#123".
    return "Item#" + itemId;
}

// ---- times ------------------------------------------------------------------------------------------

const DBLocal::TimePoint DBLocal::EpochStart = std::chrono::system_clock::time_point{};

std::int64_t DBLocal::ConvertDateTimeToTimestamp(TimePoint date) {
    // Gives whole milliseconds since 1970, with any fraction cut towards zero: 1.5 seconds after
    // the start gives 1500.
    return std::chrono::duration_cast<std::chrono::milliseconds>(date - EpochStart).count();
}

DBLocal::TimePoint DBLocal::ConvertLongToTimestamp(std::int64_t timestamp) {
    // A stored time from a damaged document can be any number; the clock
    // type spans about 292 years either side of 1970, so keep inside it.
    constexpr std::int64_t kLimit = 9'000'000'000'000;
    // The limit is about 285 years in milliseconds. In nanoseconds it is 9.0e18, just under the
    // 64-bit maximum of about 9.22e18, so the conversion cannot overflow on a clock that counts in
    // nanoseconds.
    return EpochStart + std::chrono::milliseconds(std::clamp(timestamp, -kLimit, kLimit));
}

// ---- storage notice ---------------------------------------------------------------------------------

std::optional<std::string> DBLocal::PendingStorageNotice() const {
    // A queued notice comes first and is returned even after an earlier notice was shown. Next
    // comes a save that was brought back, and last one that could not be read, so a single key is
    // returned when several apply.
    if (queuedNotice_) return queuedNotice_;
    platform::storage::Storage* storage = StorageInUse();
    if (noticeShown_ || !storage) return std::nullopt;
    if (!storage->Restored().empty()) return std::string(kStorageBroughtBackKey);
    if (storage->Recovered().empty()) return std::nullopt;
    return std::string(kStorageRecoveredKey);
}

void DBLocal::StorageNoticeShown() {
    // Until this is called, PendingStorageNotice keeps returning the same notice. The flag
    // silences the storage's own notices for the life of this object, while one queued later still
    // gets through.
    noticeShown_ = true;
    queuedNotice_.reset();
}

// English text for each notice key; an unknown key gives an empty string, never null.
const char* DBLocal::StorageNoticeFallback(std::string_view key) {
    if (key == kStorageBroughtBackKey) return "Your earlier save could be read again and was brought back.";
    if (key == kStorageRecoveredKey) return "A save file could not be read, so the game started fresh.";
    if (key == "SaveImported") return "Your save was replaced. The one before it is in the backups.";
    if (key == "SetAsideBroughtBack") return "The earlier save was brought back; the one you were playing was set aside.";
    return "";
}

// ---- saving ------------------------------------------------------------------------------------------

bool DBLocal::SavingFails() const {
    platform::storage::Storage* storage = StorageInUse();
    // Without a storage nothing counts as failing: this returns false, SaveFailureRuns returns 0
    // and RetrySaving reports success.
    return storage && storage->SavingFails();
}

int DBLocal::SaveFailureRuns() const {
    platform::storage::Storage* storage = StorageInUse();
    return storage ? storage->FailureRuns() : 0;
}

bool DBLocal::RetrySaving() {
    platform::storage::Storage* storage = StorageInUse();
    return !storage || storage->RetrySaving();
}

void DBLocal::WatchRefusedSaves(std::weak_ptr<const void> owner, std::function<void()> reload) {
    // Without a storage the request is dropped and not kept for later, so callers should register
    // once the storage is open.
    if (platform::storage::Storage* storage = StorageInUse()) storage->WatchRollbacks(std::move(owner), std::move(reload));
}

}  // namespace game
