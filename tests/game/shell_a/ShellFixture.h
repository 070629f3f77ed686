// Fixture for the game shell's foundation: a fresh harness (director, clock,
// view), a temp folder that is both the asset root and the writable path
// (so the user-defaults file is real and private to the test), a fresh
// audio engine record, and AudioUtil re-reading its switches from that
// store.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/GameFixture.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "other/AudioUtil.h"

namespace shell_a {

class ShellTest : public salon_test::GameTest {
protected:
};

}  // namespace shell_a
