/*
 * Runs the odds command line: it checks the options, builds the banner and the state the pulls
 * start from, hands both to the simulation and prints the result as text or JSON. RunOdds picks
 * the options a command accepts and loads the catalogue; Prepare then merges defaults, a save and
 * explicit options into one Common, which both command functions work from. A mistake in the
 * arguments is thrown as UsageError from any depth and becomes a message, the usage text and exit
 * code 2 in RunOdds. Reading a save and drawing a plot go through OddsEnv and are refused when it
 * does not supply them.
 */
#include "tools/odds/OddsCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/wish/BannerPools.h"

namespace game::odds {

using pulls::BannerKind;

namespace {

// Thrown by Bad and caught in RunOdds alone. It does not derive from std::exception, so a handler
// for that type would miss it.
struct UsageError {
    std::string text;
};

// Being noreturn lets functions such as KindOf end in a call to Bad without a return value after
// it.
[[noreturn]] void Bad(const std::string& text) { throw UsageError{text}; }

// --name value pairs and bare --flags, checked against what a command accepts.
class Args {
public:
    // from is the index of the first option, past the command word. Names are stored without their
    // dashes, and the two sets decide whether a name takes the next argument as its value. A name
    // in neither set is an error, so options of another command are refused here.
    Args(const std::vector<std::string>& args, std::size_t from, const std::set<std::string>& valued,
         const std::set<std::string>& flags) {
        for (std::size_t i = from; i < args.size(); ++i) {
            const std::string& a = args[i];
            // rfind with position 0 looks at the start of the string only, so it is a prefix test.
            if (a.rfind("--", 0) != 0) Bad("unexpected argument \"" + a + "\"");
            const std::string name = a.substr(2);
            if (flags.contains(name)) {
                // Repeating a flag does no harm, while repeating an option with a value is an
                // error, as it would be unclear which value counts.
                flags_.insert(name);
            } else if (valued.contains(name)) {
                if (i + 1 >= args.size()) Bad("--" + name + " needs a value");
                if (values_.contains(name)) Bad("--" + name + " given twice");
                // The next argument is taken whatever it looks like: "--seed --json" stores
                // "--json" as the seed, and the number parsing rejects it later.
                values_[name] = args[++i];
            } else {
                Bad("unknown option \"" + a + "\" for this command");
            }
        }
    }
    bool Flag(const std::string& name) const { return flags_.contains(name); }
    bool Has(const std::string& name) const { return values_.contains(name); }
    // For required options: a missing one ends the command through Bad. Test optional ones with
    // Has first.
    std::string Text(const std::string& name) const {
        const auto it = values_.find(name);
        if (it == values_.end()) Bad("--" + name + " is required");
        return it->second;
    }
    // Both bounds are inclusive. The option is required in this form; the overload below makes it
    // optional.
    std::int64_t Int(const std::string& name, std::int64_t lo, std::int64_t hi) const {
        const std::string s = Text(name);
        std::int64_t v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character that does not fit, so the end is compared too:
        // "10x" parses as 10 but is refused. Blanks and a leading plus are refused as well, and a
        // number too large for 64 bits sets ec.
        if (ec != std::errc() || end != s.data() + s.size())
            Bad("--" + name + " must be a whole number, got \"" + s + "\"");
        if (v < lo || v > hi) Bad("--" + name + " must be between " + std::to_string(lo) + " and " + std::to_string(hi));
        return v;
    }
    // The fallback is returned as it is, without the range check.
    std::int64_t Int(const std::string& name, std::int64_t lo, std::int64_t hi, std::int64_t fallback) const {
        return Has(name) ? Int(name, lo, hi) : fallback;
    }
    // Kept apart from Int so that the full unsigned 64-bit range can be used; a minus sign does
    // not parse here.
    std::uint64_t Seed(std::uint64_t fallback) const {
        if (!Has("seed")) return fallback;
        const std::string s = Text("seed");
        std::uint64_t v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size()) Bad("--seed must be a whole number, got \"" + s + "\"");
        return v;
    }

private:
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
};

BannerKind KindOf(const std::string& s) {
    if (s == "limited") return BannerKind::Limited;
    if (s == "weapon") return BannerKind::Weapon;
    if (s == "standard") return BannerKind::Standard;
    Bad("--banner must be limited, weapon or standard, got \"" + s + "\"");
}

const char* KindName(BannerKind k) {
    return k == BannerKind::Limited ? "limited" : k == BannerKind::Weapon ? "weapon" : "standard";
}

Target TargetOf(const std::string& s) {
    if (s == "featured") return Target::Featured;
    if (s == "course") return Target::Course;
    if (s == "any5") return Target::Any5;
    Bad("--target must be featured, course or any5, got \"" + s + "\"");
}

// Draws a bar on stderr once a run has taken more than a second.
class ProgressBar {
public:
    // The clock starts with the object, so create it right before the run it measures.
    ProgressBar(std::ostream& err, bool enabled) : err_(err), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}
    // Ends the bar's line, but only if one was drawn, so short runs leave stderr untouched.
    ~ProgressBar() {
        if (shown_) err_ << "\n" << std::flush;
    }
    Progress Callback() {
        if (!enabled_) return {};
        // The callback holds this, so the bar must outlive the run that calls it. share must lie
        // between 0 and 1: above that, width - filled turns negative and the cast makes a huge
        // string length of it.
        return [this](double share) {
            const auto elapsed = std::chrono::steady_clock::now() - start_;
            if (elapsed < std::chrono::seconds(1)) return;
            const int width = 40;
            // Adding 0.5 rounds to the nearest cell: a share of 0.26 gives 10.9 and so 10 cells of
            // 40.
            const int filled = static_cast<int>(share * width + 0.5);
            // The carriage return draws each bar over the one before.
            err_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
                 << std::string(static_cast<std::size_t>(width - filled), ' ') << "] " << std::setw(3)
                 << static_cast<int>(share * 100 + 0.5) << "%" << std::flush;
            shown_ = true;
        };
    }

private:
    std::ostream& err_;
    bool enabled_;
    std::chrono::steady_clock::time_point start_;
    bool shown_ = false;
};

// What the options come down to, with start being the pull state the simulation begins from.
struct Common {
    BannerKind kind;
    SimBanner banner;
    pulls::PullState start;
    int threads;
};

// The order matters: the banner comes first because reading the save needs its rules, the save
// then fills the start state, and explicit options are applied last so that they win over it.
// startOptions is set for chance and quantiles, whose runs may start from a given pity, guarantee
// or fate points.
Common Prepare(const Args& a, const Catalogue& cat, const OddsEnv& env, bool startOptions) {
    Common c{KindOf(a.Text("banner")), {}, {}, 1};
    if (a.Has("data-dir") && !a.Flag("from-save")) Bad("--data-dir goes with --from-save");
    const float defaultId = c.kind == BannerKind::Standard ? kStandardBannerId : kLatestBanner;
    // Ids are floats, but the option takes whole numbers only; up to 9999 they convert exactly.
    const auto id = static_cast<float>(a.Int("banner-id", 1, 9999, static_cast<std::int64_t>(defaultId)));
    if (c.kind == BannerKind::Standard && a.Has("banner-id") && id != kStandardBannerId)
        Bad("--banner-id of the standard banner can only be 1");
    std::string error;
    auto banner = MakeBanner(cat, c.kind, id, error);
    if (!banner) Bad(error);
    c.banner = *banner;

    if (a.Flag("from-save")) {
        if (!env.readSave) Bad("--from-save is not available in this build");
        const std::string dir = a.Has("data-dir") ? a.Text("data-dir") : std::string();
        if (!env.readSave(dir, c.kind, c.banner.rules.latestBanner, c.start, error)) Bad("cannot read the save: " + error);
    }
    if (a.Has("course")) {
        if (c.kind != BannerKind::Weapon) Bad("--course applies to the weapon banner only");
        const auto course = static_cast<std::int32_t>(a.Int("course", 0, 2));
        // Compared before the new course is stored. With a save on course 1 holding 1 point,
        // "--course 1" keeps the point and "--course 2" clears it.
        if (course != c.start.selectedWep) c.start.fatePoints = 0;  // a new course starts without points
        c.start.selectedWep = course;
    }
    if (startOptions) {
        const int hard = pulls::HardPity(c.kind);
        // The largest pity accepted is one below the hard pity: if that were 90, 0 to 89 would
        // pass.
        if (a.Has("pity")) c.start.pity5 = static_cast<std::int32_t>(a.Int("pity", 0, hard - 1));
        if (a.Flag("guaranteed")) {
            // The limited and the weapon banner each keep the outcome of their last 5-star in a
            // field of their own, so the flag must set the one that fits the kind.
            if (c.kind == BannerKind::Limited) c.start.last5star = pulls::Last5::Lost;
            else if (c.kind == BannerKind::Weapon) c.start.last5starWep = pulls::Last5::Lost;
            else Bad("--guaranteed has no meaning on the standard banner");
        }
        if (a.Has("fate-points")) {
            // Looks at the merged state, so a course from the save will do. Coming after the
            // course step, the points given here are not cleared by a change of course.
            if (c.kind != BannerKind::Weapon || c.start.selectedWep == 0) Bad("--fate-points needs the weapon banner and a --course of 1 or 2");
            c.start.fatePoints = static_cast<std::int32_t>(a.Int("fate-points", 0, 2));
        }
    }
    c.threads = static_cast<int>(a.Int("threads", 1, 256, env.defaultThreads));
    return c;
}

// Takes a share, not a percentage: 0.01234 gives "1.23%".
std::string Percent(double v) {
    std::ostringstream s;
    s.setf(std::ios::fixed);
    s.precision(2);
    s << 100.0 * v << "%";
    return s.str();
}

const char* TargetText(Target t) {
    return t == Target::Featured ? "featured" : t == Target::Course ? "course" : "any5";
}

// Must run after Prepare, since the course that a course target needs may come from the save.
void CheckTarget(Target t, const Common& c) {
    if (t == Target::Featured && c.kind == BannerKind::Standard) Bad("the standard banner has no featured 5-star: use --target any5");
    if (t == Target::Course && (c.kind != BannerKind::Weapon || c.start.selectedWep == 0))
        Bad("--target course needs --banner weapon and a --course of 1 or 2 (or one in the save)");
}

std::string PlotTitle(const Common& c, Target t, int copies) {
    std::ostringstream s;
    s << KindName(c.kind) << " banner " << c.banner.bannerId << ": chance of " << copies << " "
      << (t == Target::Any5 ? "5-star" : t == Target::Course ? "course weapon" : "featured 5-star")
      << (copies == 1 ? "" : "s") << " by fates spent";
    return s.str();
}

int Simulate(const Args& a, const Catalogue& cat, std::ostream& out, std::ostream& err, const OddsEnv& env) {
    const Common c = Prepare(a, cat, env, false);
    // The limit of 100 billion does not fit in 32 bits, hence the 64-bit count.
    const std::int64_t wishes = a.Int("wishes", 1, 100'000'000'000);
    const auto size = static_cast<int>(a.Int("size", 1, 10));
    // Int can only check a range, so the values 2 to 9 are turned away here.
    if (size != 1 && size != 10) Bad("--size must be 1 or 10");
    // Unlike the other two commands, this one insists on a seed, so the fallback passed to Seed
    // below is never used.
    if (!a.Has("seed")) Bad("--seed is required");
    ProgressBar bar(err, env.progressBar);
    const SimulateResult r = odds::Simulate(c.banner, c.start, wishes, size, a.Seed(1), c.threads, bar.Callback());
    if (a.Flag("json")) {
        out << ToJson(r) << "\n";
    } else {
        out << KindName(c.kind) << " banner " << c.banner.bannerId;
        if (!c.banner.featuredName.empty()) out << " (" << c.banner.featuredName << ")";
        out << ", " << wishes << " wishes of " << size << "\n" << ToTable(r);
    }
    return 0;
}

int ChanceOrQuantiles(bool chance, const Args& a, const Catalogue& cat, std::ostream& out, std::ostream& err,
                      const OddsEnv& env) {
    const Common c = Prepare(a, cat, env, true);
    const Target target = TargetOf(a.Text("target"));
    CheckTarget(target, c);
    const auto copies = static_cast<int>(a.Int("copies", 1, 100));
    // Without options this makes 100,000 trials from seed 1, so repeating the same command starts
    // from the same seed.
    const std::int64_t trials = a.Int("trials", 1, 1'000'000'000, 100'000);
    const std::uint64_t seed = a.Seed(1);
    const bool json = a.Flag("json");
    ProgressBar bar(err, env.progressBar);
    PlotData plot;
    plot.title = PlotTitle(c, target, copies);
    plot.xLabel = "fates spent";
    plot.yLabel = "chance reached";
    if (chance) {
        const auto budget = static_cast<int>(a.Int("budget", 0, 1'000'000));
        const ChanceResult r = odds::Chance(c.banner, c.start, target, copies, budget, trials, seed, c.threads, bar.Callback());
        if (json) {
            // ordered_json writes the keys in the order they are set; plain json would sort them.
            nlohmann::ordered_json j;
            j["target"] = TargetText(target);
            j["copies"] = copies;
            j["budget"] = budget;
            j["trials"] = r.trials;
            j["successes"] = r.successes;
            j["chance"] = r.chance.value;
            j["low"] = r.chance.low;
            j["high"] = r.chance.high;
            out << j.dump() << "\n";
        } else {
            out << "chance of " << copies << " x " << TargetText(target) << " within " << budget << " fates: "
                << Percent(r.chance.value) << " (95% interval " << Percent(r.chance.low) << " to " << Percent(r.chance.high)
                << ", " << r.trials << " trials)\n";
        }
        // Both branches fill the same plot, one with a marker at the budget, the other with one
        // per quantile.
        plot.cumulative = r.cumulative;
        plot.markers.push_back({static_cast<double>(budget), "budget " + std::to_string(budget) + ": " + Percent(r.chance.value)});
    } else {
        if (a.Has("budget")) Bad("quantiles takes no --budget");
        const QuantilesResult r = odds::Quantiles(c.banner, c.start, target, copies, trials, seed, c.threads, bar.Callback());
        // Both arrays run parallel to r.fates: index 0 is the 50% quantile, 1 the 90% and 2 the
        // 99%.
        const char* names[3] = {"p50", "p90", "p99"};
        const char* labels[3] = {"50%", "90%", "99%"};
        if (json) {
            nlohmann::ordered_json j;
            j["target"] = TargetText(target);
            j["copies"] = copies;
            j["trials"] = r.trials;
            for (int i = 0; i < 3; ++i) {
                const Interval& q = r.fates[static_cast<std::size_t>(i)];
                j[names[i]] = {{"fates", q.value}, {"low", q.low}, {"high", q.high}};
            }
            out << j.dump() << "\n";
        } else {
            out << "fates needed for " << copies << " x " << TargetText(target) << " (" << r.trials << " trials):\n";
            for (int i = 0; i < 3; ++i) {
                const Interval& q = r.fates[static_cast<std::size_t>(i)];
                out << "  " << labels[i] << ": " << q.value << " (95% interval " << q.low << " to " << q.high << ")\n";
            }
        }
        plot.cumulative = r.cumulative;
        for (int i = 0; i < 3; ++i) {
            plot.markers.push_back({r.fates[static_cast<std::size_t>(i)].value,
                                    std::string(labels[i]) + ": " + std::to_string(static_cast<int>(r.fates[static_cast<std::size_t>(i)].value))});
        }
    }
    if (a.Has("plot")) {
        if (!env.plot) Bad("--plot is not available in this build");
        std::string error;
        if (!env.plot(a.Text("plot"), plot, error)) {
            // By now the result has been printed. The failure is reported directly and not through
            // Bad, as the usage text would not help with a file that cannot be written.
            err << "glimmerfold-odds: cannot write the plot: " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace

// Written by hand: a new option needs its text here as well as its entry in the sets in RunOdds.
std::string OddsUsage() {
    return "usage:\n"
           "  glimmerfold-odds simulate --banner limited|weapon|standard [--banner-id N] [--course 0|1|2]\n"
           "                    --wishes N --size 1|10 --seed S [--threads T] [--json] [--from-save [--data-dir D]]\n"
           "  glimmerfold-odds chance --banner B --target featured|course|any5 --copies K --budget F\n"
           "                    [--pity P] [--guaranteed] [--fate-points N] [--course 0|1|2]\n"
           "                    [--trials T] [--seed S] [--threads T] [--json] [--from-save] [--plot out.png]\n"
           "  glimmerfold-odds quantiles (the options of chance, without --budget)\n";
}

// Returns the exit code: 0 when the command succeeded, 2 for wrong arguments, an unreadable
// catalogue or a plot that failed.
int RunOdds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const OddsEnv& env) {
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        (args.empty() ? err : out) << OddsUsage();
        return args.empty() ? 2 : 0;
    }
    try {
        const std::string& command = args[0];
        const std::set<std::string> common = {"banner", "banner-id", "course", "seed", "threads", "data-dir"};
        std::set<std::string> valued = common;
        std::set<std::string> flags = {"json", "from-save"};
        if (command == "simulate") {
            valued.insert({"wishes", "size"});
        } else if (command == "chance" || command == "quantiles") {
            // quantiles takes everything chance does except the budget, which is added for chance
            // alone.
            valued.insert({"target", "copies", "pity", "fate-points", "trials", "plot"});
            if (command == "chance") valued.insert("budget");
            flags.insert("guaranteed");
        } else {
            Bad("unknown command \"" + command + "\"");
        }
        const Args a(args, 1, valued, flags);
        a.Text("banner");  // checked before the catalogue is read
        CatalogueLoadResult loaded = LoadCatalogue(env.catalogueFolder);
        // Reported without the usage text, since the arguments are not the cause.
        if (!loaded.ok()) {
            err << "glimmerfold-odds: the catalogue cannot be read: " << loaded.error << "\n";
            return 2;
        }
        if (command == "simulate") return Simulate(a, *loaded.catalogue, out, err, env);
        // loaded owns the catalogue and stays alive until the command returns; the command
        // functions only borrow it.
        return ChanceOrQuantiles(command == "chance", a, *loaded.catalogue, out, err, env);
    } catch (const UsageError& e) {
        err << "glimmerfold-odds: " << e.text << "\n" << OddsUsage();
        return 2;
    }
}

}  // namespace game::odds
