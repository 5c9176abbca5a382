/*
 * Turns lines of script text into actions on a Host, mostly as input sent through its event
 * system, and compares what objects show with what the script expects. RunFile loads a file into
 * RunText, which cuts it into lines; RunText and RunCommand both store the error prefix in where_
 * before calling Execute. Execute takes words off the line with NextToken and free text with
 * RestText, then carries out one command. Failures go through Fail, whose false return travels
 * back up and ends the script. quit_ stays set once raised, so a later RunText on the same runner
 * executes nothing.
 */
#include "engine/host/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The result is a view into the caller's buffer and must not outlive it. Stripping '\r' matters
// because RunFile reads in binary, so the lines of a CRLF file still end in one.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// The next word or "quoted words"; advances `rest`.
bool NextToken(std::string_view& rest, std::string& token) {
    rest = Trim(rest);
    token.clear();
    if (rest.empty()) return false;
    // There are no escapes: the next quote closes the token, and what follows may touch it. From
    // "a b"c the first token is a b and the next is c. A quote later in a bare word is an ordinary
    // character.
    if (rest.front() == '"') {
        const std::size_t end = rest.find('"', 1);
        // A quote that is not closed takes the whole rest of the line instead of failing.
        if (end == std::string_view::npos) {
            token = std::string(rest.substr(1));
            rest = {};
        } else {
            token = std::string(rest.substr(1, end - 1));
            rest.remove_prefix(end + 1);
        }
        // An empty pair of quotes also ends up here, so true can come with an empty token; false
        // means that nothing was left.
        return true;
    }
    std::size_t end = 0;
    while (end < rest.size() && rest[end] != ' ' && rest[end] != '\t') ++end;
    token = std::string(rest.substr(0, end));
    rest.remove_prefix(end);
    return true;
}

// Removes one outer pair of quotes and keeps quotes inside the text. Blanks at the ends survive
// only within such a pair, and the size check keeps a lone quote from counting as both ends of
// one.
std::string RestText(std::string_view rest) {
    rest = Trim(rest);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    return std::string(rest);
}

// The whole string has to be the number: 12x stops short of the end and fails, while an empty or
// overflowing value fails through ec.
bool ParseInt(const std::string& s, long long& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// `frames` takes at most 10000000; `seconds` as many frames at 60 a second.
constexpr double kMaxScriptSeconds = 10000000.0 / 60.0;

bool ParseDouble(const std::string& s, double& out) {
    std::istringstream in(s);
    in >> out;
    // Reaching the end of the input proves that nothing follows the number, so 1.5x is refused.
    return !in.fail() && in.eof() && std::isfinite(out);
}

// Execute checks a name against this table before it tries its branches, so a new command needs
// both a row here and a branch there.
constexpr ScriptCommand kCommands[] = {
    {"click", "PATH", "press and release at the centre of PATH (fails when it is hidden, covered or inert)"},
    {"type", "PATH TEXT", "focus the input field PATH and type TEXT over its contents (empty TEXT clears it)"},
    {"select", "PATH N", "open the drop-down PATH and press its option N"},
    {"key", "NAME", "press a key: space, e, 0-9, escape, enter, backspace, tab, left, right"},
    {"frames", "N", "run N frames"},
    {"seconds", "S", "run frames until S seconds of game time have passed"},
    {"screenshot", "FILE", "write the canvas to a PNG, once the pictures on screen have loaded (waits 30 s at most)"},
    {"expect-text", "PATH TEXT", "the text shown by PATH equals TEXT"},
    {"expect-visible", "PATH", "an active object matches PATH"},
    {"expect-hidden", "PATH", "no active object matches PATH (hidden, destroyed or never built)"},
    {"pause", "", "the game goes to the background, as when its window is minimised"},
    {"resume", "", "the game comes back from the background"},
    {"quit", "", "stop here, successfully"},
};

}  // namespace

// The span points at a constant with static storage, so callers may keep it.
std::span<const ScriptCommand> ScriptRunner::Commands() { return kCommands; }

// The first kind of component found decides: an input field or drop-down answers with its own
// value before any Text on or below the object is considered.
bool ScriptRunner::ShownText(GameObject& object, std::string& out) {
    if (auto* f = object.GetComponent<InputField>()) {
        out = f->text();
        return true;
    }
    if (auto* d = object.GetComponent<Dropdown>()) {
        const int v = d->value();
        // A value outside the options counts as showing an empty text, which is still a success
        // and can match an empty expectation.
        out = v >= 0 && static_cast<std::size_t>(v) < d->options.size() ? d->options[static_cast<std::size_t>(v)].text : std::string();
        return true;
    }
    if (auto* t = object.GetComponent<Text>()) {
        out = t->VisibleText();
        return true;
    }
    if (auto* t = object.GetComponentInChildren<Text>()) {
        out = t->VisibleText();
        return true;
    }
    return false;
}

// Callers must have set where_ first. Returning false lets them write return Fail(...); lastError_
// is not cleared by later commands that succeed.
bool ScriptRunner::Fail(std::string message) {
    lastError_ = where_ + message;
    out_ << lastError_ << '\n';
    return false;
}

GameObject* ScriptRunner::FindActive(const std::string& path) { return host_.scene().Find(path, true); }

bool ScriptRunner::RunFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // No script line is involved yet, and a prefix left from an earlier run would mislabel
        // this error.
        where_.clear();
        return Fail("cannot read the script " + path);
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return RunText(buffer.str(), path);
}

bool ScriptRunner::RunText(std::string_view script, const std::string& sourceName) {
    std::size_t lineNo = 0;
    while (!script.empty() && !quit_) {
        const std::size_t nl = script.find('\n');
        // On a last line without a newline, nl is npos and substr takes everything that is left.
        const std::string_view line = script.substr(0, nl);
        // The npos case needs its own branch: npos + 1 wraps to 0, so the script would not shrink
        // and the loop would not end.
        script = nl == std::string_view::npos ? std::string_view{} : script.substr(nl + 1);
        // Counted before blank and comment lines are skipped, so the reported number matches the
        // one in an editor.
        ++lineNo;
        const std::string_view t = Trim(line);
        if (t.empty() || t.front() == '#') continue;
        // For a third line holding click Ok in a source named script, the prefix is "script:3:
        // click Ok: ".
        where_ = sourceName + ":" + std::to_string(lineNo) + ": " + std::string(t) + ": ";
        if (!Execute(t)) return false;
        // Asked to stop from outside (SIGTERM): the script ends here, as
        // `quit` would end it.
        if (host_.quitRequested()) quit_ = true;
    }
    return true;
}

// Runs even after quit_ is set, since only RunText looks at it. Comment lines are filtered in
// RunText too, so a leading # is read here as part of a command name.
bool ScriptRunner::RunCommand(std::string_view line) {
    where_ = std::string(Trim(line)) + ": ";
    return Execute(Trim(line));
}

bool ScriptRunner::Execute(std::string_view line) {
    std::string_view rest = line;
    std::string cmd;
    if (!NextToken(rest, cmd)) return true;
    bool known = false;
    for (const ScriptCommand& c : kCommands) known = known || cmd == c.name;
    if (!known) return Fail("unknown command '" + cmd + "'");
    std::string path;
    // Takes the next token off rest into path. What remains in rest is then the command's other
    // argument, so this has to run first.
    auto needPath = [&]() {
        if (NextToken(rest, path)) return true;
        Fail("needs an object path");
        return false;
    };
    // Used after the search among active objects has failed. Searching again with inactive ones
    // included separates an object that is hidden from one that does not exist.
    auto notFound = [&](const std::string& p, const std::string& prefix = {}) {
        if (GameObject* any = host_.scene().Find(p, false)) {
            std::string why = host_.events().WhyNotClickable(*any);
            return Fail(prefix + (why.empty() ? "'" + any->Path() + "' is hidden" : why));
        }
        return Fail("no object matches '" + p + "'");
    };

    if (cmd == "click") {
        if (!needPath()) return false;
        GameObject* o = FindActive(path);
        if (o == nullptr) return notFound(path, "cannot click: ");
        const ClickResult r = host_.events().Click(*o);
        if (!r) return Fail("cannot click: " + r.reason);
        return true;
    }
    if (cmd == "type") {
        if (!needPath()) return false;
        const std::string text = RestText(rest);
        GameObject* o = FindActive(path);
        if (o == nullptr) return notFound(path);
        auto* field = o->GetComponent<InputField>();
        if (field == nullptr) return Fail("'" + o->Path() + "' is not an input field");
        const ClickResult r = host_.events().Click(*o);
        if (!r) return Fail("cannot focus: " + r.reason);
        // A successful Click means only that the press was delivered, so the focus is checked
        // separately before anything is typed.
        if (!field->isFocused()) return Fail("'" + o->Path() + "' did not take the focus");
        // The typed text replaces what was there, as after a select-all.
        field->SelectAll();
        // Empty text has nothing to put in place of the selection, so a Backspace is sent to it
        // instead.
        if (text.empty()) host_.events().KeyDown(Key::Backspace);
        else host_.events().TextInput(text);
        return true;
    }
    if (cmd == "select") {
        if (!needPath()) return false;
        std::string n;
        long long index = 0;
        if (!NextToken(rest, n) || !ParseInt(n, index)) return Fail("needs an option number");
        GameObject* o = FindActive(path);
        if (o == nullptr) return notFound(path);
        auto* dd = o->GetComponent<Dropdown>();
        if (dd == nullptr) return Fail("'" + o->Path() + "' is not a drop-down");
        // Options count from 0: with three of them, 0 to 2 are accepted. Checking before the list
        // is opened leaves it closed on a bad number.
        if (index < 0 || static_cast<std::size_t>(index) >= dd->options.size())
            return Fail("'" + o->Path() + "' has no option " + n + " (it has " + std::to_string(dd->options.size()) + ")");
        // The opening click is skipped when the list is already open, so select works from either
        // state.
        if (!dd->expanded()) {
            const ClickResult r = host_.events().Click(*o);
            if (!r) return Fail("cannot open: " + r.reason);
        }
        GameObject* item = dd->ListItem(static_cast<int>(index));
        if (item == nullptr) return Fail("'" + o->Path() + "' did not open its list");
        // Long lists scroll: bring the option into view as a finger would.
        if (auto* scroll = item->GetComponentInParent<ScrollRect>()) {
            // Without a viewport of its own, the scroll object's rectangle serves as the visible
            // window.
            const Rect view = scroll->viewport.get() != nullptr ? scroll->viewport.get()->WorldRect() : scroll->gameObject().WorldRect();
            const Rect r = item->WorldRect();
            // Moves the list just far enough. With a view from y 100 to 300, an item 40 high at y
            // 340 ends at 380 and gives 300 - 380 = -80; one at y 60 gives 100 - 60 = 40. An item
            // already inside is left where it is.
            if (r.y < view.y) scroll->ScrollBy({0, view.y - r.y});
            else if (r.y + r.h > view.y + view.h) scroll->ScrollBy({0, (view.y + view.h) - (r.y + r.h)});
        }
        const ClickResult r = host_.events().Click(*item);
        if (!r) return Fail("cannot choose option " + n + ": " + r.reason);
        return true;
    }
    if (cmd == "key") {
        std::string name;
        if (!NextToken(rest, name)) return Fail("needs a key name");
        static const std::pair<const char*, Key> kKeys[] = {
            {"space", Key::Space},   {"e", Key::E},         {"escape", Key::Escape}, {"enter", Key::Enter},
            {"backspace", Key::Backspace}, {"tab", Key::Tab}, {"left", Key::Left},   {"right", Key::Right},
        };
        for (const auto& [n, key] : kKeys)
            if (name == n) {
                host_.events().KeyDown(key);
                return true;
            }
        // Relies on the digit keys being consecutive in Key: '7' - '0' is 7, and Digit0 + 7 is
        // Digit7. The length check turns away names such as 10.
        if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
            host_.events().KeyDown(static_cast<Key>(static_cast<int>(Key::Digit0) + (name[0] - '0')));
            return true;
        }
        return Fail("no key named '" + name + "'");
    }
    if (cmd == "frames") {
        std::string n;
        long long count = 0;
        // The tests run left to right, so count is looked at only after a complete parse, and the
        // upper bound keeps the cast to int below from losing anything.
        if (!NextToken(rest, n) || !ParseInt(n, count) || count < 0 || count > 10000000) return Fail("needs a frame count");
        host_.Frames(static_cast<int>(count));
        return true;
    }
    if (cmd == "seconds") {
        std::string s;
        // The limit is about 166666.67 seconds; the error message cuts it to the whole number
        // 166666.
        double secs = 0;
        // Bounded as `frames` is: at most 10000000 frames of 1/60 s.
        if (!NextToken(rest, s) || !ParseDouble(s, secs) || !(secs >= 0 && secs <= kMaxScriptSeconds))
            return Fail("needs a number of seconds from 0 to " + std::to_string(static_cast<long long>(kMaxScriptSeconds)));
        host_.Seconds(secs);
        return true;
    }
    if (cmd == "screenshot") {
        // The whole rest of the line is the name, so spaces in it need no quotes.
        const std::string file = RestText(rest);
        if (file.empty()) return Fail("needs a file name");
        std::string error;
        if (!host_.Screenshot(file, error)) return Fail(error);
        return true;
    }
    if (cmd == "expect-text") {
        if (!needPath()) return false;
        const std::string expected = RestText(rest);
        GameObject* o = FindActive(path);
        if (o == nullptr) return notFound(path);
        std::string shown;
        // False here means there is no text component to read, which is different from one that
        // shows an empty string.
        if (!ShownText(*o, shown)) return Fail("'" + o->Path() + "' shows no text");
        // The comparison is exact, including case and inner spaces. Blanks at either end of the
        // expected text have to be quoted, or RestText drops them.
        if (shown != expected) return Fail("expected \"" + expected + "\", found \"" + shown + "\" on '" + o->Path() + "'");
        return true;
    }
    if (cmd == "expect-visible") {
        if (!needPath()) return false;
        // No hit test is made, so an active object that is covered by another one passes as well.
        if (FindActive(path) != nullptr) return true;
        GameObject* any = host_.scene().Find(path, false);
        if (any == nullptr) return Fail("expected visible, but no object matches '" + path + "'");
        return Fail("expected visible, found hidden: " + host_.events().WhyNotClickable(*any));
    }
    if (cmd == "expect-hidden") {
        if (!needPath()) return false;
        // Gone (destroyed, never built) counts as hidden: the player sees nothing.
        if (GameObject* o = FindActive(path)) return Fail("expected hidden, found '" + o->Path() + "' visible");
        return true;
    }
    if (cmd == "pause" || cmd == "resume") {
        host_.SetApplicationPaused(cmd == "pause");
        return true;
    }
    if (cmd == "quit") {
        // Returns success; the loop in RunText then sees quit_ and ends with true, leaving the
        // remaining lines unread.
        quit_ = true;
        return true;
    }
    // Reached only by a name that has a row in kCommands but no branch above.
    return Fail("'" + cmd + "' is listed but not carried out");
}

}  // namespace engine
