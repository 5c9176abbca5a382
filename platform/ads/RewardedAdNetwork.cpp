/*
 * Keeps the current ad network in a function-local static made on first use. A null passed to
 * SetNetwork installs a fresh ScriptedAdNetwork, so Network() has an object to return.
 */
#include "platform/ads/RewardedAdNetwork.h"

namespace platform::ads {

namespace {
std::shared_ptr<RewardedAdNetwork>& Slot() {
    static std::shared_ptr<RewardedAdNetwork> network = std::make_shared<ScriptedAdNetwork>();
    return network;
}
}  // namespace

RewardedAdNetwork& Network() { return *Slot(); }

std::shared_ptr<RewardedAdNetwork> SetNetwork(std::shared_ptr<RewardedAdNetwork> network) {
    if (!network) network = std::make_shared<ScriptedAdNetwork>();
    auto previous = Slot();
    Slot() = std::move(network);
    return previous;
}

}  // namespace platform::ads
