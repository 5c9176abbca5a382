// The job list: which file each address becomes and what it depends on.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Sound.h"

#include <regex>
#include <set>
#include <stdexcept>

namespace assetgen {

namespace {

// The size test comes first because the subtraction is unsigned and would wrap round for a string
// shorter than the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Jobs are queued here and run later, so the lambdas capture their values by copy; the loop
// variables are gone by then. Each inputs string opens with a kind tag, which keeps two kinds
// built from one fingerprint apart.
std::vector<Job> BuildJobs(const std::vector<Record>& catalogue, const Options& options) {
    std::vector<Job> jobs;
    std::set<std::string> seen;
    auto add = [&](Job j) {
        // The first job for an address wins and later duplicates are dropped, so two threads never
        // get the same output file from this list. The set copies the address before the job is
        // moved.
        if (seen.insert(j.address).second) jobs.push_back(std::move(j));
    };
    const bool voices = options.voices && HaveEspeak();
    static const std::regex kCon(R"(/Con([0-9]+)\.png$)");

    for (const Record& r : catalogue) {
        const std::string fp = r.Fingerprint();
        for (const std::string& a : r.addresses) {
            std::smatch m;
            if (EndsWith(a, "/Portrait.png")) {
                add({a, "portrait|" + fp, [r](const std::string& p) { MakePortrait(r, p); }});
            } else if (EndsWith(a, "/Splash.png")) {
                add({a, "splash|" + fp, [r](const std::string& p) { MakeSplash(r, p); }});
            } else if (std::regex_search(a, m, kCon)) {
                // For an address ending in "/Con3.png" the group holds "3", giving index 3 and
                // inputs that start with "con3|".
                int index = std::stoi(m[1].str());
                add({a, "con" + std::to_string(index) + "|" + fp,
                     [r, index](const std::string& p) { MakeConstellation(r, index, p); }});
            } else if (EndsWith(a, "_ENG.wav") || EndsWith(a, "_CN.wav")) {
                // Without voices the address gets no job at all, rather than one that fails.
                if (!voices) continue;
                const bool cn = EndsWith(a, "_CN.wav");
                std::string text = cn ? VoiceLinePinyin(r.name, r.element, r.id) : VoiceLineEnglish(r.name, r.element, r.id);
                // Only the spoken text is the input, so a change to the record that leaves the
                // line alone does not alter it.
                add({a, "voice|" + text, [text, cn](const std::string& p) { MakeVoice(text, cn, p); }});
            } else if (a.rfind("Assets/Art/Doll/", 0) == 0 || a.rfind("Assets/Art/UI/", 0) == 0 ||
                       a.rfind("Assets/Audio/", 0) == 0) {
                // Made below from the record's body type, or shared by everyone.
            } else {
                // The throw waits until the job runs, so one odd address does not stop the list
                // from being built.
                add({a, "unknown|" + a, [a](const std::string&) {
                         throw std::runtime_error("no generator makes this kind of address");
                     }});
            }
        }
        // The name becomes a folder in the path, so a record without one gets no doll parts.
        if (r.bodyType != 0 && !r.IsWeapon() && !r.name.empty()) {
            for (const std::string& part : DollPartNames()) {
                std::string a = "Assets/Art/Doll/" + r.name + "/" + std::to_string(r.id) + "_" + part + ".png";
                add({a, "doll|" + part + "|" + fp, [r, part](const std::string& p) { MakeDollPart(r, part, p); }});
            }
        }
    }
    for (const std::string& part : DollDefaultNames()) {
        add({"Assets/Art/Doll/0Default/" + part + ".png", "dolldefault|" + part,
             [part](const std::string& p) { MakeDollDefault(part, p); }});
    }
    for (const std::string& a : UiAddresses()) {
        std::string name = a.substr(std::string("Assets/Art/UI/").size());
        // Drops the four characters of ".png": "Assets/Art/UI/Star.png" has become "Star.png" and
        // now ends as "Star".
        name.resize(name.size() - 4);
        add({a, "ui|" + name, [name](const std::string& p) { MakeUi(name, p); }});
    }
    for (const ClipInfo& c : SoundClips()) {
        std::string name = c.name;
        add({"Assets/Audio/" + name + ".wav", "sound|" + name, [name](const std::string& p) { MakeSound(name, p); }});
    }
    return jobs;
}

}  // namespace assetgen
