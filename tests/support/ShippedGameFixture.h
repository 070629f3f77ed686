// The game on the shipped placeholder asset set (the build's asset folder)
// at a chosen frame size: the folder is the asset root ("content/" on the
// search path as at launch), the temp folder stays the writable path, the
// screen adapter sets the design box as the game does at launch, and the
// desktop Java side runs. What a player sees of the real pictures, layouts
// and armatures. Skipped when the asset folder has not been built. Frames
// from support/PhoneFrames.h.
#pragma once

#include <string>

#include "communal/AdapterScreen.h"
#include "engine/platform/FileUtils.h"
#include "support/JavaGameFixture.h"
#include "support/PhoneFrames.h"
#include "support/ShippedAssets.h"

namespace salon_test {

class ShippedGameTest : public JavaGameTest {
protected:
    static std::string assets() { return shippedAssets(); }
    // The frame the test plays on.
    virtual PhoneFrame frame() const { return {640, 960}; }

    Harness::Options options() const override { return optionsFor(frame()); }
    void configureFiles(engine::FileUtils* files) override { useShippedAssets(files); }
    void SetUp() override {
        if (!shippedAssetsBuilt("studio/ui/home.json")) GTEST_SKIP() << "asset folder not built";
        JavaGameTest::SetUp();
        setJavaProperty("salon.assets", assets());
        AdapterScreen::getInstance()->setUpScreenAdapter(640, 960);
        resetGame(0);
    }
    void TearDown() override {
        if (root.empty()) return;  // skipped
        h.reset();
        resetGame(0);
        RewardingService::destroyInstance();
        JavaGameTest::TearDown();
    }
};

}  // namespace salon_test
