#pragma once
// Drives a Host from a script, one command a line, the way a player would:
//
//   click PATH           press and release at the centre of PATH (fails when
//                        it is hidden, covered or not interactable)
//   type PATH TEXT       focus the input field PATH and type TEXT over
//                        its contents (TEXT empty: clear it)
//   select PATH N        open the drop-down PATH and press option N
//   key NAME             press a key: space, e, 0-9, escape, enter,
//                        backspace, tab, left, right
//   frames N             run N frames
//   seconds S            run frames until S seconds of game time passed
//                        (S at most 166666, as many frames as `frames` takes)
//   screenshot FILE      write the canvas to a PNG
//   expect-text PATH TEXT     the text shown by PATH equals TEXT
//   expect-visible PATH  an active object matches
//   expect-hidden PATH   none does (hidden, destroyed or never built)
//   pause / resume       the app goes to the background / comes back, as
//                        when its window is minimised and restored
//   quit                 stop here, successfully
//
// PATH is a name or a slash path matched against the active objects, first
// match in hierarchy order; quote it ("Dropdown List/Item 2") when it holds
// spaces. TEXT is the rest of the line, optionally in double quotes. Blank
// lines and lines starting with # are skipped. The first failing command
// stops the script with one line saying what and why.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Host;

// One command a script may use: its name, what follows it, and one line
// saying what it does. The runner takes exactly these, and the game's
// --help lists them from here, so the two cannot part.
struct ScriptCommand {
    const char* name;
    const char* arguments;
    const char* help;
};

class ScriptRunner {
public:
    ScriptRunner(Host& host, std::ostream& out) : host_(host), out_(out) {}

    // True when every command passed (or `quit` was reached).
    bool RunFile(const std::string& path);
    bool RunText(std::string_view script, const std::string& sourceName = "script");
    // One command; false (and a line on the output) when it failed.
    bool RunCommand(std::string_view line);

    bool quitRequested() const { return quit_; }
    const std::string& lastError() const { return lastError_; }

    // The text an object shows, as expect-text reads it: a Text's visible
    // text, an input field's contents, a drop-down's chosen option, else the
    // first active Text below it. False when it shows no text at all.
    static bool ShownText(GameObject& object, std::string& out);

    static std::span<const ScriptCommand> Commands();

private:
    bool Execute(std::string_view line);
    bool Fail(std::string message);
    GameObject* FindActive(const std::string& path);

    Host& host_;
    std::ostream& out_;
    std::string where_;
    std::string lastError_;
    bool quit_ = false;
};

}  // namespace engine
