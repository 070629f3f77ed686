// Java collections built and read for bridge calls: a java.util.HashMap
// filled from a string map, a String[] of pairs, the strings of an
// ArrayList. Everything returned is a local reference the caller deletes;
// every lookup failure clears its Java exception and answers null/empty.
#pragma once

#include <jni.h>

#include <map>
#include <string>
#include <vector>

namespace bridge {

// The pairs in key order. With `viaBytes` keys and values are made with the
// String(byte[]) constructor instead of NewStringUTF (the analytics centre's
// way, which takes any bytes).
jobject newHashMap(JNIEnv* env, const std::map<std::string, std::string>& pairs, bool viaBytes = false);

// Null when the array cannot be made.
jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& items);

// The elements in order, stopping at the first null one.
std::vector<std::string> readStringList(JNIEnv* env, jobject arrayList);

}  // namespace bridge
