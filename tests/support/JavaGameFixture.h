// The game fixture with the desktop Java side: GameTest, then the process's
// JVM and every bridge started (once per process; a repeated start re-runs
// each bridge's nativeInit). Java-side settings set through setJavaProperty
// last for the test: TearDown clears them before the harness goes. A
// fixture reads the calls its setup made with javaside::drain() at the end
// of its own SetUp.
//
// A test program that uses it compiles the bridge tests' Java access into
// itself (a .cpp in its folder that includes game/bridge_jvm/JavaSide.cpp).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/bridge_jvm/JavaSide.h"
#include "support/GameFixture.h"

namespace salon_test {

class JavaGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(javaside::start());
    }
    void TearDown() override {
        for (const std::string& key : javaKeys) javaside::clearProperty(key);
        javaKeys.clear();
        GameTest::TearDown();
    }

    // Sets a Java-side setting until the end of the test.
    void setJavaProperty(const std::string& key, const std::string& value) {
        javaside::setProperty(key, value);
        javaKeys.push_back(key);
    }
    // A "sdcard" folder under the temp folder, made the Java side's storage
    // folder (salon.storage); its path.
    std::string useStorage() {
        const std::string storage = root + "sdcard";
        std::filesystem::create_directories(storage);
        setJavaProperty("salon.storage", storage);
        return storage;
    }

private:
    std::vector<std::string> javaKeys;
};

}  // namespace salon_test
