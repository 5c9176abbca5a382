/*
 * Brings a folder of generated assets up to date by making those whose stamp is missing or
 * changed, or whose file is gone. RunJobs reads the stamps, compares them with a hash of each job,
 * and hands the stale jobs to worker threads that share one counter and one mutex. A stamp is
 * recorded after its asset has its final name, because the next run takes the stamp as proof that
 * the file is current.
 */
#include "tools/assetgen/Generator.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>
#include <thread>

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// One stamp file for the whole folder: "<hash> <address>" per line.
std::string StampFile(const std::string& root) { return root + "/.assetgen/stamps.txt"; }

// A missing stamp file reads as an empty map, so every asset gets made. The address is taken to
// the end of the line and may contain spaces.
std::map<std::string, std::string> ReadStamps(const std::string& root) {
    std::map<std::string, std::string> stamps;
    std::ifstream in(StampFile(root));
    std::string hash, address;
    while (in >> hash && std::getline(in >> std::ws, address)) stamps[address] = hash;
    return stamps;
}

void WriteStamps(const std::string& root, const std::map<std::string, std::string>& stamps) {
    fs::create_directories(fs::path(StampFile(root)).parent_path());
    const std::string tmp = StampFile(root) + ".part";
    {
        std::ofstream out(tmp, std::ios::trunc);
        for (const auto& [address, hash] : stamps) out << hash << ' ' << address << '\n';
    }
    // The block above closes the stream first, so buffered lines are in the file before it takes
    // the final name.
    fs::rename(tmp, StampFile(root));
}

std::string StampText(const Job& job, const std::string& generatorId) {
    std::ostringstream s;
    // The generator id seeds the hash of the inputs, so a change in either one makes the asset
    // stale.
    s << std::hex << Hash64(job.inputs, Hash64(generatorId));
    return s.str();
}

}  // namespace

RunResult RunJobs(const std::vector<Job>& jobs, const std::string& root, const std::string& generatorId,
                  unsigned threads, std::ostream& progress) {
    RunResult result;
    std::vector<const Job*> todo;
    std::map<std::string, std::string> stamps = ReadStamps(root);
    for (const Job& job : jobs) {
        const std::string out = root + "/" + job.address;
        auto it = stamps.find(job.address);
        if (it != stamps.end() && it->second == StampText(job, generatorId) && fs::exists(out))
            ++result.skipped;
        else
            todo.push_back(&job);
    }
    progress << "[assetgen] " << jobs.size() << " assets, " << result.skipped << " up to date, " << todo.size()
             << " to make" << std::endl;
    if (todo.empty()) return result;

    // The machine is usually shared with a compiler; eight threads is plenty.
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    threads = std::min<unsigned>(threads, static_cast<unsigned>(todo.size()));
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::mutex mu;
    int lastReported = -1;
    auto worker = [&] {
        for (;;) {
            // Each fetch_add hands out a distinct index, so no two workers make the same job; a
            // worker stops once its index passes the end.
            std::size_t i = next.fetch_add(1);
            if (i >= todo.size()) return;
            const Job& job = *todo[i];
            const std::string out = root + "/" + job.address;
            std::string failure;
            // Write beside the target and rename, so an interrupted run never
            // leaves a half-written file that looks finished.
            const std::string tmp = out + ".part";
            try {
                fs::create_directories(fs::path(out).parent_path());
                job.make(tmp);
                fs::rename(tmp, out);
            } catch (const std::exception& e) {
                failure = job.address + ": " + e.what();
                std::error_code ignored;
                fs::remove(tmp, ignored);
            }
            int n = ++done;
            // The lock guards stamps, failures, lastReported and the progress stream. Making the
            // asset stays outside it, so jobs run in parallel.
            std::lock_guard<std::mutex> lock(mu);
            if (!failure.empty()) {
                // The stamp is left as it was, so the next run finds it outdated or the file
                // missing and tries again.
                result.failures.push_back(failure);
                progress << "[assetgen] FAILED " << failure << std::endl;
            } else {
                stamps[job.address] = StampText(job, generatorId);
                // Save now and then, so an interrupted run keeps most of its work.
                if (n % 256 == 0) WriteStamps(root, stamps);
            }
            int percent = static_cast<int>(100.0 * n / static_cast<double>(todo.size()));
            // Reports once per ten percent and at the end. With 50 jobs the fifth gives 10 and
            // prints; the starting -1 divides to 0, so 0 to 9 percent stay quiet.
            if (percent / 10 != lastReported / 10 || n == static_cast<int>(todo.size())) {
                lastReported = percent;
                progress << "[assetgen] " << percent << "% (" << n << "/" << todo.size() << ") " << job.address
                         << std::endl;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    WriteStamps(root, stamps);
    result.made = done.load() - static_cast<int>(result.failures.size());
    return result;
}

}  // namespace assetgen
