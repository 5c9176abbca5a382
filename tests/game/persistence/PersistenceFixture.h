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

namespace glimmer_test {

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
        Open();
    }
    void TearDown() override {
        game::DBLocal::Replace(nullptr);
        platform::storage::SetShared(nullptr);
        engine::Log::SetSink(previousSink);
    }

    platform::storage::StorageSettings Settings() const {
        platform::storage::StorageSettings s;
        s.dataDir = dir.str();
        s.password = "Fixture1Password2For3Tests4";
        s.kdfIterations = 1000;
        return s;
    }

    // Opens the files and installs a DBLocal that has not run Init.
    void Open() {
        const std::string error = platform::storage::OpenShared(Settings());
        ASSERT_EQ(error, "");
        game::DBLocal::Replace(std::make_unique<game::DBLocal>());
    }

    // As a new process would: the frame committed, everything closed, opened again.
    void Restart(bool init = true) {
        game::DBLocal::Replace(nullptr);
        platform::storage::SetShared(nullptr);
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
