#pragma once
// What the SIGKILL tests share: start a child that saves frame after frame
// and reports each commit with one byte on its stdout, kill it wherever it
// is, and reopen its files the way the game would.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"

namespace glimmer_test::crash {

// The crash children open their files with this password and few key
// rounds, so that a reopen after every kill stays cheap.
inline constexpr const char* kPassword = "Crash1Test2Password3Value45";
inline constexpr int kKdfRounds = 1000;

struct Child {
    pid_t pid = -1;
    int readyFd = -1;  // the child's stdout: one byte per committed frame
};

// Runs `program` with `args`; pid stays -1 when no pipe could be made.
inline Child Spawn(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    std::vector<const char*> argv{program.c_str()};
    for (const auto& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execv(program.c_str(), const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// One byte from the child: it has opened its files or committed a frame.
inline bool ReadAck(const Child& child) {
    char byte = 0;
    return read(child.readyFd, &byte, 1) == 1;
}

// Kills and reaps the child; fails unless it was still running, since a
// child that stopped on its own tested nothing.
inline ::testing::AssertionResult KillAndReap(const Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.readyFd);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the child stopped on its own (exit "
                                         << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
}

// Opens the files a child left behind.
inline platform::storage::Storage::OpenResult Reopen(const std::string& dir) {
    platform::storage::StorageSettings s;
    s.dataDir = dir;
    s.password = kPassword;
    s.kdfIterations = kKdfRounds;
    return platform::storage::Storage::Open(s);
}

// Every crash child stamps its frame number into the preferences and a
// document of "314" in each frame's commit, and a frame that writes "123"
// stamps a document there too, noting that frame's number in the
// preferences ("crashPersistentFrame"). Returns the number the preferences
// hold and checks that both files agree with them.
inline int CheckFrameStamps(platform::storage::Storage& st) {
    const int frames = st.Prefs().GetInt("crashFrames", 0);
    const int persistentFrame = st.Prefs().GetInt("crashPersistentFrame", 0);
    auto frameIn = [](platform::storage::DocumentDb& db) {
        auto doc = db.GetCollection("CrashFrames").FindById("frame");
        return doc ? doc->value("n", -1) : 0;
    };
    EXPECT_EQ(frameIn(st.General()), frames);
    EXPECT_EQ(frameIn(st.Persistent()), persistentFrame);
    EXPECT_LE(persistentFrame, frames);
    return frames;
}

}  // namespace glimmer_test::crash
