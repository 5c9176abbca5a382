// The shipped localisation table: every key the game looks up exists with an
// English text, placeholders agree across languages, the catalogue's texts are
// there, and every language renders with the installed fonts.
#include "engine/render/Fonts.h"
#include "platform/localization/Localization.h"
#include "tools/assetgen/Catalogue.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kLanguages = {
    "English", "Chinese (Traditional)", "Chinese (Simplified)", "Japanese", "French", "Italian", "German", "Spanish",
    "Korean", "Thai", "indonesian", "Portuguese", "Russian", "Vietnamese", "Polish", "Turkish"};
const std::vector<std::string> kCatalogueLanguages = {"English", "French", "German", "Spanish", "Japanese",
                                                      "Chinese (Simplified)"};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

class LocalizationTableTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        table_ = new platform::Localization();
        ASSERT_TRUE(table_->LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table_->error();
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }
    static std::string Cell(const std::string& key, const std::string& lang) {
        // Find falls back to English; a raw cell is empty exactly when it equals
        // the English text by fallback and the language is not English.
        return table_->Find(key, lang).value_or("");
    }
    static platform::Localization* table_;
};
platform::Localization* LocalizationTableTest::table_ = nullptr;

TEST_F(LocalizationTableTest, OffersTheSixteenLanguagesUnderTheirExactNames) {
    EXPECT_EQ(table_->Languages(), kLanguages);
}

// Where a key is looked up in the code: "file:line".
using KeyUses = std::map<std::string, std::string>;

// Every key the code in game/ and app/ hands to the table as a literal:
// - the first argument of a lookup, directly (Loc().Get, loc.Format, ...) or
//   through the screens' helpers (Tr, Localised, Heading, the odds' Text,
//   SetError, CountedName, the sound toggles' Paint), also as either branch
//   of a `cond ? "A" : "B"` there;
// - named key constants (`kSaveFailedKey = "StorageSaveFailed"`);
// - rows of key tables that a loop looks up: `{"Key", "English"}`,
//   `{"name", "Key", "English"}`, `{"name", "Key", "English", "#colour"}` or
//   `{id, "Key", "English", icon}`,
//   where the key has the table's shape (two capitalised parts or an
//   underscore) and the English is a text, not another name.
// Keys built at run time ("CharMemNames/" + name, ...) are left to the
// catalogue tests below.
KeyUses ScanSource() {
    const std::string lit = R"re("((?:[^"\\]|\\.)+)")re";
    const std::string callee =
        R"re((?:(?:Loc\(\)|\bloc|\btable)\s*\.\s*(?:Get|Format|Find|HasKey|FindPlural|FormatPlural)|\b(?:Tr|Localised|Localized|Heading|SetError|CountedName|FindPlural|FormatPlural))\(\s*)re";
    const std::regex direct(callee + lit);
    const std::regex ternary(callee + R"re([^;"(),]*\?\s*)re" + lit + R"re(\s*:\s*)re" + lit);
    const std::regex oddsLine(R"re(\bText\(\s*)re" + lit + R"re(\s*,\s*\{)re");
    const std::regex paint(R"re(\bPaint\([^;"]*)re" + lit + R"re(\s*,\s*")re");
    const std::regex constant(R"re(\bk\w*Key\s*=\s*)re" + lit);
    // A row ends after its English text (written in one or more pieces) or
    // goes on with a colour; a list of names goes on with another name.
    const std::regex tableRow(R"re(\{\s*(?:(?:"\w+"|\w+)\s*,\s*)?"([A-Z]\w*)"\s*,\s*)re" + lit +
                              R"re((?:\s*"(?:[^"\\]|\\.)*")*\s*(?:\}|,\s*"#|,\s*\w+\s*\}))re");
    const std::regex tableKey(R"(^[A-Z][a-z0-9]*(?:[A-Z_][A-Za-z0-9]*)+$)");  // "Rates5Star", "History_Won"
    const std::regex name(R"(^[A-Za-z]*(?:[a-z][A-Z0-9_]|[0-9_])[A-Za-z0-9_]*$)");   // "hairFront", "Slash2"
    KeyUses used;
    for (const char* dir : {"game", "app"}) {
        const fs::path root = fs::path(GLIMMER_SOURCE_DIR) / dir;
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h")) continue;
            std::ifstream in(e.path());
            std::stringstream ss;
            ss << in.rdbuf();
            const std::string text = ss.str();
            const std::string file = fs::relative(e.path(), GLIMMER_SOURCE_DIR).string();
            auto note = [&](const std::smatch& m, int group) {
                const std::string key = m[group];
                if (key.back() == '/') return;  // a prefix such as "CharMemNames/" + name
                const auto line = 1 + std::count(text.begin(), text.begin() + m.position(0), '\n');
                used.emplace(key, file + ":" + std::to_string(line));
            };
            for (const std::regex* re : {&direct, &oddsLine, &paint, &constant})
                for (auto it = std::sregex_iterator(text.begin(), text.end(), *re); it != std::sregex_iterator(); ++it)
                    note(*it, 1);
            for (auto it = std::sregex_iterator(text.begin(), text.end(), ternary); it != std::sregex_iterator(); ++it) {
                note(*it, 1);
                note(*it, 2);
            }
            for (auto it = std::sregex_iterator(text.begin(), text.end(), tableRow); it != std::sregex_iterator(); ++it)
                if (const std::string key = (*it)[1]; std::regex_match(key, tableKey) &&
                                                       std::any_of(key.begin(), key.end(), ::islower) &&
                                                       !std::regex_match((*it)[2].str(), name))
                    note(*it, 1);
        }
    }
    return used;
}

const KeyUses& LookedUpKeys() {
    static const KeyUses used = ScanSource();
    return used;
}

// The table's cells as written, without the English fallback: key -> cells
// in the header's order.
std::map<std::string, std::vector<std::string>> RawCells(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string csv = ss.str();
    std::vector<std::vector<std::string>> rows(1);
    std::string cell;
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') cell += csv[++i];
            else if (c == '"') quoted = false;
            else cell += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(cell));
            cell.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') ++i;
            rows.back().push_back(std::move(cell));
            cell.clear();
            rows.emplace_back();
        } else {
            cell += c;
        }
    }
    if (!cell.empty() || !rows.back().empty()) rows.back().push_back(std::move(cell));
    std::map<std::string, std::vector<std::string>> out;
    for (auto& row : rows)
        if (row.size() > 1) out[row.front()] = std::vector<std::string>(row.begin() + 1, row.end());
    return out;
}

TEST_F(LocalizationTableTest, EveryKeyLookedUpInTheCodeHasAnEnglishText) {
    const KeyUses used = LookedUpKeys();
    // The scan sees each way the screens look texts up.
    for (const char* key : {"WishTimes", "ArchiveVoice", "Odds_Heading", "Odds_Base", "KestoPrivate", "Primos_Counted",
                            "BlueBalls", "StorageSaveFailed", "MusicToggle", "Rates5Star", "SlimeValley_Desc",
                            "History_Guaranteed", "StatBonus_Phys", "ArchiveJoined"})
        EXPECT_EQ(used.count(key), 1u) << "the scan no longer finds \"" << key << "\"";
    std::vector<std::string> missing;
    for (const auto& [key, where] : used) {
        // A text with plural forms has at least its "#other" row.
        if (Cell(key, "English").empty() && Cell(key + "#other", "English").empty())
            missing.push_back("\"" + key + "\" (" + where + ")");
    }
    std::string list;
    for (const auto& m : missing) list += "\n  " + m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " keys looked up in the code have no row:" << list;
}

TEST_F(LocalizationTableTest, EveryKeyLookedUpInTheCodeIsWrittenInEveryLanguage) {
    // An empty cell shows the English text; a looked-up text is written out
    // in each language (a plural text in its "#other" row at least).
    const auto cells = RawCells(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv");
    std::vector<std::string> gaps;
    for (const auto& [key, where] : LookedUpKeys()) {
        auto row = cells.find(key);
        if (row == cells.end()) row = cells.find(key + "#other");
        if (row == cells.end()) continue;  // reported by the test above
        if (key.find('/') != std::string::npos) continue;  // catalogue texts: the catalogue tests below
        std::string empty;
        for (std::size_t i = 0; i < kLanguages.size(); ++i)
            if (i >= row->second.size() || row->second[i].empty()) empty += (empty.empty() ? "" : ", ") + kLanguages[i];
        if (!empty.empty()) gaps.push_back("\"" + row->first + "\" (" + where + "): " + empty);
    }
    std::string list;
    for (const auto& g : gaps) list += "\n  " + g;
    EXPECT_TRUE(gaps.empty()) << gaps.size() << " looked-up texts fall back to English:" << list;
}

TEST_F(LocalizationTableTest, ScreenTextsTakeTheArgumentsTheirCallersPass) {
    // key -> number of arguments the screens fill in.
    const std::map<std::string, int> kKeys = {
        {"PityCount", 2}, {"WishTimes", 1}, {"ConvertBalls_Desc", 4}, {"BlueBalls", 0}, {"PinkBalls", 0},
        {"Primos", 0}, {"BC_ReleaseInfo", 1}, {"BannerType_Standard", 0}, {"BannerType_Character", 0},
        {"BannerType_Weapon", 0}, {"BannerDesc_Standard", 0}, {"BannerDesc_Character", 0}, {"WeaponDesc", 0},
        {"xStar", 1}, {"NothingYet", 0}, {"UnlockBanner", 1}, {"ObtainPrimos", 1}, {"ObtainPrimos_DescWhale", 3},
        {"xWishes", 1}, {"UnlockBannerDesc", 1}, {"Unlock", 0}, {"RESET", 0}, {"NeedData", 0},
        {"LuckRaterTemplate", 5}, {"LuckRaterNoData", 0}, {"HolidayTo", 1}, {"HolidayDescCNY", 1},
        {"SlimeValley_Title", 0}, {"GeneSplicer_Title", 0}, {"HolidayCard_Title", 0}, {"JoinParty", 1},
        {"CharMemNames/MemeName_1", 0}, {"KestoInvalidId", 0}, {"KestoUnavailable", 0}, {"KestoPrivate", 0}};
    const std::regex ph(R"(\{([0-9]+)\})");
    for (const auto& [key, args] : kKeys) {
        ASSERT_TRUE(table_->HasKey(key) || table_->HasKey(key + "#other")) << key;
        const std::string en = table_->HasKey(key) ? Cell(key, "English") : Cell(key + "#other", "English");
        EXPECT_FALSE(en.empty()) << key;
        std::set<int> seen;
        for (auto it = std::sregex_iterator(en.begin(), en.end(), ph); it != std::sregex_iterator(); ++it)
            seen.insert(std::stoi((*it)[1]));
        std::set<int> expected;
        for (int i = 0; i < args; ++i) expected.insert(i);
        EXPECT_EQ(seen, expected) << key << ": \"" << en << "\"";
    }
}

TEST_F(LocalizationTableTest, PlaceholdersAgreeAcrossLanguagesAndInterfaceTextsAreTranslated) {
    const std::regex ph(R"(\{[0-9]+\})");
    auto placeholders = [&](const std::string& s) {
        std::multiset<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), ph); it != std::sregex_iterator(); ++it) out.insert(it->str());
        return out;
    };
    for (const auto& key : table_->Keys()) {
        // Every plural form of a text takes the placeholders of its "#other" form.
        const std::size_t hash = key.find('#');
        const std::string reference = hash == std::string::npos ? key : key.substr(0, hash) + "#other";
        const auto en = placeholders(Cell(reference, "English"));
        for (const auto& lang : kLanguages) {
            const std::string text = Cell(key, lang);
            if (text.empty()) continue;  // a category the language does not have
            EXPECT_EQ(placeholders(text), en) << key << " in " << lang << ": \"" << text << "\"";
        }
    }
    // Interface texts are translated, not left to the English fallback.
    for (const char* key : {"WishTimes", "PityCount", "ConvertBalls_Desc", "LuckRaterTemplate", "KestoPrivate", "Cancel",
                            "SlimeValley_Desc", "YourParty", "ChooseCharacter", "BattleKeyHint", "HolidayToHint"}) {
        const std::string en = Cell(key, "English");
        int translated = 0;
        for (const auto& lang : kLanguages) translated += Cell(key, lang) != en;
        EXPECT_GE(translated, 13) << key << " is left in English in too many languages";
    }
}

// Counts shown next to a noun take the noun's plural form in each language.
TEST_F(LocalizationTableTest, CountedTextsTakeEachLanguagesPluralForms) {
    platform::Localization loc = *table_;
    struct Case {
        const char* language;
        std::int64_t count;
        const char* wishes;
        const char* days;
        const char* fates;
    };
    const Case cases[] = {
        {"English", 0, "0 wishes", "Our sister game arrives in 0 days!", "Rose Fates"},
        {"English", 1, "1 wish", "Our sister game arrives in 1 day!", "Rose Fate"},
        {"English", 2, "2 wishes", "Our sister game arrives in 2 days!", "Rose Fates"},
        {"English", 5, "5 wishes", "Our sister game arrives in 5 days!", "Rose Fates"},
        {"Russian", 0, "0 молитв", "Наша вторая игра выйдет через 0 дней!", "Розовых судеб"},
        {"Russian", 1, "1 молитву", "Наша вторая игра выйдет через 1 день!", "Розовую судьбу"},
        {"Russian", 2, "2 молитвы", "Наша вторая игра выйдет через 2 дня!", "Розовые судьбы"},
        {"Russian", 5, "5 молитв", "Наша вторая игра выйдет через 5 дней!", "Розовых судеб"},
        {"Polish", 0, "0 życzeń", "Nasza siostrzana gra pojawi się za 0 dni!", "Różanych losów"},
        {"Polish", 1, "1 życzenie", "Nasza siostrzana gra pojawi się za 1 dzień!", "Różany los"},
        {"Polish", 2, "2 życzenia", "Nasza siostrzana gra pojawi się za 2 dni!", "Różane losy"},
        {"Polish", 5, "5 życzeń", "Nasza siostrzana gra pojawi się za 5 dni!", "Różanych losów"},
        {"Japanese", 0, "0回の祈願", "姉妹作はあと0日で登場！", "薔薇の縁"},
        {"Japanese", 1, "1回の祈願", "姉妹作はあと1日で登場！", "薔薇の縁"},
        {"Japanese", 2, "2回の祈願", "姉妹作はあと2日で登場！", "薔薇の縁"},
        {"Japanese", 5, "5回の祈願", "姉妹作はあと5日で登場！", "薔薇の縁"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.count));
        ASSERT_TRUE(loc.SetLanguage(c.language));
        const std::vector<std::string> n = {std::to_string(c.count)};
        EXPECT_EQ(loc.FormatPlural("xWishes", c.count, n), c.wishes);
        EXPECT_EQ(loc.FormatPlural("BC_ReleaseInfo", c.count, n), c.days);
        EXPECT_EQ(loc.FindPlural("PinkBalls_Counted", c.count), c.fates);
    }

    // Every language writes its own form for every count it distinguishes,
    // with the placeholders of the English form.
    std::set<std::string> plural;
    for (const auto& key : table_->Keys())
        if (const auto hash = key.find('#'); hash != std::string::npos) plural.insert(key.substr(0, hash));
    EXPECT_EQ(plural, (std::set<std::string>{"BC_ReleaseInfo", "BlueBalls_Counted", "PinkBalls_Counted", "Primos_Counted", "xWishes"}));
    const std::regex ph(R"(\{[0-9]+\})");
    auto placeholders = [&](const std::string& s) {
        std::multiset<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), ph); it != std::sregex_iterator(); ++it) out.insert(it->str());
        return out;
    };
    platform::Localization english = *table_;
    ASSERT_TRUE(english.SetLanguage("English"));
    for (const auto& key : plural) {
        for (const auto& lang : kLanguages) {
            if (lang == "English") continue;
            ASSERT_TRUE(loc.SetLanguage(lang));
            for (const std::int64_t n : {0, 1, 2, 3, 5, 11, 12, 21, 22, 25, 101, 112, 14400}) {
                const std::string own = loc.FindPlural(key, n).value_or("");
                const std::string en = english.FindPlural(key, n).value_or("");
                EXPECT_FALSE(own.empty()) << key << " in " << lang << " for " << n;
                EXPECT_NE(own, en) << key << " in " << lang << " for " << n << " is left in English";
                EXPECT_EQ(placeholders(own), placeholders(en)) << key << " in " << lang << " for " << n;
            }
        }
    }
}

TEST_F(LocalizationTableTest, EveryCatalogueRecordHasItsNamesInTheCatalogueLanguages) {
    const auto records = assetgen::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
    ASSERT_FALSE(records.empty());
    for (const auto& r : records) {
        std::vector<std::string> keys;
        if (r.IsWeapon()) keys = {"WepNames/" + Lower(r.name)};
        else keys = {"CharMemNames/" + Lower(r.name), "CharMemDescShort/" + Lower(r.name), "CharMemDescLong/" + Lower(r.name)};
        for (const auto& key : keys) {
            ASSERT_TRUE(table_->HasKey(key)) << key << " (record " << r.id << ")";
            for (const auto& lang : kCatalogueLanguages) EXPECT_FALSE(Cell(key, lang).empty()) << key << " in " << lang;
        }
    }
}

TEST_F(LocalizationTableTest, EveryCharacterLineIsTranslatedInEveryLanguageAndKeepsItsNameHighlight) {
    // An untranslated cell falls back to English, so "differs from English"
    // is what a player of that language sees. The long text's brackets
    // become the name's colour: exactly one pair, around the name as written
    // in English (names are not translated).
    auto bracketed = [](const std::string& s) -> std::optional<std::string> {
        const auto open = s.find('[');
        const auto close = s.find(']');
        if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
        if (s.find('[', open + 1) != std::string::npos || s.find(']', close + 1) != std::string::npos) return std::nullopt;
        return s.substr(open + 1, close - open - 1);
    };
    const auto records = assetgen::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
    int characters = 0;
    for (const auto& r : records) {
        if (r.IsWeapon()) continue;
        ++characters;
        const std::string shortKey = "CharMemDescShort/" + Lower(r.name);
        const std::string longKey = "CharMemDescLong/" + Lower(r.name);
        ASSERT_TRUE(table_->HasKey(shortKey) && table_->HasKey(longKey)) << r.name;
        const std::string shortEn = Cell(shortKey, "English");
        const std::string longEn = Cell(longKey, "English");
        const auto name = bracketed(longEn);
        ASSERT_TRUE(name.has_value()) << longKey << ": \"" << longEn << "\"";
        for (const auto& lang : kLanguages) {
            const std::string shortText = Cell(shortKey, lang);
            const std::string longText = Cell(longKey, lang);
            if (lang != "English") {
                EXPECT_NE(shortText, shortEn) << shortKey << " is left in English in " << lang;
                EXPECT_NE(longText, longEn) << longKey << " is left in English in " << lang;
            }
            EXPECT_EQ(shortText.find_first_of("[]"), std::string::npos) << shortKey << " in " << lang;
            EXPECT_EQ(bracketed(longText), name) << longKey << " in " << lang << ": \"" << longText << "\"";
        }
    }
    EXPECT_GT(characters, 0);
}

TEST_F(LocalizationTableTest, NoTwoCharactersShareADescriptionInAnyLanguage) {
    // The lines are composed from each character's traits; two records with
    // the same traits, or a language whose sentences drop a trait, would
    // make two people read alike.
    const auto records = assetgen::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
    for (const auto& lang : kLanguages) {
        for (const char* prefix : {"CharMemDescShort/", "CharMemDescLong/"}) {
            std::map<std::string, std::string> owner;  // text -> the first name that has it
            for (const auto& r : records) {
                if (r.IsWeapon()) continue;
                const std::string text = Cell(prefix + Lower(r.name), lang);
                const auto [it, fresh] = owner.emplace(text, r.name);
                EXPECT_TRUE(fresh) << prefix << " of " << r.name << " and " << it->second << " read the same in " << lang
                                   << ": \"" << text << "\"";
            }
            EXPECT_GT(owner.size(), 100u) << prefix << lang;
        }
    }
}

TEST_F(LocalizationTableTest, HoldsEveryCatalogueTextAsWrittenBesideTheCatalogue) {
    // texts.csv is merged into the table by tools/loc; a text changed there
    // and not merged would never reach the game.
    platform::Localization texts;
    ASSERT_TRUE(texts.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue/texts.csv")) << texts.error();
    for (const auto& lang : texts.Languages()) ASSERT_TRUE(table_->HasLanguage(lang)) << lang;
    for (const auto& key : texts.Keys()) {
        ASSERT_TRUE(table_->HasKey(key)) << key;
        const std::string en = texts.Find(key, "English").value_or("");
        for (const auto& lang : texts.Languages()) {
            // Empty there (it falls back to English) leaves the table's text.
            const std::string text = texts.Find(key, lang).value_or("");
            if (lang != "English" && text == en) continue;
            EXPECT_EQ(Cell(key, lang), text) << key << " in " << lang;
        }
    }
}

std::vector<std::uint32_t> CodePoints(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        std::uint32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + static_cast<std::size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

TEST_F(LocalizationTableTest, EveryLanguageRendersInTheGamesFontChainWithNoMissingGlyphs) {
    // The engine's chain of faces draws each character with the first face
    // that has it; a character no face has would show a box.
    engine::FontLibrary& fonts = engine::FontLibrary::Shared();
    std::string error;
    ASSERT_TRUE(fonts.Init(error)) << error;
    const std::map<std::string, int> kCjkVariant = {
        {"Japanese", 0}, {"Korean", 1}, {"Chinese (Simplified)", 2}, {"Chinese (Traditional)", 3}};
    for (const auto& lang : kLanguages) {
        auto variant = kCjkVariant.find(lang);
        fonts.SetCjkVariant(variant == kCjkVariant.end() ? 2 : variant->second);
        std::set<std::uint32_t> missing;
        for (const auto& key : table_->Keys())
            for (std::uint32_t cp : CodePoints(Cell(key, lang))) {
                if (cp < 0x20) continue;  // line breaks
                for (bool bold : {false, true}) {
                    TTF_Font* f = fonts.Font(fonts.FaceFor(cp, bold), 32, bold, false);
                    ASSERT_NE(f, nullptr) << lang;
                    if (!TTF_GlyphIsProvided32(f, cp)) missing.insert(cp);
                }
            }
        EXPECT_TRUE(missing.empty()) << lang << ": " << missing.size() << " characters without a glyph, first U+" << std::hex
                                     << (missing.empty() ? 0u : *missing.begin());
        // A headless render of the language's sample line, in the face that
        // carries its script, comes out with ink.
        const std::string sample = Cell("WishTimes", lang) + " " + Cell("BannerType_Character", lang);
        TTF_Font* font = fonts.Font(fonts.FaceFor(CodePoints(Cell("BannerType_Character", lang)).front(), false), 32, false, false);
        ASSERT_NE(font, nullptr) << lang;
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, sample.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(surface, nullptr) << lang << ": " << TTF_GetError();
        int ink = 0;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const std::uint32_t*>(surface->pixels) + y * surface->pitch / 4;
            for (int x = 0; x < surface->w; ++x) ink += (row[x] >> 24) > 128;
        }
        SDL_UnlockSurface(surface);
        EXPECT_GT(ink, 200) << lang;
        SDL_FreeSurface(surface);
    }
}

}  // namespace
