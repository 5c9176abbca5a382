#pragma once
// A real storage in a temp folder, installed as the game's shared storage,
// and a fresh DBLocal as the live instance; log lines are captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/persistence/DBLocal.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/SharedSaves.h"

namespace glimmer_test {

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
        Open();
    }
    void TearDown() override {
        CloseSharedSaves();
        engine::Log::SetSink(previousSink);
    }


    // Opens the files and installs a DBLocal that has not run Init.
    void Open() { ASSERT_EQ(OpenSharedSaves(dir.str()), ""); }

    // As a new process would: the frame committed, everything closed, opened again.
    void Restart(bool init = true) {
        CloseSharedSaves();
        Open();
        if (init) Db().Init();
    }

    game::DBLocal& Db() { return game::DBLocal::Instance(); }
    platform::storage::Storage& Store() { return *platform::storage::Shared(); }
    platform::storage::Collection General(const char* name) { return Store().General().GetCollection(name); }
    platform::storage::Collection Persistent(const char* name) { return Store().Persistent().GetCollection(name); }

    bool Logged(std::string_view text) const {
        for (const auto& l : lines) {
            if (l == text) return true;
        }
        return false;
    }

    TempDir dir;
    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
};

}  // namespace glimmer_test
