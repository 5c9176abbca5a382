/*
 * Paints one character tile: background, portrait or layered doll, element, ownership veil,
 * new-pull alert and label. SetPortrait just stores the record and clears didSet; the next
 * LateUpdate with the tile active calls DoSet, which paints authored characters from their
 * portrait and bred ones layer by layer. After that, LateUpdate keeps only the alert current.
 * Layer pictures arrive through callbacks, possibly after the tile is gone, so these hold handles.
 */
#include "game/collection/CharacterPortraitItem.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"

namespace game {

namespace {

constexpr std::size_t kLabelMax = 11;
constexpr const char* kComingSoon = "<color=#D77F54>Coming Soon</color>";

// Nicknames may be localised, so the cut counts characters, not bytes.
std::string CutName(const std::string& name) {
    // Finds the byte where character 12 begins and cuts there, so a multi-byte character is never
    // split. "ABCDEFGHIJKL" becomes "ABCDEFGHIJK..", while a name of exactly 11 characters is
    // returned unchanged.
    std::size_t chars = 0;
    std::size_t cutAt = name.size();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte & 0xC0) == 0x80) continue;  // continuation byte
        if (chars == kLabelMax) cutAt = i;
        ++chars;
    }
    if (chars <= kLabelMax) return name;
    return name.substr(0, cutAt) + "..";
}

void SetActive(engine::GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

// Types other than "level" and "gene", including the empty one and "none", give the shortened
// nickname.
std::string CharacterPortraitItem::LabelFor(const CharacterDataTree& ch, const std::string& type) {
    if (type == "level") return "Lv. " + std::to_string(ch.Level());
    const std::string nick = ch.Nickname();
    if (type == "gene") return ch.BodyType != eBodyType::None ? nick : std::string(kComingSoon);
    return CutName(nick);
}

void CharacterPortraitItem::SetPortrait(const CharacterPtr& ch, const std::string& type) {
    cachedCh = ch;
    cachedType = type;
    engine::GameObject* empty = gameObject().FindInChildren("EmptyChar");
    if (ch) {
        SetActive(empty, false);
        // Asks for a repaint at the next LateUpdate, so several calls within a frame cost one
        // painting. A null record shows the empty marker and is not painted.
        didSet = false;
    } else {
        SetActive(empty, true);
    }
}

void CharacterPortraitItem::RefreshPortrait() {
    if (cachedCh) SetPortrait(cachedCh, "none");
}

void CharacterPortraitItem::SetCharIsNew() {
    // The search through the children is done once, even when it finds nothing, because LateUpdate
    // comes here every frame.
    if (!alertLooked_) {
        alert_ = engine::Handle<engine::GameObject>(gameObject().FindInChildren("Alert"));
        alertLooked_ = true;
    }
    engine::GameObject* alert = alert_.get();
    if (!alert || !cachedCh) return;
    bool isNew = false;
    if (MainVC) {
        const auto& list = MainVC->NewPulledCharsList();
        isNew = std::find(list.begin(), list.end(), cachedCh->CharID) != list.end();
    }
    // Switches the object only on a real change, so the frame-by-frame call stays cheap.
    if (alert->activeSelf() != isNew) alert->SetActive(isNew);
}

void CharacterPortraitItem::LateUpdate() {
    if (!cachedCh || !gameObject().activeInHierarchy()) return;
    if (!didSet) DoSet();
    else SetCharIsNew();
}

void CharacterPortraitItem::PaintCatalogue(const CharacterDataTree& ch) {
    if (auto* bg = BG.get()) {
        // Rarity 4 reads entry 0 and 5 reads entry 1. Rarity 3 takes entry 2 or a fixed colour,
        // and lower values keep the present background.
        if (ch.Rarity >= 4) {
            const auto index = static_cast<std::size_t>(ch.Rarity - 4);
            if (index < RareColors.size()) bg->color = RareColors[index];
        } else if (ch.Rarity == 3) {
            if (RareColors.size() >= 3) {
                bg->color = RareColors[2];
            } else {
                engine::Color blue;
                engine::Color::FromHex("#7FB9F6", 7, blue);
                bg->color = blue;
                engine::Log::Line("3star don't have in color dropdown so make it blue for them");
            }
        }
    }
    if (auto* img = portraitImg.get()) {
        img->sprite = ch.Portrait;
        img->gameObject().SetActive(true);
    }
    // A tile can be given another record, so layers left on from a doll must go off.
    for (auto& layer : CursedCharImgs)
        if (auto* img = layer.get()) img->gameObject().SetActive(false);
}

// Returns false when there is no body to draw. The tile has then hidden itself, and DoSet skips
// the remaining steps.
bool CharacterPortraitItem::PaintCursed(const CharacterDataTree& ch) {
    if (ch.BodyType == eBodyType::None) {
        gameObject().SetActive(false);
        return false;
    }
    if (auto* bg = BG.get()) {
        if (RareColors.size() >= 3) {
            bg->color = RareColors[2];
        } else if (ch.Rarity >= 4 && static_cast<std::size_t>(ch.Rarity - 4) < RareColors.size()) {
            bg->color = RareColors[static_cast<std::size_t>(ch.Rarity - 4)];
        }
    }
    if (auto* img = portraitImg.get()) img->gameObject().SetActive(false);

    for (auto& layer : CursedCharImgs) {
        engine::Image* img = layer.get();
        if (!img) continue;
        // The layer object's name is the key for both its tint and its CurseSave entry, so
        // renaming a layer in the scene breaks both.
        const std::string& part = img->gameObject().name();
        if (part.rfind("hairBack", 0) == 0 || part.rfind("hairFront", 0) == 0)
            img->color = ch.CursedHairColor.Color();
        else if (part.find("headbase") != std::string::npos || part.find("baseAdult") != std::string::npos)
            img->color = ch.CursedSkinColor.Color();

        const auto entry = ch.CurseSave.find(part);
        if (entry != ch.CurseSave.end()) {
            const std::string& value = entry->second;
            // A saved value is "folder/prefix": "hair/03" on layer hairFront asks for file
            // "03_hairFront" in "Doll/hair/". Without a slash the whole value is the folder and
            // the prefix is empty.
            const std::size_t slash = value.find('/');
            const std::string folder = value.substr(0, slash);
            const std::string prefix = slash == std::string::npos ? std::string() : value.substr(slash + 1);
            engine::Handle<engine::Image> target(img);
            auto done = [target](engine::SpriteRef sprite) {
                if (engine::Image* live = target.get()) live->sprite = std::move(sprite);
            };
            const std::string path = "Doll/" + folder + "/";
            const std::string file = prefix + "_" + part;
            // RequestPicture, when set, takes the place of the DBLocal lookup and gets the same
            // callback.
            if (RequestPicture) {
                RequestPicture(path, file, done);
            } else {
                DBLocal::Instance().getPath(path, file, [done](TexturePtr texture) {
                    // A picture that could not be had leaves the layer's present sprite in place.
                    if (!texture) return;
                    auto sprite = std::make_shared<engine::Sprite>();
                    sprite->texture = std::move(texture);
                    done(std::move(sprite));
                });
            }
            img->gameObject().SetActive(true);
        } else {
            // A layer with no picture of its own or from the scene would
            // draw as a blank block, so it stays hidden too.
            const bool hidden = part == "hairAccessoryBack" || part == "hairAccessoryFront" || part == "hairBack";
            img->gameObject().SetActive(!hidden && img->sprite != nullptr);
        }
    }
    return true;
}

void CharacterPortraitItem::DoSet() {
    // Set before painting, so an early return is not retried every frame and a SetPortrait made
    // during the painting still gets its own repaint.
    didSet = true;
    if (!cachedCh) return;
    // Keep the record alive while painting, whatever the callbacks do.
    const CharacterPtr keep = cachedCh;
    const CharacterDataTree& ch = *keep;
    if (IsAuthoredId(ch.CharID)) {
        PaintCatalogue(ch);
    } else if (!PaintCursed(ch)) {
        return;
    }

    if (auto* gene = geneIco.get()) gene->SetActive(ch.BodyType != eBodyType::None);
    if (auto* el = Element.get()) {
        if (IsWeaponId(ch.CharID)) {
            el->gameObject().SetActive(false);
        } else if (MainVC) {
            const auto& sprites = MainVC->ElementalSpritesList();
            // Indexed by the element value itself, unlike the archive's colour table, where value
            // 1 is entry 0.
            const auto index = static_cast<std::size_t>(ch.Element);
            if (index < sprites.size()) el->sprite = sprites[index];
            el->gameObject().SetActive(true);
        }
    }
    // The veil is for characters without a copy; ids from kFirstWeapon upwards never get it.
    if (auto* veil = Unowned.get()) veil->SetActive(ch.CopiesOwned <= 0 && ch.CharID < ids::kFirstWeapon);
    SetCharIsNew();
    if (auto* label = CharName.get()) label->text = LabelFor(ch, cachedType);
}

}  // namespace game
