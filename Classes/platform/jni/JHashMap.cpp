/*
 * Copies the collected string pairs into a newly constructed Java HashMap, one put call per pair,
 * and hands the caller a local reference to it.
 */
#include "platform/jni/JHashMap.h"

#include "platform/jni/BridgeCall.h"

jobject JHashMap::toJObject(JNIEnv* env, jclass hashMapClass) const {
    if (!env || !hashMapClass) return nullptr;
    jmethodID ctor = env->GetMethodID(hashMapClass, "<init>", "()V");
    jmethodID put = ctor ? env->GetMethodID(hashMapClass, "put",
                                            "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;")
                         : nullptr;
    // If the constructor lookup fails, the put lookup is skipped, because its exception is still
    // pending until this line clears it.
    if (bridge::clearJavaException(env, "JHashMap") || !put) return nullptr;
    jobject map = env->NewObject(hashMapClass, ctor);
    if (bridge::clearJavaException(env, "JHashMap") || !map) return nullptr;
    for (const auto& [key, value] : m_pairs) {
        jstring k = env->NewStringUTF(key.c_str());
        jstring v = env->NewStringUTF(value.c_str());
        jobject previous = env->CallObjectMethod(map, put, k, v);
        bridge::clearJavaException(env, "JHashMap.put");
        // put returns the value it replaced, normally null here since the keys are unique.
        // Releasing all three references on each pass keeps the local reference table from growing
        // with the map.
        if (previous) env->DeleteLocalRef(previous);
        env->DeleteLocalRef(k);
        env->DeleteLocalRef(v);
    }
    return map;
}
