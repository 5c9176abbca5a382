#pragma once
// Reads the showcase service's JSON reply into KestoPlayerObject.
//
// Binding is lenient where the service is known to vary: a number read into
// a text field becomes its shortest decimal text, a text holding a number is
// read into a number field, and number-keyed maps come from JSON objects
// whose member names hold numbers (kept in the reply's order). A JSON null
// reads as an absent key. Anything else that does not fit its field (an
// object where text belongs, a member name that is not a number, a number
// out of a field's range, text that is not a number) rejects the whole
// reply, with a reason naming where: a half-read reply is never shown.

#include <optional>
#include <string>
#include <string_view>

#include "game/showcase/KestoPlayerObject.h"

namespace game {

struct ShowcaseReplyParse {
    std::optional<KestoPlayerObject> reply;
    std::string error;  // set when reply is empty
};

ShowcaseReplyParse ParseShowcaseReply(std::string_view body);

}  // namespace game
