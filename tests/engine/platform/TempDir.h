// A fresh folder under the system temp folder per test, removed after it,
// with FileUtils pointed at it (resource root and writable path) and the
// platform singletons reset on both sides.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

class PlatformTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::string tmpl = (std::filesystem::temp_directory_path() / "salon-platform-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl + "/";
        std::filesystem::create_directories(root + "assets");
        std::filesystem::create_directories(root + "writable");
        assets = root + "assets/";
        writable = root + "writable/";
        files()->setDefaultResourceRootPath(assets);
        files()->setWritablePath(writable);
    }
    void TearDown() override {
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }

    // Writes `bytes` at `path` (absolute, or relative to the asset root),
    // creating the folders on the way.
    std::string put(const std::string& path, const std::string& bytes) {
        std::string full = path.starts_with("/") ? path : assets + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
        return full;
    }

    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::string root, assets, writable;
};
