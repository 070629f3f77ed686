// assetgen: builds the placeholder asset folder.
//
//     assetgen SOURCE_DIR OUTPUT_DIR [--stamp FILE]
//
// Draws every picture and writes every sound of SOURCE_DIR/manifest.txt
// into OUTPUT_DIR with the engine's own image encoder, then copies the text
// assets (layouts, armatures, property lists, tool tables, play scripts)
// that live beside the manifest, keeping their relative paths, and removes
// every other file from OUTPUT_DIR (the folder belongs to assetgen). A manifest
// error, a path named twice, or a file that cannot be written ends the run
// with status 1 and a line naming the file; the stamp is written only after
// a complete run, so the build tries again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Paint.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: %s\n", message.c_str());
    return 1;
}

bool writeBytes(const fs::path& p, const std::vector<unsigned char>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--stamp")) {
        std::fprintf(stderr, "usage: assetgen SOURCE_DIR OUTPUT_DIR [--stamp FILE]\n");
        return 2;
    }
    fs::path source = argv[1], output = argv[2];
    std::string stamp = argc == 5 ? argv[4] : "";
    if (!fs::is_directory(source)) return fail("no asset source folder " + source.string());

    assetgen::Manifest manifest = assetgen::readManifest((source / "manifest.txt").string());
    if (!manifest.error.empty()) return fail(manifest.error);

    std::error_code ec;
    // Stale files are removed only from a folder assetgen made (it carries
    // the marker), one that was empty, or the build's own asset folder (the
    // build passes --stamp): never from a folder given by mistake.
    const char* kMarker = ".assetgen-output";
    bool owned = !stamp.empty() || !fs::exists(output) || fs::exists(output / kMarker) ||
                 (fs::is_directory(output) && fs::is_empty(output));
    fs::create_directories(output, ec);
    if (ec) return fail("cannot create " + output.string() + ": " + ec.message());
    if (owned) {
        std::ofstream marker(output / kMarker, std::ios::trunc);
        marker << "made by assetgen; files not in the asset sources are removed\n";
    }

    std::map<std::string, int> written;  // path -> manifest line
    std::set<std::string> copied;
    int pictures = 0, sounds = 0, copies = 0;
    for (const assetgen::Entry& e : manifest.entries) {
        auto [it, fresh] = written.emplace(e.path, e.line);
        if (!fresh)
            return fail("manifest.txt:" + std::to_string(e.line) + ": " + e.path + " is already made at line " +
                        std::to_string(it->second));
        fs::path target = output / e.path;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
        if (e.isSound()) {
            std::vector<unsigned char> bytes = assetgen::soundBytes(e.path);
            if (bytes.empty())
                return fail("manifest.txt:" + std::to_string(e.line) + ": no sound format for " + e.path);
            if (!writeBytes(target, bytes)) return fail("cannot write " + target.string());
            ++sounds;
            continue;
        }
        assetgen::Canvas canvas = assetgen::paint(e);
        engine::Image* image = new engine::Image();
        bool ok = image->initWithRawData(canvas.rgba.data(), canvas.rgba.size(), canvas.width, canvas.height, 8, false) &&
                  image->saveToFile(target.string(), false);
        image->release();
        if (!ok) return fail("cannot write " + target.string());
        ++pictures;
        // Labels made on the way are autoreleased; let them go every so often.
        if (pictures % 64 == 0) engine::PoolManager::getInstance()->getCurrentPool()->clear();
    }

    for (auto it = fs::recursive_directory_iterator(source, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        fs::path rel = fs::relative(it->path(), source);
        std::string relText = rel.generic_string();
        if (relText == "manifest.txt" || relText == "README.md") continue;
        if (written.count(relText)) return fail(relText + " is both a text asset and made by the manifest");
        fs::path target = output / rel;
        fs::create_directories(target.parent_path(), ec);
        if (ec) return fail("cannot create " + target.parent_path().string() + ": " + ec.message());
        fs::copy_file(it->path(), target, fs::copy_options::overwrite_existing, ec);
        if (ec) return fail("cannot copy " + relText + ": " + ec.message());
        copied.insert(relText);
        ++copies;
    }
    if (ec) return fail("cannot read " + source.string() + ": " + ec.message());

    // The output folder is ours: files a former manifest made but this one
    // does not go, so a stale picture cannot stand in for a missing one.
    int removed = 0;
    std::vector<fs::path> stale;
    for (auto it = fs::recursive_directory_iterator(output, ec); owned && !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string rel = fs::relative(it->path(), output).generic_string();
        if (rel != kMarker && !written.count(rel) && !copied.count(rel)) stale.push_back(it->path());
    }
    for (const fs::path& p : stale)
        if (fs::remove(p, ec)) ++removed;

    if (!stamp.empty()) {
        std::ofstream s(stamp, std::ios::trunc);
        s << pictures << " pictures, " << sounds << " sounds, " << copies << " text assets\n";
        if (!s) return fail("cannot write " + stamp);
    }
    std::printf("assetgen: %d pictures, %d sounds, %d text assets in %s (%d stale files removed)\n", pictures,
                sounds, copies, output.string().c_str(), removed);
    return 0;
}
