// Every label a player can see on the main screen, its pop-up panels, the
// banner view and the rates list is in the chosen language and fits its box.
// The screen is walked in all sixteen languages: in each, no label may run
// past its box; in those not written in Latin letters an English leftover
// also stands out by its letters alone, while names and other catalogue
// texts, which are the same words in every language, are allowed.

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Dropdown.h"
#include "tests/app/main/MainScreenFixture.h"

namespace glimmer_test {
namespace {

std::vector<std::string> LatinWords(const std::string& s) {
    std::vector<std::string> words;
    std::string w;
    for (const char c : s) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            w += c;
            continue;
        }
        if (w.size() >= 2) words.push_back(w);
        w.clear();
    }
    if (w.size() >= 2) words.push_back(w);
    return words;
}

std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class MainScreenLanguageTest : public MainScreenTest {
protected:
    // Texts that come from the catalogue rather than from the screen: names,
    // and the records' descriptions, which the catalogue's own table holds.
    void CollectCatalogueTexts() {
        catalogueLines.clear();
        nameWords.clear();
        const auto& cat = *Catalogue();
        auto add = [this](const game::CharacterPtr& r) {
            if (!r) return;
            for (const std::string& name : {r->Name, r->Nickname()}) {
                catalogueLines.insert(name);
                for (const auto& w : LatinWords(name)) nameWords.insert(w);
            }
            std::string longDesc = r->MemeDescLong();
            std::erase_if(longDesc, [](char c) { return c == '[' || c == ']'; });
            for (const auto& line : Lines(longDesc)) catalogueLines.insert(line);
            catalogueLines.insert(r->MemeDescShort());
        };
        for (const auto* db : {&cat.CharData, &cat.WepData, &cat.MCData})
            for (const auto& r : db->data) add(r);
        add(cat.CharAloy);
        // The language drop-down names every language in its own script.
        for (const auto& option : Main()->langSelector->options)
            for (const auto& w : LatinWords(option.text)) nameWords.insert(w);
    }

    bool IsCatalogueLine(const std::string& line) const {
        if (catalogueLines.count(line)) return true;
        // A tile shortens a long name to its first eleven characters and "..".
        if (line.size() > 2 && line.ends_with("..")) {
            const std::string head = line.substr(0, line.size() - 2);
            return std::any_of(catalogueLines.begin(), catalogueLines.end(),
                               [&](const std::string& n) { return n.starts_with(head); });
        }
        return false;
    }

    // "path: text" for every visible label that still reads in English.
    std::vector<std::string> EnglishLeftovers() {
        host->Frames(2);  // tiles and layouts settle
        std::vector<std::string> found;
        struct Walk {
            MainScreenLanguageTest& t;
            std::vector<std::string>& found;
            void Visit(engine::GameObject& o) {
                if (!o.activeInHierarchy()) return;
                if (auto* text = o.GetComponent<engine::Text>(); text && text->enabled()) Check(o, text->VisibleText());
                for (std::size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i));
            }
            void Check(engine::GameObject& o, const std::string& shown) {
                for (const auto& line : Lines(shown)) {
                    if (t.IsCatalogueLine(line)) continue;
                    for (const auto& w : LatinWords(line))
                        if (!t.nameWords.count(w)) {
                            found.push_back(o.Path() + ": " + line);
                            return;
                        }
                }
            }
        } walk{*this, found};
        for (std::size_t i = 0; i < host->scene().rootCount(); ++i) walk.Visit(host->scene().root(i));
        return found;
    }

    // "path: text" for every visible label whose text runs past its box: cut
    // off by a mask, spilling onto its neighbours or over its button's edge.
    std::vector<std::string> Overflowing() {
        host->Frames(2);
        std::vector<std::string> found;
        struct Walk {
            std::vector<std::string>& found;
            void Visit(engine::GameObject& o) {
                if (!o.activeInHierarchy()) return;
                if (auto* text = o.GetComponent<engine::Text>(); text && text->enabled() && !text->text.empty()) {
                    const engine::Rect box = o.WorldRect();
                    const engine::TextLayoutResult& r = text->Layout({box.w, box.h});
                    // A line's spacing below the glyphs may hang a little out; a
                    // further line or a longer word may not.
                    if (r.width > box.w + 1.0f || r.height > box.h + 6.0f) {
                        std::ostringstream line;
                        line << o.Path() << ": \"" << text->VisibleText() << "\" needs " << r.width << "x" << r.height
                             << " in " << box.w << "x" << box.h;
                        found.push_back(line.str());
                    }
                }
                for (std::size_t i = 0; i < o.childCount(); ++i) Visit(o.child(i));
            }
        } walk{found};
        for (std::size_t i = 0; i < host->scene().rootCount(); ++i) walk.Visit(host->scene().root(i));
        return found;
    }

    void Check(const std::string& state) {
        auto report = [&](const char* what, const std::vector<std::string>& found) {
            std::string list;
            for (const auto& l : found) list += "\n  " + l;
            EXPECT_TRUE(found.empty()) << platform::Loc().CurrentLanguage() << ", " << state << ", " << what << ":" << list;
        };
        report("runs past its box", Overflowing());
        if (checkEnglish) report("still in English", EnglishLeftovers());
    }

    void OpenPanel(const char* panel, std::int32_t amount = 0, bool glitter = false) {
        Main()->ShowPopUpConvert(panel, amount, glitter);
        Check(std::string("pop-up ") + panel);
        Main()->HidePopUp();
    }

    bool checkEnglish = false;

    std::set<std::string> catalogueLines;
    std::set<std::string> nameWords;
};

TEST_F(MainScreenLanguageTest, EveryLabelFitsInEveryLanguageAndNoneIsLeftInEnglish) {
    for (int lang = 0; lang < 16; ++lang) {
        FreshInstall();
        Main()->langSelector->SetValue(lang);  // the screen is rebuilt in it
        host->Frames(2);
        const std::string name = game::MainWishViewController::LanguageName(lang);
        ASSERT_EQ(platform::Loc().CurrentLanguage(), name);
        // Chinese (both), Japanese, Korean, Thai and Russian have scripts of their own.
        checkEnglish = lang == 1 || lang == 2 || lang == 3 || lang == 8 || lang == 9 || lang == 12;
        CollectCatalogueTexts();

        ASSERT_TRUE(Visible("McChooserObj"));
        Check("starter picker");
        Tap("ChooseBoy");
        Check("character banner");

        Tap("LockBtn");  // the first locked banner of the version
        ASSERT_TRUE(Visible("PopConvert/unlockBanner"));
        Check("unlock offer");
        Main()->HidePopUp();
        for (const char* panel : {"ad", "buyFate", "reset", "unlockSpamMail", "comingSoon"}) OpenPanel(panel);
        OpenPanel("buyFate", 0, true);
        OpenPanel("primo", 3);

        Tap("ViewRates");
        Check("rates list of a character banner");
        Tap("CloseRates");

        Tap("StandardBanner");
        Tap("BannerSelector/BannerStrip/Content/Standard_Quorvel");
        Check("standard banner");
        Tap("WeaponBanner");
        Check("weapon banner");
        Tap("ViewRates");
        Check("rates list of the weapon banner");
        Tap("CloseRates");
        Tap("WepPortraitButt0");
        Check("weapon course set");

        Tap("langSelector");
        Check("language list open");
        Main()->langSelector->Hide();
        Tap("SetPatchDrop");
        Check("version list open");
        Schedule().SetPatchDrop->Hide();

        // What only a later session shows: the mail, new items, a recovered save.
        Main()->CheckMailButt->gameObject().SetActive(true);
        Main()->NewCharAlert->SetActive(true);
        Main()->StorageNotice->SetActive(true);
        Check("mail button, new-items marker and storage notice");
        Main()->StorageNotice->SetActive(false);
        Find("UIBlocker")->SetActive(true);
        Find("AloyJoin")->SetActive(true);
        Check("input blocker and mail announcement");
    }
}

TEST_F(MainScreenLanguageTest, TheOpenLanguageListShowsEveryNameWholeAndLeavesTheBalancesInSight) {
    Tap("ChooseBoy");
    Tap("langSelector");
    auto* drop = Main()->langSelector.get();
    ASSERT_TRUE(drop->expanded());
    const engine::Rect wallet = Find("Wallet")->WorldRect();
    const engine::Rect own = drop->gameObject().WorldRect();
    for (int i = 0; i < static_cast<int>(drop->options.size()); ++i) {
        engine::GameObject* item = drop->ListItem(i);
        ASSERT_NE(item, nullptr);
        const engine::Rect r = item->WorldRect();
        EXPECT_GE(r.y, wallet.y + wallet.h) << drop->options[static_cast<std::size_t>(i)].text << " covers the balances";
        EXPECT_LE(r.y + r.h, 1080.0f);
        EXPECT_LE(r.x + r.w, own.x) << "the list opens beside the column, not over it";
        auto* label = item->GetComponentInChildren<engine::Text>();
        ASSERT_NE(label, nullptr);
        const engine::Rect box = label->gameObject().WorldRect();
        EXPECT_LE(label->PreferredSize().x, box.w) << label->text << " is clipped";
        EXPECT_GE(box.x, r.x);
        EXPECT_LE(box.x + box.w, r.x + r.w);
    }
}

}  // namespace
}  // namespace glimmer_test
