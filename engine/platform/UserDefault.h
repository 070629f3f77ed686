// The user-defaults store: a small persistent key-value store for the
// player's settings and progress.
//
// Rules:
// - Typed getters answer the stored value, or the given default (false, 0,
//   0.0, "" when none is given) when the key is absent or its text does not
//   read as that type.
// - Setters change the store in memory at once (the next get sees them);
//   the file is written only by `flush()`. An unflushed value is lost when
//   the process dies.
// - `flush()` writes the whole store at once and atomically
//   (FileUtils::writeFileAtomically: a part file of its own beside the
//   store, synced, renamed over the file, the folder synced), so two
//   players on one folder never write into each other's file and a power
//   cut after a successful flush keeps it. A failed write leaves the
//   previous file untouched and no part file behind, logs one line with
//   the reason and returns false. setSyncOnFlush(false) (process-wide, for
//   fuzzing and other throw-away stores) leaves out the syncs: the write is
//   still whole-or-nothing for the process, only not yet on the disk.
// - The file is "UserDefault.xml" under FileUtils' writable path, read the
//   first time the store is used. A missing file reads as an empty store.
//   The store holds a handful of settings: a file larger than
//   kMaxFileBytes is not read at all. A file that is too large, unreadable
//   or not a store file is damaged: it reads as an empty store, and before
//   anything can replace it, it is moved aside to "UserDefault.xml.damaged"
//   (a later damaged file replaces an earlier one there), so its bytes can
//   still be recovered by hand. One log line says what was wrong and where
//   the bytes are. flush() refuses a store that would itself be too large.
// - File format (our own, UTF-8 XML):
//     <?xml version="1.0" encoding="utf-8"?>
//     <userDefaultRoot version="1">
//       <entry key="AllAudio">true</entry>
//       <entry key="key_rewarding_num">3</entry>
//       <entry key="blob" encoding="hex">6100620a</entry>
//     </userDefaultRoot>
//   Every value is kept as text: bools as "true"/"false", integers in
//   decimal, floats and doubles in the shortest text that reads back
//   exactly, strings as they are. Keys and values are escaped (& < > " '
//   and every control character as a character reference), so any text,
//   newlines and carriage returns included, reads back byte for byte. XML
//   cannot hold a NUL byte at all: a value holding one is written as the
//   hex digits of its bytes, marked encoding="hex". (Keys are C strings and
//   never hold one.) Entries are written in key order so the file is stable.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    // Larger than this, the file is not a store of ours (it holds a
    // handful of short settings): it is damaged, not read.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static UserDefault* getInstance();
    // Drop the instance and its unflushed values (a process death, for
    // tests); the next getInstance() reads the file again.
    static void destroyInstance();

    bool getBoolForKey(const char* key);
    bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    std::string getStringForKey(const char* key, const std::string& defaultValue);

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    void setStringForKey(const char* key, const std::string& value);

    void deleteValueForKey(const char* key);

    bool flush();

    // Whether flush() syncs the file to the disk before the rename (true
    // unless set otherwise; kept across destroyInstance()).
    static void setSyncOnFlush(bool sync);
    static bool isSyncOnFlush();

    // Forget unflushed changes and read the file again (a restart).
    void reloadForTests();
    // How many times flush() was called since the instance was made.
    int getFlushCount() const { return m_flushCount; }

    // The file this store reads and writes (under the writable path), and
    // where a damaged one is kept.
    static std::string getXMLFilePath();
    static std::string getDamagedFilePath();
    static bool isXMLFileExist();

    // Parse a store file's bytes into key/value texts; false (and `out`
    // empty) when the bytes are not a store file (more than kMaxFileBytes
    // included). Shared with the fuzz target.
    static bool parse(const char* data, size_t size, std::map<std::string, std::string>& out);

private:
    UserDefault();
    void load();
    void setDamaged(const std::string& path, const std::string& reason);
    bool keepDamagedAside(std::string& why);
    const std::string* find(const char* key) const;

    std::map<std::string, std::string> m_values;
    int m_flushCount = 0;
    // The damaged file read at load is still in the store's place (it could
    // not be moved aside then): the next flush moves it first.
    bool m_damagedInPlace = false;
};

}  // namespace engine
