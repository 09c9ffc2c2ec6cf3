#pragma once
// The kit's tests: a real runtime on a manual clock and the kit's own test art.
#include <gtest/gtest.h>

#include <string>

#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

class KitFixture : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        lib.addFile(artPath());
    }
    static std::string artPath() { return std::string(VYRA_TEST_DATA) + "/kit/kit.svg"; }
    std::shared_ptr<MovieClip> clip(const std::string& cls)
    {
        auto c = lib.create(cls);
        EXPECT_TRUE(c) << cls;
        return c;
    }
    /// One tick after `ms` milliseconds of the clock.
    void tickAfter(double ms)
    {
        clock->advance(ms);
        runtime->tick();
    }
    Library lib;
};

} // namespace vyra::test
