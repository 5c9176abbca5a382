#pragma once
// The game's own banner schedule from the source tree, read once per test
// program, as the game reads it from its asset folder.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/wish/BannerScheduleLoader.h"

namespace glimmer_test {

inline std::shared_ptr<const game::ScheduleRows> AuthoredSchedule() {
    static const std::shared_ptr<const game::ScheduleRows> rows = [] {
        std::string error;
        auto loaded = game::LoadBannerSchedule(game::BannerScheduleFileUnder(std::string(GLIMMER_SOURCE_DIR) + "/assets"), error);
        EXPECT_TRUE(loaded) << error;
        return std::make_shared<const game::ScheduleRows>(loaded.value_or(game::ScheduleRows{}));
    }();
    return rows;
}

}  // namespace glimmer_test
