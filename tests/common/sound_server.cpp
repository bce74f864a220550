/*
 * A gtest environment, registered during static initialisation, owns the daemon;
 * SoundServerStarted answers false before SetUp and after TearDown, when the pointer is null.
 */
#include "sound_server.h"

#include "pulse_daemon.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavro {
namespace {

std::unique_ptr<PulseDaemon> daemon;

class SoundServer : public ::testing::Environment {
public:
    void SetUp() override { daemon = std::make_unique<PulseDaemon>(); }
    void TearDown() override { daemon.reset(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new SoundServer);

} // namespace

bool SoundServerStarted() {
    return daemon && daemon->started();
}

} // namespace kavro
