/*
 * Turns a picture request into a lookup in the local cache and wraps the texture it finds in a new
 * sprite.
 */
#include "game/breeder/DollPictures.h"

#include <memory>

#include "game/persistence/DBLocal.h"

namespace game {

DollPictureRequest CachedDollPictures() {
    return [](const std::string& path, const std::string& file, DollPictureDone done) {
        // For example, path "Doll/Folder/" and file "12_eyes" give
        // "Assets/Art/Doll/Folder/12_eyes.png".
        std::string address = "Assets/Art/" + path + file + ".png";
        DBLocal::Instance().getPath(path, file, [done = std::move(done), address = std::move(address)](TexturePtr texture) {
            if (!texture) {
                done(nullptr);
                return;
            }
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->address = address;
            sprite->texture = std::move(texture);
            done(std::move(sprite));
        });
    };
}

}  // namespace game
