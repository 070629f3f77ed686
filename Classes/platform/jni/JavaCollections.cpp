/*
 * Turns native strings into Java collections and reads them back through plain JNI calls. The two
 * builders look up a class, make the container, fill it element by element and hand the caller a
 * local reference; the reader goes the other way and answers a vector of copies. Nothing is cached
 * between calls, so class lookups are repeated each time and released before returning.
 */
#include "platform/jni/JavaCollections.h"

#include "platform/jni/BridgeCall.h"

namespace bridge {

namespace {
// Copies the text into a byte[] and lets the Java constructor decode it, so the length comes from
// size() and not from a terminating zero. Answers null with the exception cleared if either object
// cannot be made.
jstring fromBytes(JNIEnv* env, jclass stringClass, jmethodID ctor, const std::string& text) {
    jbyteArray bytes = env->NewByteArray(static_cast<jsize>(text.size()));
    if (!bytes) {
        clearJavaException(env, "NewByteArray");
        return nullptr;
    }
    env->SetByteArrayRegion(bytes, 0, static_cast<jsize>(text.size()), reinterpret_cast<const jbyte*>(text.data()));
    auto s = static_cast<jstring>(env->NewObject(stringClass, ctor, bytes));
    // DeleteLocalRef may be called while an exception is pending, so the array is released on the
    // failing path too.
    env->DeleteLocalRef(bytes);
    if (clearJavaException(env, "String(byte[])")) return nullptr;
    return s;
}
}  // namespace

jobject newHashMap(JNIEnv* env, const std::map<std::string, std::string>& pairs, bool viaBytes) {
    if (!env) return nullptr;
    jclass mapClass = env->FindClass("java/util/HashMap");
    if (!mapClass) {
        clearJavaException(env, "java/util/HashMap");
        return nullptr;
    }
    jmethodID ctor = env->GetMethodID(mapClass, "<init>", "()V");
    jmethodID put = env->GetMethodID(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
    jobject map = (ctor && put) ? env->NewObject(mapClass, ctor) : nullptr;
    if (clearJavaException(env, "HashMap") || !map) {
        env->DeleteLocalRef(mapClass);
        return nullptr;
    }
    jclass stringClass = nullptr;
    jmethodID stringCtor = nullptr;
    if (viaBytes) {
        stringClass = env->FindClass("java/lang/String");
        stringCtor = stringClass ? env->GetMethodID(stringClass, "<init>", "([B)V") : nullptr;
        // Failing to find the byte constructor is not fatal: the pairs are then made with
        // NewStringUTF instead.
        if (clearJavaException(env, "String(byte[])") || !stringCtor) viaBytes = false;
    }
    for (const auto& [key, value] : pairs) {
        // c_str() ends at the first zero byte, so a key of 'a', zero, 'b' arrives as "a" here but
        // keeps its three bytes through fromBytes.
        jstring k = viaBytes ? fromBytes(env, stringClass, stringCtor, key) : env->NewStringUTF(key.c_str());
        jstring v = viaBytes ? fromBytes(env, stringClass, stringCtor, value) : env->NewStringUTF(value.c_str());
        jobject previous = (k && v) ? env->CallObjectMethod(map, put, k, v) : nullptr;
        clearJavaException(env, "HashMap.put");
        // put answers the value it replaced as another local reference. Releasing it with k and v
        // in the loop keeps the reference count flat; 300 pairs would otherwise hold at least 600.
        if (previous) env->DeleteLocalRef(previous);
        if (k) env->DeleteLocalRef(k);
        if (v) env->DeleteLocalRef(v);
    }
    if (stringClass) env->DeleteLocalRef(stringClass);
    env->DeleteLocalRef(mapClass);
    return map;
}

jobjectArray newStringArray(JNIEnv* env, const std::vector<std::string>& items) {
    if (!env) return nullptr;
    jclass stringClass = env->FindClass("java/lang/String");
    if (!stringClass) {
        clearJavaException(env, "java/lang/String");
        return nullptr;
    }
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(items.size()), stringClass, nullptr);
    env->DeleteLocalRef(stringClass);
    if (clearJavaException(env, "NewObjectArray") || !array) return nullptr;
    for (size_t i = 0; i < items.size(); ++i) {
        jstring s = env->NewStringUTF(items[i].c_str());
        env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
        if (s) env->DeleteLocalRef(s);
    }
    return array;
}

std::vector<std::string> readStringList(JNIEnv* env, jobject arrayList) {
    std::vector<std::string> out;
    if (!env || !arrayList) return out;
    jclass listClass = env->GetObjectClass(arrayList);
    jmethodID size = listClass ? env->GetMethodID(listClass, "size", "()I") : nullptr;
    jmethodID get = listClass ? env->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;") : nullptr;
    if (clearJavaException(env, "ArrayList") || !size || !get) {
        if (listClass) env->DeleteLocalRef(listClass);
        return out;
    }
    jint n = env->CallIntMethod(arrayList, size);
    // A failed size() reads as an empty list, and the code still goes on to release listClass.
    if (clearJavaException(env, "ArrayList.size")) n = 0;
    for (jint i = 0; i < n; ++i) {
        auto item = static_cast<jstring>(env->CallObjectMethod(arrayList, get, i));
        // A throwing get() also ends the reading, and the strings read so far are kept.
        if (clearJavaException(env, "ArrayList.get") || !item) break;
        out.push_back(stringFrom(env, item));
        env->DeleteLocalRef(item);
    }
    env->DeleteLocalRef(listClass);
    return out;
}

}  // namespace bridge
