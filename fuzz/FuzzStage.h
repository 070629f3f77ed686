// What the fuzz targets of the game's readers share: a quiet log, a private
// temp folder that is both the asset root and the writable path (so a target
// writes its input where the reader looks for the asset), a user-defaults
// store that does not sync to disk on every flush, and a headless director
// with a 640 x 960 view on the virtual clock for readers that build nodes.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"

namespace fuzz {

// The temp folder (with a trailing slash), made and installed on first use.
inline const std::string& folder() {
    static const std::string dir = [] {
        engine::setLogToStderr(false);
        const char* tmp = std::getenv("TMPDIR");
        std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/salon-fuzz-" + std::to_string(::getpid()) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(d);
        files->setDefaultResourceRootPath(d);
        files->setWritablePath(d);
        engine::UserDefault::setSyncOnFlush(false);
        // Removed at exit; the path is kept apart from this string, which
        // is destroyed before the handler runs.
        static char s_path[4096];
        std::snprintf(s_path, sizeof s_path, "%s", d.c_str());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(s_path, ec);
        });
        return d;
    }();
    return dir;
}

// Writes bytes under the temp folder (folders made); the full path.
inline std::string put(const std::string& path, const uint8_t* data, size_t size) {
    const std::string full = folder() + path;
    const size_t slash = full.rfind('/');
    engine::FileUtils::getInstance()->createDirectory(full.substr(0, slash + 1));
    engine::FileUtils::getInstance()->writeDataToFile(std::vector<unsigned char>(data, data + size), full);
    return full;
}
inline std::string put(const std::string& path, const std::string& text) {
    return put(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// A solid w x h PNG under the temp folder, for the pictures a reader's
// input names.
inline void putPicture(const std::string& path, int w, int h) {
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4, 200);
    engine::Image* image = new engine::Image();
    image->initWithRawData(rgba.data(), rgba.size(), w, h, 8);
    folder();
    const std::string full = folder() + path;
    engine::FileUtils::getInstance()->createDirectory(full.substr(0, full.rfind('/') + 1));
    image->saveToFile(full, false);
    image->release();
}

// The director ready for scenes (once): virtual clock, 640 x 960 view.
inline engine::Director* stage() {
    static engine::Director* director = [] {
        folder();
        engine::Director* d = engine::Director::getInstance();
        d->reset();
        engine::Clock::getInstance()->setMode(engine::Clock::Mode::Virtual);
        engine::GLView* view = engine::GLView::createWithFrameSize("fuzz", engine::Size(640, 960));
        view->setDesignResolutionSize(640, 960, engine::ResolutionPolicy::NO_BORDER);
        d->setOpenGLView(view);
        return d;
    }();
    return director;
}

// Drops what one input left in the autorelease pool.
inline void drain() { engine::PoolManager::getInstance()->getCurrentPool()->clear(); }

}  // namespace fuzz
