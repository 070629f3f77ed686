// What every Java bridge of the game shares: the cached Java class and
// bridge object (global references), one method id per Java method, the
// start-up handshake (`initBridge`, run from the bridge's nativeInit) and
// typed calls that convert arguments and results.
//
// Rules:
//  - A call needs the cached object, the method's id and an environment for
//    the calling thread; without any of them it answers nothing (std::nullopt
//    or false) and the bridge takes its fallback.
//  - Strings go over as NewStringUTF, bools as 0/1, ints as they are, longs
//    as 64-bit jlong. Every local reference a call makes is deleted before it
//    returns.
//  - A Java exception left by a call or a lookup is cleared at once and
//    written to the Android log under "from jni"; the call then counts as not
//    made, so the caller takes its fallback. Nothing is left pending for Java.
//  - A boolean result is true only when it equals 1.
//  - Callbacks from the Java side that touch game state run at once on the
//    engine's main thread and are queued to it from any other thread.
//  - The bridges the Java side may restart (nativeInit / nativeDestroy) run
//    both on the main thread in the order they were asked for: from another
//    thread both are queued, and a main-thread one waits behind any still
//    queued, so a destroy never overtakes the init that follows it.
#pragma once

#include <jni.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bridge {

inline constexpr const char* kLogTag = "from jni";

// One line at priority 6 under "from jni".
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Clears a pending Java exception and logs it; true when there was one.
bool clearJavaException(JNIEnv* env, const char* where);

// A Java string's characters (a null string gives "").
std::string stringFrom(JNIEnv* env, jstring text);

// The engine's main thread is the one that loaded the game library; a host
// may name another before its frame loop starts.
bool isMainThread();
void setMainThreadToCurrent();
// Runs at once on the main thread; from another thread, queued to it with
// the scheduler's performFunctionInMainThread.
void runOnMainThread(std::function<void()> work);

// The start and the end of a bridge the Java side may restart. The object
// of a queued start is held as a global reference until it runs, and the
// start then gets the main thread's environment and a local reference of its
// own, as a start made on the main thread would.
void startBridgeInOrder(JNIEnv* env, jobject object, std::function<void(JNIEnv*, jobject)> start);
void endBridgeInOrder(std::function<void()> end);

struct JavaMethodLookup {
    const char* name;
    const char* signature;
    const char* failLine;  // written when the lookup fails
};

struct InitLines {
    const char* noClass;
    const char* noObject;
};

// Arguments of one call, converted to jvalues; owns the local references.
class JArgs {
public:
    explicit JArgs(JNIEnv* env) : m_env(env) {}
    ~JArgs();
    JArgs(const JArgs&) = delete;
    JArgs& operator=(const JArgs&) = delete;

    void add(bool v) { push().z = v ? JNI_TRUE : JNI_FALSE; }
    void add(int v) { push().i = v; }
    void add(long v) { push().j = static_cast<jlong>(v); }
    void add(long long v) { push().j = static_cast<jlong>(v); }
    void add(float v) { push().f = v; }
    void add(jobject v) { push().l = v; }
    void add(const char* v);
    void add(const std::string& v) { add(v.c_str()); }

    const jvalue* data() const { return m_values.empty() ? nullptr : m_values.data(); }

private:
    jvalue& push() {
        m_values.push_back(jvalue{});
        return m_values.back();
    }
    JNIEnv* m_env;
    std::vector<jvalue> m_values;
    std::vector<jobject> m_locals;
};

class JavaBridge {
public:
    JavaBridge(const JavaBridge&) = delete;
    JavaBridge& operator=(const JavaBridge&) = delete;

    bool hasObject() const { return m_object != nullptr; }
    bool hasMethod(size_t method) const { return method < m_ids.size() && m_ids[method] != nullptr; }

protected:
    JavaBridge(const JavaMethodLookup* methods, size_t count);
    virtual ~JavaBridge();

    // The start-up handshake: record the VM (ad and analytics bridges), take
    // the object's class and the object as global references, look every
    // method up in order. The first missing method writes its line and stops.
    bool initBridge(JNIEnv* env, jobject object, const InitLines& lines, bool recordVM,
                    bool objectAfterLookups = false);

    // The environment for a call of `method`, or null when the object, the
    // id or an environment is missing.
    JNIEnv* envFor(size_t method) const;

    template <class... A>
    bool callVoid(size_t method, A&&... args) {
        JNIEnv* env = envFor(method);
        if (!env) return false;
        JArgs a(env);
        (a.add(args), ...);
        env->CallVoidMethodA(m_object, m_ids[method], a.data());
        return !clearJavaException(env, m_methods[method].name);
    }

    template <class... A>
    std::optional<bool> callBoolean(size_t method, A&&... args) {
        JNIEnv* env = envFor(method);
        if (!env) return std::nullopt;
        JArgs a(env);
        (a.add(args), ...);
        jboolean r = env->CallBooleanMethodA(m_object, m_ids[method], a.data());
        if (clearJavaException(env, m_methods[method].name)) return std::nullopt;
        return r == 1;
    }

    template <class... A>
    std::optional<int> callInt(size_t method, A&&... args) {
        JNIEnv* env = envFor(method);
        if (!env) return std::nullopt;
        JArgs a(env);
        (a.add(args), ...);
        jint r = env->CallIntMethodA(m_object, m_ids[method], a.data());
        if (clearJavaException(env, m_methods[method].name)) return std::nullopt;
        return static_cast<int>(r);
    }

    template <class... A>
    std::optional<float> callFloat(size_t method, A&&... args) {
        JNIEnv* env = envFor(method);
        if (!env) return std::nullopt;
        JArgs a(env);
        (a.add(args), ...);
        jfloat r = env->CallFloatMethodA(m_object, m_ids[method], a.data());
        if (clearJavaException(env, m_methods[method].name)) return std::nullopt;
        return static_cast<float>(r);
    }

    // A string result: nullopt when the call was not made; otherwise the
    // text, with `wasNull` telling a null Java string from "".
    template <class... A>
    std::optional<std::string> callString(size_t method, bool* wasNull, A&&... args) {
        if (wasNull) *wasNull = false;
        JNIEnv* env = envFor(method);
        if (!env) return std::nullopt;
        JArgs a(env);
        (a.add(args), ...);
        auto r = static_cast<jstring>(env->CallObjectMethodA(m_object, m_ids[method], a.data()));
        if (clearJavaException(env, m_methods[method].name)) return std::nullopt;
        if (!r) {
            if (wasNull) *wasNull = true;
            return std::string();
        }
        std::string out = stringFrom(env, r);
        env->DeleteLocalRef(r);
        return out;
    }

    // An object result as a local reference the caller deletes (null when
    // the call was not made or Java answered null).
    template <class... A>
    jobject callObject(size_t method, JNIEnv** envOut, A&&... args) {
        JNIEnv* env = envFor(method);
        if (envOut) *envOut = env;
        if (!env) return nullptr;
        JArgs a(env);
        (a.add(args), ...);
        jobject r = env->CallObjectMethodA(m_object, m_ids[method], a.data());
        if (clearJavaException(env, m_methods[method].name)) return nullptr;
        return r;
    }

    jclass m_class = nullptr;
    jobject m_object = nullptr;
    std::vector<jmethodID> m_ids;
    const JavaMethodLookup* m_methods;
};

}  // namespace bridge
