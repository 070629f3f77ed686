/*
 * Turns lines of text into a flat list of entries, each holding one path with its size, look,
 * colours, numbers and label. readManifest loads the whole file and hands it to parseManifest,
 * which takes each line through the same stages: split into fields, check the path, cut off the
 * label and then the margin, match the look against a table, read the size, and only then expand
 * the number ranges. The order matters, because each stage removes its words before the next one
 * counts what is left. The first bad line ends the parse with an error and no entries, so a caller
 * gets the whole list or none of it.
 */
#include "tools/assetgen/Manifest.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace assetgen {

namespace {

// The carriage return is in the set so that lines ending in CR LF parse like the others. A string
// of nothing but blanks gives "".
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Only a bar with a space on both sides separates, so "a|b" stays one field. Quotes are not looked
// at: a label containing " | " is split too, and the caller then rejects the line for its field
// count.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = line.find(" | ", start);
        if (p == std::string::npos) {
            out.push_back(trim(line.substr(start)));
            return out;
        }
        out.push_back(trim(line.substr(start, p - start)));
        start = p + 3;
    }
}

// pos and len cover the braces as well, so the whole "{A..B}" can be replaced in the path. A width
// of 0 means no padding.
struct Range {
    size_t pos = 0, len = 0;
    int from = 0, to = 0, width = 0;
};

// Finds the ranges "{A..B}" / "{A..B:0W}" in a path.
bool findRanges(const std::string& path, std::vector<Range>& out, std::string& why) {
    size_t p = 0;
    while ((p = path.find('{', p)) != std::string::npos) {
        size_t e = path.find('}', p);
        if (e == std::string::npos) {
            why = "unclosed '{'";
            return false;
        }
        std::string body = path.substr(p + 1, e - p - 1);
        Range r;
        r.pos = p;
        r.len = e - p + 1;
        // "%2c" writes no terminator; the zeroed third byte makes dots a proper string.
        char dots[3] = {};
        int n = 0;
        if (std::sscanf(body.c_str(), "%d%2c%d%n", &r.from, dots, &r.to, &n) != 3 || std::string(dots) != "..") {
            why = "bad range {" + body + "}";
            return false;
        }
        // n is how much of the body "A..B" used up, 5 for "1..12:02". Anything after it has to be
        // a width, read in decimal, so ":02" gives 2.
        if (static_cast<size_t>(n) < body.size()) {
            if (std::sscanf(body.c_str() + n, ":%d", &r.width) != 1) {
                why = "bad range {" + body + "}";
                return false;
            }
        }
        // Both ends count, so one range makes at most 1001 entries, and "{4..4}" makes one.
        if (r.to < r.from || r.to - r.from > 1000) {
            why = "bad range {" + body + "}";
            return false;
        }
        out.push_back(r);
        p = e + 1;
    }
    if (out.size() > 2) {
        why = "more than two ranges";
        return false;
    }
    return true;
}

// The width is a minimum: 7 at width 2 gives "07", 123 at width 2 stays "123".
std::string number(int v, int width) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

// Walks the colour wheel in six sectors, with x as the channel that rises or falls within a
// sector. The result is squeezed into 60 to 230, so no hue is very dark or glaring. Seed 1 gives
// 137.508 degrees, h about 2.29, sector 2 with x about 0.29, and so the colour (60, 230, 110).
Rgba hueColour(int seed) {
    // Golden-angle hues: neighbours differ clearly.
    double h = std::fmod(seed * 137.508, 360.0) / 60.0;
    double x = 1.0 - std::fabs(std::fmod(h, 2.0) - 1.0);
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
        case 0: r = 1, g = x; break;
        case 1: r = x, g = 1; break;
        case 2: g = 1, b = x; break;
        case 3: g = x, b = 1; break;
        case 4: r = x, b = 1; break;
        default: r = 1, b = x; break;
    }
    auto ch = [](double v) { return static_cast<uint8_t>(std::lround(60 + v * 170)); };
    return Rgba{ch(r), ch(g), ch(b), 255};
}

// On failure out is left as it was. Six digits leave the alpha at its preset 255; eight digits
// overwrite it.
bool parseColour(const std::string& s, int seed, Rgba& out) {
    if (s == "auto") {
        out = hueColour(seed);
        return true;
    }
    if (s.size() != 7 && s.size() != 9) return false;
    if (s[0] != '#') return false;
    unsigned v[4] = {0, 0, 0, 255};
    // Seven characters give three rounds and nine give four, so v is never overrun.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        std::string byte = s.substr(1 + i * 2, 2);
        char* end = nullptr;
        unsigned long x = std::strtoul(byte.c_str(), &end, 16);
        if (!end || *end) return false;
        v[i] = static_cast<unsigned>(x);
    }
    out = Rgba{static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
               static_cast<uint8_t>(v[3])};
    return true;
}

// Says how many words may follow a look's name, colours first and numbers last. For "figure" that
// is 1 to 4 colours, or exactly 8.
struct LookForm {
    const char* name;
    int colours;     // the fewest colours; -1: one or more
    int numbers;
    int moreColours = 0;  // optional colours after those
    int alsoColours = 0;  // one longer count of colours also taken (0: none)
};
// These counts are what paint relies on: it reads numbers[0] and the tub's four colours without
// checking that they are there. A look added here also needs its branch in paint, or its picture
// stays clear but for the label.
const LookForm kLooks[] = {
    {"cloud", 1, 0},   {"sign", 1, 2},
    {"rect", 1, 0},    {"gradient", 2, 0, 1}, {"frame", 1, 0}, {"round", 1, 0},   {"ellipse", 1, 0},
    {"star", 1, 0},    {"figure", 1, 0, 3, 8}, {"regions", -1, 0}, {"sheet", 0, 2}, {"mask", 0, 0},
    {"clear", 0, 0},   {"sound", 0, 0},    {"left", 1, 0},  {"right", 1, 0},  {"car", 1, 0},
    {"shower", 1, 0},  {"lashes", 1, 0},   {"hairs", 1, 0}, {"drops", 1, 0},  {"disc", 1, 0},
    {"pair", 1, 0},    {"panels", 1, 1},   {"lids", 1, 0},  {"whites", 1, 0},
    {"two", 1, 1}, {"twin", 1, 1}, {"hand", 1, 0}, {"tub", 4, 0}, {"arch", 1, 1}, {"trapezoid", 1, 1}, {"brows", 1, 0}, {"necklace", 1, 0}, {"locked", 1, 0}, {"peek", 1, 0}, {"bag", 1, 0, 2}, {"bagline", 1, 0}, {"bust", 1, 1}, {"plate", 1, 0, 1}, {"eyes", 1, 1}, {"shoe", 1, 1}, {"hat", 1, 0}, {"mitten", 1, 1}, {"tote", 1, 0}, {"arrow", 1, 1}, {"cap", 1, 1}, {"spots", 1, 0}, {"dots", 1, 0}, {"badge", 1, 0},
};

// The seed of an "auto:KEY" colour: the key's own, so entries on different
// lines that share a key and numbers get the same hue.
int keySeed(const std::string& key) {
    // An FNV-1a hash, whose unsigned arithmetic may wrap. The remainder keeps it small enough for
    // an int, with room for what the caller adds.
    unsigned h = 2166136261u;
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    return static_cast<int>(h % 100003u);
}

}  // namespace

Manifest parseManifest(const std::string& text, const std::string& fileName) {
    Manifest m;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Used as "return fail(...)": it drops the entries gathered so far and returns a copy of m,
    // with the number of the line being read.
    auto fail = [&](const std::string& why) {
        m.error = fileName + ":" + std::to_string(lineNo) + ": " + why;
        m.entries.clear();
        return m;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = splitFields(line);
        if (f.size() != 3) return fail("expected 'PATH | WxH | LOOK ...'");
        std::string path = f[0];
        if (path.empty() || path[0] == '/' || path.find("..") != std::string::npos) {
            // ".." inside a range is fine; anywhere else it would leave the asset folder.
            std::string stripped = path;
            size_t b;
            // "icons/{1..3}.png" is reduced to "icons/.png" and passes, while "a/../b.png" keeps
            // its dots and fails. An unclosed brace has to leave the loop, as nothing would be
            // erased and the search would find it again.
            while ((b = stripped.find('{')) != std::string::npos) {
                size_t e = stripped.find('}', b);
                if (e == std::string::npos) break;
                stripped.erase(b, e - b + 1);
            }
            if (path.empty() || path[0] == '/' || stripped.find("..") != std::string::npos)
                return fail("the path must be relative and stay inside the asset folder: " + path);
        }
        // Look and its arguments; the label is the quoted tail.
        std::string lookText = f[2];
        std::string label;
        // The label runs from the first quote to the last, so quotes inside it are kept. The look
        // is read only from what stands before it, so a margin must come before the label.
        size_t q = lookText.find('"');
        if (q != std::string::npos) {
            size_t q2 = lookText.rfind('"');
            if (q2 == q) return fail("unclosed label quote");
            label = lookText.substr(q + 1, q2 - q - 1);
            lookText = trim(lookText.substr(0, q));
        }
        std::istringstream ls(lookText);
        std::vector<std::string> words;
        for (std::string w; ls >> w;) words.push_back(w);
        if (words.empty()) return fail("no look given");
        // A trailing "margin X" or "margin X Y" (the sides, then top and bottom).
        int margin[2] = {0, 0};
        // Two numbers are tried before one. The size check keeps the index from wrapping below
        // zero and leaves at least the look's name in front of "margin".
        for (size_t n = 2; n >= 1; --n) {
            if (words.size() < n + 2 || words[words.size() - n - 1] != "margin") continue;
            for (size_t k = 0; k < n; ++k) {
                const std::string& t = words[words.size() - n + k];
                char* end = nullptr;
                long v = std::strtol(t.c_str(), &end, 10);
                if (!end || *end || v < 0 || v > 512) return fail("bad margin '" + t + "'");
                margin[k] = static_cast<int>(v);
            }
            if (n == 1) margin[1] = margin[0];
            // The margin's words must go before the arguments are counted, or they would be taken
            // for the look's own.
            words.resize(words.size() - n - 1);
            break;
        }
        const LookForm* form = nullptr;
        for (const LookForm& s : kLooks)
            if (words[0] == s.name) form = &s;
        if (!form) return fail("unknown look '" + words[0] + "'");
        size_t args = words.size() - 1;
        // A count passes if it lies in the range or equals the one longer form. A "figure" with 6
        // colours is told it takes "1 to 4 or 8".
        if (form->colours >= 0 && (args < static_cast<size_t>(form->colours + form->numbers) ||
                                   args > static_cast<size_t>(form->colours + form->moreColours + form->numbers)) &&
            (!form->alsoColours || args != static_cast<size_t>(form->alsoColours + form->numbers))) {
            std::string count = std::to_string(form->colours + form->numbers);
            if (form->moreColours) count += " to " + std::to_string(form->colours + form->moreColours + form->numbers);
            if (form->alsoColours) count += " or " + std::to_string(form->alsoColours + form->numbers);
            return fail("'" + words[0] + "' takes " + count + " argument(s)");
        }
        if (form->colours < 0 && args < 1) return fail("'" + words[0] + "' takes one or more colours");

        int w = 0, h = 0;
        if (form->name == std::string("sound")) {
            if (f[1] != "-") return fail("a sound has no size: write '-'");
        } else {
            char x = 0;
            int n = 0;
            // n must reach the end of the field, so "64x64px" is refused although all three values
            // were read.
            if (std::sscanf(f[1].c_str(), "%d%c%d%n", &w, &x, &h, &n) != 3 || x != 'x' ||
                static_cast<size_t>(n) != f[1].size() || w <= 0 || h <= 0 || w > 4096 || h > 4096)
                return fail("bad size '" + f[1] + "'");
            // paint draws the look in a picture smaller by twice the margin, which must keep at
            // least one pixel each way: 16x16 takes a margin of 7 but not 8.
            if (2 * margin[0] >= w || 2 * margin[1] >= h) return fail("the margin leaves nothing to draw");
        }

        std::vector<Range> ranges;
        std::string why;
        if (!findRanges(path, ranges, why)) return fail(why);
        // Without a range the count is 1, so the loops below still run once and make the single
        // entry.
        int n1 = ranges.size() > 0 ? ranges[0].to - ranges[0].from + 1 : 1;
        int n2 = ranges.size() > 1 ? ranges[1].to - ranges[1].from + 1 : 1;
        for (int i = 0; i < n1; ++i) {
            for (int j = 0; j < n2; ++j) {
                int v1 = ranges.size() > 0 ? ranges[0].from + i : 0;
                int v2 = ranges.size() > 1 ? ranges[1].from + j : 0;
                Entry e;
                e.line = lineNo;
                e.width = w;
                e.height = h;
                e.look = form->name;
                e.marginX = margin[0];
                e.marginY = margin[1];
                e.path = path;
                // Replace back to front so earlier positions stay valid.
                for (size_t k = ranges.size(); k-- > 0;)
                    e.path.replace(ranges[k].pos, ranges[k].len, number(k == 0 ? v1 : v2, ranges[k].width));
                e.label = label;
                // Labels get the plain number even where the path is padded: "{1..3:02}" with "No
                // $1" gives "01" in the path and "No 1" on the picture. The loop ends because a
                // number never brings in a new "$1".
                for (size_t p; (p = e.label.find("$1")) != std::string::npos;) e.label.replace(p, 2, std::to_string(v1));
                for (size_t p; (p = e.label.find("$2")) != std::string::npos;) e.label.replace(p, 2, std::to_string(v2));
                int seed = v1 * 7 + v2 * 3 + lineNo;
                // The numbers stand last, so whatever comes before them is colours; for "regions"
                // every argument is one.
                size_t nColours = form->colours < 0 ? args : args - static_cast<size_t>(form->numbers);
                for (size_t c = 0; c < nColours; ++c) {
                    Rgba col;
                    std::string word = words[1 + c];
                    // The step per colour gives two "auto" words in one entry different hues.
                    int colourSeed = seed + static_cast<int>(c) * 2;
                    // The line number is left out here, so entries on different lines agree if
                    // key, range numbers and the colour's place in the list are the same. A bare
                    // "auto:" is not a key and parseColour refuses it.
                    if (word.rfind("auto:", 0) == 0 && word.size() > 5) {
                        colourSeed = keySeed(word.substr(5)) + v1 * 7 + v2 * 3 + static_cast<int>(c) * 2;
                        word = "auto";
                    }
                    if (!parseColour(word, colourSeed, col))
                        return fail("bad colour '" + words[1 + c] + "'");
                    e.colours.push_back(col);
                }
                for (int k = 0; k < form->numbers; ++k) {
                    const std::string& t = words[1 + nColours + k];
                    char* end = nullptr;
                    long v = std::strtol(t.c_str(), &end, 10);
                    if (!end || *end || v <= 0 || v > 64) return fail("bad number '" + t + "'");
                    e.numbers.push_back(static_cast<int>(v));
                }
                // Frames must be whole pixels: "sheet 2 4" at 256x128 gives frames of 64x64.
                // Neither divisor can be zero, as the loop above accepts only 1 to 64.
                if (e.look == "sheet" && (e.width % e.numbers[1] != 0 || e.height % e.numbers[0] != 0))
                    return fail("sheet size must divide by its rows and columns");
                if ((e.look == "two" || e.look == "twin" || e.look == "eyes") && e.numbers[0] >= 50) return fail("a pair's two halves must leave a gap");
                m.entries.push_back(std::move(e));
            }
        }
    }
    return m;
}

// An unreadable file gives an error without a line number. An empty file is no error and gives an
// empty list.
Manifest readManifest(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Manifest m;
        m.error = path + ": cannot be read";
        return m;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseManifest(ss.str(), path);
}

}  // namespace assetgen
