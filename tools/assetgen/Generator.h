#pragma once
// The job list and its runner. A job makes one file under the asset root from
// a description of its inputs; the runner skips a job whose stamp says the file
// was made from the same inputs by the same generator, runs the rest on a pool
// of threads and reports progress.

#include "tools/assetgen/Catalogue.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace assetgen {

struct Job {
    std::string address;   // path under the asset root, e.g. "Assets/Art/UI/Star.png"
    std::string inputs;    // everything the output depends on besides the generator itself
    std::function<void(const std::string& path)> make;
};

struct Options {
    bool voices = true;    // needs the espeak-ng program
};

// Every job for the catalogue: record art, doll parts, interface art, sounds.
std::vector<Job> BuildJobs(const std::vector<Record>& catalogue, const Options& options);

struct RunResult {
    int made = 0;
    int skipped = 0;
    std::vector<std::string> failures;  // "address: reason"
};

// `generatorId` changes whenever the generator's code does (the runner mixes it
// into every stamp). `threads` 0 uses the machine's hardware threads.
RunResult RunJobs(const std::vector<Job>& jobs, const std::string& root, const std::string& generatorId,
                  unsigned threads, std::ostream& progress);

// The art addresses generated for interface use, in a stable order.
std::vector<std::string> UiAddresses();

bool HaveEspeak();

}  // namespace assetgen
