/*
 * Checks when acceleratedCompositing says yes, with a temporary directory as the driDirectory so
 * that the machine's own graphics hardware plays no part. Tests pack their inputs with choice()
 * and fake device nodes as plain files through addNode.
 */
#include "compositing.hpp"

#include <fstream>

#include <gtest/gtest.h>

namespace kivora {
namespace {

namespace fs = std::filesystem;

class CompositingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // directories.
        dri_ = fs::temp_directory_path() / ("kivora-dri-" + std::to_string(::getpid()));
        fs::remove_all(dri_);
        fs::create_directories(dri_);
    }
    void TearDown() override { fs::remove_all(dri_); }
    void addNode(const std::string& name) { std::ofstream(dri_ / name).put('\0'); }
    static CompositingChoice choice(const fs::path& dri, std::optional<std::string_view> override = std::nullopt,
                                    bool disabledForWebKit = false) {
        return {.override = override, .disabledForWebKit = disabledForWebKit, .driDirectory = dri};
    }

    fs::path dri_;
};

TEST_F(CompositingTest, FollowsTheRenderNodeUnlessOverridden) {
    const fs::path missing = dri_ / "absent";
    EXPECT_FALSE(acceleratedCompositing(choice(missing)));
    EXPECT_FALSE(acceleratedCompositing(choice(dri_)));
    addNode("card0");  // a display controller alone renders nothing
    EXPECT_FALSE(acceleratedCompositing(choice(dri_)));
    EXPECT_TRUE(acceleratedCompositing(choice(missing, "on")));

    // card0 is still there, so the new render node alone turns the answer from false to true.
    addNode("renderD128");
    EXPECT_TRUE(acceleratedCompositing(choice(dri_)));
    EXPECT_FALSE(acceleratedCompositing(choice(dri_, "off")));
    EXPECT_FALSE(acceleratedCompositing(choice(dri_, std::nullopt, true)));
}

}  // namespace
}  // namespace kivora
