// User-defaults file reader on arbitrary bytes: it must accept or refuse
// the file without crashing, and whatever it accepts must survive the
// store's own write-and-read-back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace {

std::string workDir() {
    static std::string dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string d = std::string(tmp && *tmp ? tmp : "/tmp") + "/salon-fuzz-userdefault-" +
                        std::to_string(::getpid()) + "/";
        engine::FileUtils::getInstance()->createDirectory(d);
        engine::FileUtils::getInstance()->setWritablePath(d);
        engine::UserDefault::setSyncOnFlush(false);  // a throw-away store: no disk sync per input
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::setLogToStderr(false), true);
    (void)quiet;
    std::map<std::string, std::string> parsed;
    bool ok = engine::UserDefault::parse(reinterpret_cast<const char*>(data), size, parsed);
    if (!ok && !parsed.empty()) std::abort();  // a refused file must leave nothing behind

    // Round trip through the real store: whatever was read must be written
    // and read back exactly (keys holding NUL cannot be named by a C string,
    // so they are left out).
    workDir();
    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::map<std::string, std::string> expected;
    for (const auto& [k, v] : parsed) {
        if (k.find('\0') != std::string::npos) continue;
        store->setStringForKey(k.c_str(), v);
        expected[k] = v;
    }
    // A store the writer would make larger than a file may be is refused,
    // not written; escaping grows a text at most sixfold, so only inputs
    // near the limit can meet that.
    if (!store->flush()) {
        if (size <= engine::UserDefault::kMaxFileBytes / 8) std::abort();
        return 0;
    }
    store->reloadForTests();
    for (const auto& [k, v] : expected)
        if (store->getStringForKey(k.c_str(), "\x01missing") != v) std::abort();
    (void)store->getIntegerForKey("a", 0);
    (void)store->getDoubleForKey("a", 0.0);
    (void)store->getBoolForKey("a", false);
    return 0;
}
