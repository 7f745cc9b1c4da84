// The meaning tests that ask other programs' readers skip where these are
// not installed, but fail on a build machine (CI=true), where a comparison
// that did not run would pass unseen.
#include "tests/meaning/PeerReaders.h"

#include "tests/ScopedEnv.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

void NeedAbsentPeers() { QN_NEED_PEERS(false, "the peers are not installed"); }

} // namespace

TEST(PeerRequirement, AMissingPeerFailsWhereCIIsTrue) {
    qntest::ScopedEnv ci("CI", "true");
    EXPECT_FATAL_FAILURE(NeedAbsentPeers(), "CI=true, but the peers are not installed");
}
