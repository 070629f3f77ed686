// A string-to-string map (ordered by key) that can be handed to Java as a
// new java.util.HashMap. insert keeps the first value given for a key.
#pragma once

#include <jni.h>

#include <map>
#include <string>

class JHashMap {
public:
    void insert(const std::string& key, const std::string& value) { m_pairs.emplace(key, value); }
    const std::map<std::string, std::string>& pairs() const { return m_pairs; }

    // A new local HashMap of `hashMapClass` holding every pair; null when it
    // cannot be made (the Java exception is cleared and logged).
    jobject toJObject(JNIEnv* env, jclass hashMapClass) const;

private:
    std::map<std::string, std::string> m_pairs;
};
