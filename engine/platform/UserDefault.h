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
// - `flush()` writes the whole store at once and atomically: into
//   "<file>.tmp" next to it, synced, then renamed over the file. A failed
//   write leaves the previous file untouched and no temp file behind, logs
//   one line and returns false. setSyncOnFlush(false) (process-wide, for
//   fuzzing and other throw-away stores) leaves out the sync: the write is
//   still whole-or-nothing for the process, only not yet on the disk.
// - The file is "UserDefault.xml" under FileUtils' writable path, read the
//   first time the store is used. A missing file reads as an empty store; a
//   corrupt one reads as an empty store with one log line (and is replaced
//   by the next flush).
// - File format (our own, UTF-8 XML):
//     <?xml version="1.0" encoding="utf-8"?>
//     <userDefaultRoot version="1">
//       <entry key="AllAudio">true</entry>
//       <entry key="key_rewarding_num">3</entry>
//     </userDefaultRoot>
//   Every value is kept as text: bools as "true"/"false", integers in
//   decimal, floats and doubles in the shortest text that reads back
//   exactly, strings as they are. Keys and values are escaped (& < > " '
//   and every control character as a character reference), so any text,
//   newlines and carriage returns included, reads back byte for byte.
//   Entries are written in key order so the file is stable.
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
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

    // The file this store reads and writes (under the writable path).
    static std::string getXMLFilePath();
    static bool isXMLFileExist();

    // Parse a store file's bytes into key/value texts; false (and `out`
    // empty) when the bytes are not a store file. Shared with the fuzz
    // target.
    static bool parse(const char* data, size_t size, std::map<std::string, std::string>& out);

private:
    UserDefault();
    void load();
    const std::string* find(const char* key) const;

    std::map<std::string, std::string> m_values;
    int m_flushCount = 0;
};

}  // namespace engine
