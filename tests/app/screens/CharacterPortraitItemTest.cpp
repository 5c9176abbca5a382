// The portrait tile built by its real template: display modes, lazy painting
// in the late update, empty tiles, weapons and bred characters.

#include "game/collection/CharacterPortraitItem.h"

#include <map>

#include "engine/scene/Template.h"
#include "tests/app/screens/BannerSceneFixture.h"

namespace glimmer_test {
namespace {

using game::CharacterDataTree;
using game::CharacterPortraitItem;
using game::CharacterPtr;

// Checks portrait tiles cloned from the real template against hand-made records whose labels,
// colours and layers are known beforehand. Assigning a record only notes it and its display mode;
// a later frame paints the tile if it is visible and sets didSet, so the tests run a frame before
// they read the result. An empty assignment is the exception and takes effect at once. The records
// default to a 4-star Hydro character with a body and a picture, so each test changes just the
// fields it is about.
CharacterPtr Record(std::int32_t id, const std::string& nick, int rarity = 4) {
    auto ch = std::make_shared<CharacterDataTree>();
    ch->CharID = id;
    ch->Name = "rec" + std::to_string(id);
    ch->MemeName = nick;
    ch->Rarity = rarity;
    ch->Element = game::eElementType::Hydro;
    ch->BodyType = game::eBodyType::TeenF;
    ch->Portrait = std::make_shared<engine::Sprite>();
    return ch;
}

// Adds a panel with one template tile to the banner scene. Both pointers refer to objects held by
// the scene, so they are valid only while it lives.
class PortraitTileTest : public BannerSceneTest {
protected:
    void SetUp() override {
        BannerSceneTest::SetUp();
        engine::GameObject& canvas = *host->scene().Find("Canvas");
        panel = &canvas.AddChild("TilePanel");
        panel->Stretch();
        tmpl = &app::MakePortraitTemplate(*panel, "Tile", mainVC, 150);
    }
    // Each call clones the template, so tiles share no painted state. The clone is switched on
    // explicitly because an inactive tile would not be painted.
    CharacterPortraitItem& NewTile() {
        engine::GameObject& copy = engine::Instantiate(*tmpl, *panel);
        copy.SetActive(true);
        return *copy.GetComponent<CharacterPortraitItem>();
    }
    // A missing object counts as not shown, so the result of a lookup by name can be passed
    // straight in.
    static bool Shown(engine::GameObject* o) { return o && o->activeSelf(); }

    engine::GameObject* panel = nullptr;
    engine::GameObject* tmpl = nullptr;
};

TEST_F(PortraitTileTest, LabelsFollowTheDisplayMode) {
    // Eleven and twelve letters sit on either side of the limit: eleven fit, while twelve are cut
    // to eleven plus two dots.
    auto eleven = Record(40, "Abcdefghijk");
    auto twelve = Record(41, "Abcdefghijkl");
    twelve->Exp = 9800;  // level 10
    auto noBody = Record(42, "Plainfolk");
    noBody->BodyType = game::eBodyType::None;
    struct Case {
        CharacterPtr ch;
        std::string mode;
        std::string label;
    };
    // Plain modes shorten the name, "level" replaces it and "gene" shows it in full. In the last
    // case eleven characters take 14 bytes in UTF-8; a cut after 11 bytes would already stop at
    // "Çaðlayanl".
    const std::vector<Case> cases = {
        {eleven, "none", "Abcdefghijk"},
        {twelve, "none", "Abcdefghijk.."},
        {twelve, "", "Abcdefghijk.."},
        {twelve, "cursed", "Abcdefghijk.."},
        {twelve, "wepbanner", "Abcdefghijk.."},
        {twelve, "level", "Lv. 10"},
        {twelve, "gene", "Abcdefghijkl"},
        {noBody, "gene", "<color=#D77F54>Coming Soon</color>"},
        {Record(43, "Çaðlayanlıkö"), "none", "Çaðlayanlık.."},  // characters, not bytes
    };
    for (const Case& c : cases) {
        CharacterPortraitItem& tile = NewTile();
        tile.SetPortrait(c.ch, c.mode);
        host->Frames(1);
        EXPECT_EQ(tile.CharName->text, c.label) << c.mode << " " << c.ch->MemeName;
    }
}

TEST_F(PortraitTileTest, PaintsOnlyOnceVisibleAndOncePerAssignment) {
    // The tile itself stays active; hiding its parent is enough to hold back the painting.
    panel->SetActive(false);
    CharacterPortraitItem& tile = NewTile();
    auto ch = Record(44, "Sleeper");
    tile.SetPortrait(ch, "level");
    host->Frames(2);
    EXPECT_FALSE(tile.didSet);
    EXPECT_EQ(tile.CharName->text, "");

    panel->SetActive(true);
    host->Frames(1);
    EXPECT_TRUE(tile.didSet);
    EXPECT_EQ(tile.CharName->text, "Lv. 1");

    // Painted tiles are not repainted by later frames...
    ch->MemeName = "Renamed";
    // A marker that a repaint would overwrite, just as it would bring in the new name.
    tile.CharName->text = "kept";
    host->Frames(1);
    EXPECT_EQ(tile.CharName->text, "kept");
    // ...until refreshed, which falls back to the plain mode.
    tile.RefreshPortrait();
    // Refreshing only clears the flag; the painting itself waits for the next frame.
    EXPECT_FALSE(tile.didSet);
    host->Frames(1);
    EXPECT_EQ(tile.cachedType, "none");
    // The tile holds the shared record and not a copy, so the name changed after the assignment
    // appears.
    EXPECT_EQ(tile.CharName->text, "Renamed");
}

TEST_F(PortraitTileTest, AnEmptyTileKeepsWhatItShowedAndRefreshDoesNothing) {
    CharacterPortraitItem& tile = NewTile();
    // Painted first, so that there is a name and a picture for the empty assignment to keep.
    tile.SetPortrait(Record(45, "Keeper"), "none");
    host->Frames(1);
    engine::GameObject* empty = tile.gameObject().FindInChildren("EmptyChar");
    EXPECT_FALSE(Shown(empty));

    tile.SetPortrait(nullptr, "none");
    EXPECT_TRUE(Shown(empty));
    // Counts as painted without a frame, so the late update has nothing left to do.
    EXPECT_TRUE(tile.didSet);
    tile.RefreshPortrait();
    host->Frames(1);
    EXPECT_EQ(tile.CharName->text, "Keeper");
    EXPECT_TRUE(tile.portraitImg->gameObject().activeSelf());
}

TEST_F(PortraitTileTest, OwnershipNewMarksElementsAndBackgrounds) {
    auto owned = Record(46, "Owned", 5);
    owned->CopiesOwned = 1;
    // Being in this list, not being owned, is what should light the new mark.
    mainVC->newPulled = {46};
    auto unowned = Record(47, "Unowned", 4);
    auto weapon = Record(1047, "Blade", 3);
    weapon->Element = game::eElementType::None;

    CharacterPortraitItem& a = NewTile();
    CharacterPortraitItem& b = NewTile();
    CharacterPortraitItem& w = NewTile();
    // Entries 0 and 1 serve 4 and 5 stars, so shortening the list to two leaves those intact and
    // forces the 3-star fallback.
    w.RareColors.resize(2);  // a tile without a 3-star colour
    a.SetPortrait(owned, "none");
    b.SetPortrait(unowned, "none");
    w.SetPortrait(weapon, "none");
    host->Frames(1);

    EXPECT_FALSE(Shown(a.Unowned.get()));
    EXPECT_TRUE(Shown(a.gameObject().FindInChildren("Alert")));
    EXPECT_EQ(a.BG->color, a.RareColors[1]);
    EXPECT_EQ(a.Element->sprite, mainVC->elementSprites[2]);
    EXPECT_TRUE(a.Element->gameObject().activeSelf());
    EXPECT_TRUE(Shown(a.geneIco.get()));

    EXPECT_TRUE(Shown(b.Unowned.get()));
    EXPECT_FALSE(Shown(b.gameObject().FindInChildren("Alert")));
    EXPECT_EQ(b.BG->color, b.RareColors[0]);

    // Weapons: no veil, no element; a 3-star without its colour turns blue.
    EXPECT_FALSE(Shown(w.Unowned.get()));
    EXPECT_FALSE(w.Element->gameObject().activeSelf());
    EXPECT_EQ(w.BG->color, engine::Color(127 / 255.0f, 185 / 255.0f, 246 / 255.0f, 1.0f));
    EXPECT_TRUE(Logged("3star don't have in color dropdown so make it blue for them"));
}

TEST_F(PortraitTileTest, BredCharactersShowTheirDollLayers) {
    std::vector<std::pair<std::string, std::string>> requests;
    std::map<std::string, std::function<void(engine::SpriteRef)>> pending;
    CharacterPortraitItem& tile = NewTile();
    // Stands in for the picture loader: it records each request and keeps the callback, so the
    // test decides when a picture arrives. It refers to the two locals above and may only be
    // called while they exist.
    tile.RequestPicture = [&](const std::string& path, const std::string& file,
                              std::function<void(engine::SpriteRef)> done) {
        requests.emplace_back(path, file);
        pending[file] = std::move(done);
    };
    auto bred = Record(2005, "Mixling", 4);
    // Each value is a folder and a number, and the key names the layer: "Rowan/37" under hairFront
    // becomes file "37_hairFront" in "Doll/Rowan/".
    bred->CurseSave = {{"hairFront", "Rowan/37"}, {"eyes", "Mira/12"}};
    bred->CursedHairColor = game::SerializableColor(0.9f, 0.2f, 0.3f, 1.0f);
    bred->CursedSkinColor = game::SerializableColor(0.8f, 0.7f, 0.6f, 1.0f);
    tile.SetPortrait(bred, "cursed");
    host->Frames(1);

    EXPECT_FALSE(tile.portraitImg->gameObject().activeSelf());
    // Bred characters take background entry 2, although this one has 4 stars and would otherwise
    // get entry 0.
    EXPECT_EQ(tile.BG->color, tile.RareColors[2]);
    std::map<std::string, engine::Image*> layers;
    // Indexed by object name. Looking up a name that is not there would insert a null pointer, so
    // the names below must match the template's.
    for (auto& l : tile.CursedCharImgs) layers[l->gameObject().name()] = l.get();
    EXPECT_EQ(layers["hairFront"]->color, bred->CursedHairColor.Color());
    EXPECT_EQ(layers["headbase"]->color, bred->CursedSkinColor.Color());
    EXPECT_TRUE(layers["hairFront"]->gameObject().activeSelf());
    EXPECT_TRUE(layers["headbase"]->gameObject().activeSelf());  // no entry: keeps its scene picture
    // Layers without an entry in the save are hidden, unlike the head base above.
    EXPECT_FALSE(layers["hairBack"]->gameObject().activeSelf());
    EXPECT_FALSE(layers["hairAccessoryFront"]->gameObject().activeSelf());
    // Only the two saved layers ask for a picture; the head base is shown without a request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0], (std::pair<std::string, std::string>{"Doll/Mira/", "12_eyes"}));
    EXPECT_EQ(requests[1], (std::pair<std::string, std::string>{"Doll/Rowan/", "37_hairFront"}));
    auto picture = std::make_shared<engine::Sprite>();
    // Delivers the picture late, as a real load would, and it must land on the layer that asked
    // for it.
    pending["37_hairFront"](picture);
    EXPECT_EQ(layers["hairFront"]->sprite, picture);

    // A bred record without a body hides the whole tile.
    auto broken = Record(2006, "Nobody", 4);
    broken->BodyType = game::eBodyType::None;
    tile.SetPortrait(broken, "gene");
    host->Frames(1);
    // An ordinary record without a body only changes its label in this mode; a bred one has no
    // doll to draw.
    EXPECT_FALSE(tile.gameObject().activeSelf());
}

}  // namespace
}  // namespace glimmer_test
