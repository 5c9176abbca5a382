// glimmerfold-assetgen: makes the game's pictures and sounds.
//
//   glimmerfold-assetgen --out DIR --catalogue DIR [--jobs N] [--no-voice] [--only PREFIX]...
//   glimmerfold-assetgen --out DIR --contact-sheet PAGES_DIR [--catalogue DIR]
//   glimmerfold-assetgen --catalogue DIR --list
#include "tools/assetgen/ContactSheet.h"
#include "tools/assetgen/Generator.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// Fontconfig (behind cairo's text for the logo and the contact sheet) keeps
// its caches until exit; that is not ours to free, so leak checks skip it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

int Usage() {
    std::cerr << "usage: glimmerfold-assetgen --out DIR --catalogue DIR [--jobs N] [--no-voice] [--only PREFIX]...\n"
                 "       glimmerfold-assetgen --out DIR --contact-sheet PAGES_DIR [--catalogue DIR]\n"
                 "       glimmerfold-assetgen --catalogue DIR --list\n";
    return 2;
}

// Any change to the generator must remake everything it made, so the stamps
// carry a hash of the program itself.
std::string SelfId() {
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return std::to_string(assetgen::Hash64(s.str()));
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, catalogue, sheets;
    std::vector<std::string> only;
    unsigned threads = 0;
    bool list = false;
    assetgen::Options options;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " needs a value\n";
                std::exit(Usage());
            }
            return argv[++i];
        };
        if (a == "--out") out = value();
        else if (a == "--catalogue") catalogue = value();
        else if (a == "--contact-sheet") sheets = value();
        else if (a == "--only") only.push_back(value());
        else if (a == "--jobs") {
            std::string v = value();
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (*end != '\0' || n < 0 || n > 256) {
                std::cerr << "--jobs wants a number from 0 to 256\n";
                return Usage();
            }
            threads = static_cast<unsigned>(n);
        } else if (a == "--no-voice") options.voices = false;
        else if (a == "--list") list = true;
        else {
            std::cerr << "unknown argument " << a << "\n";
            return Usage();
        }
    }
    try {
        if (!sheets.empty()) {
            if (out.empty()) return Usage();
            assetgen::WriteContactSheets(out, sheets, std::cout);
            // With the catalogue at hand, the dolls are also shown assembled.
            if (!catalogue.empty()) {
                const auto records = assetgen::LoadCatalogue(catalogue);
                assetgen::WriteDollSheets(out, records, sheets, std::cout);
                assetgen::WriteCastSheets(out, records, sheets, std::cout);
            }
            return 0;
        }
        if (catalogue.empty() || (out.empty() && !list)) return Usage();
        std::vector<assetgen::Record> records = assetgen::LoadCatalogue(catalogue);
        std::vector<assetgen::Job> jobs = assetgen::BuildJobs(records, options);
        if (!only.empty()) {
            std::vector<assetgen::Job> kept;
            for (auto& j : jobs)
                for (const auto& p : only)
                    if (j.address.rfind(p, 0) == 0) {
                        kept.push_back(std::move(j));
                        break;
                    }
            jobs = std::move(kept);
        }
        if (list) {
            for (const auto& j : jobs) std::cout << j.address << "\n";
            return 0;
        }
        if (options.voices && !assetgen::HaveEspeak())
            std::cout << "[assetgen] espeak-ng not found: building without voice lines" << std::endl;
        assetgen::RunResult r = assetgen::RunJobs(jobs, out, SelfId(), threads, std::cout);
        std::cout << "[assetgen] made " << r.made << ", up to date " << r.skipped << ", failed " << r.failures.size()
                  << std::endl;
        return r.failures.empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "glimmerfold-assetgen: " << e.what() << "\n";
        return 1;
    }
}
