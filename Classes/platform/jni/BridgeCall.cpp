#include "platform/jni/BridgeCall.h"

#include <atomic>
#include <cstdarg>
#include <thread>

#include "android/JniHelper.h"
#include "android/log.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "platform/jni/JNIHelper.h"

namespace bridge {

namespace {
// Set while the library is loaded, which happens on the thread that starts
// the program (the host links libsalon), before any Java code runs.
std::thread::id g_mainThread = std::this_thread::get_id();
// Starts and ends of restartable bridges handed to the main thread and not
// yet run there.
std::atomic<int> g_queuedLifecycle{0};

void lifecycleInOrder(std::function<void()> work) {
    if (isMainThread() && g_queuedLifecycle.load() == 0) {
        work();
        return;
    }
    ++g_queuedLifecycle;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([work] {
        work();
        --g_queuedLifecycle;
    });
}
}  // namespace

void logError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    engine::logv(engine::LogPriority::Error, kLogTag, format, args);
    va_end(args);
}

bool clearJavaException(JNIEnv* env, const char* where) {
    if (!env || !env->ExceptionCheck()) return false;
    jthrowable error = env->ExceptionOccurred();
    env->ExceptionClear();
    std::string text = error ? engine::JniHelper::describeThrowable(env, error) : "unknown Java exception";
    if (error) env->DeleteLocalRef(error);
    __android_log_print(ANDROID_LOG_ERROR, kLogTag, "Java exception in %s: %s", where ? where : "?", text.c_str());
    return true;
}

std::string stringFrom(JNIEnv* env, jstring text) {
    if (!env || !text) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearJavaException(env, "GetStringUTFChars");
        return "";
    }
    std::string out(chars);
    env->ReleaseStringUTFChars(text, chars);
    return out;
}

bool isMainThread() { return std::this_thread::get_id() == g_mainThread; }

void setMainThreadToCurrent() { g_mainThread = std::this_thread::get_id(); }

void runOnMainThread(std::function<void()> work) {
    if (!work) return;
    if (isMainThread()) {
        work();
        return;
    }
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(work);
}

void startBridgeInOrder(JNIEnv* env, jobject object, std::function<void(JNIEnv*, jobject)> start) {
    if (!env || !start) return;
    if (isMainThread() && g_queuedLifecycle.load() == 0) {
        start(env, object);
        return;
    }
    JavaVM* vm = nullptr;
    if (env->GetJavaVM(&vm) != JNI_OK || !vm) {
        logError("%s", "get JavaVM Failed!");
        return;
    }
    jobject held = object ? env->NewGlobalRef(object) : nullptr;
    lifecycleInOrder([vm, held, start] {
        JNIEnv* main = JNIHelper::getJNIEnv(vm);
        if (!main) return;
        // A frame of its own: the start deletes the local reference when it
        // caches the object, and whatever else it leaves goes with the frame.
        if (main->PushLocalFrame(16) != JNI_OK) {
            clearJavaException(main, "PushLocalFrame");
            JNIHelper::deleteGlobalRef(main, held);
            return;
        }
        jobject local = held ? main->NewLocalRef(held) : nullptr;
        JNIHelper::deleteGlobalRef(main, held);
        start(main, local);
        main->PopLocalFrame(nullptr);
    });
}

void endBridgeInOrder(std::function<void()> end) {
    if (end) lifecycleInOrder(std::move(end));
}

JArgs::~JArgs() {
    for (jobject r : m_locals) m_env->DeleteLocalRef(r);
}

void JArgs::add(const char* v) {
    jstring s = v ? m_env->NewStringUTF(v) : nullptr;
    if (s) m_locals.push_back(s);
    push().l = s;
}

JavaBridge::JavaBridge(const JavaMethodLookup* methods, size_t count) : m_ids(count, nullptr), m_methods(methods) {}

JavaBridge::~JavaBridge() {
    // Only the bridges that the Java side may destroy ever get here.
    JNIEnv* env = JNIHelper::getJNIEnv();
    JNIHelper::deleteGlobalRef(env, m_object);
    JNIHelper::deleteGlobalRef(env, m_class);
}

bool JavaBridge::initBridge(JNIEnv* env, jobject object, const InitLines& lines, bool recordVM,
                            bool objectAfterLookups) {
    if (recordVM) JNIHelper::getInstance()->init(env);
    if (!env) return false;
    jclass cls = object ? env->GetObjectClass(object) : nullptr;
    if (!cls) {
        logError("%s", lines.noClass);
        return false;
    }
    // A second handshake replaces the first: drop the old references instead
    // of leaking them, and forget ids that belonged to the old class.
    JNIHelper::deleteGlobalRef(env, m_class);
    JNIHelper::deleteGlobalRef(env, m_object);
    m_object = nullptr;
    std::fill(m_ids.begin(), m_ids.end(), nullptr);
    m_class = static_cast<jclass>(JNIHelper::makeGlobalRef(env, cls));

    auto cacheObject = [&]() {
        m_object = JNIHelper::makeGlobalRef(env, object);
        if (!m_object) {
            logError("%s", lines.noObject);
            return false;
        }
        return true;
    };
    if (!objectAfterLookups && !cacheObject()) return false;
    for (size_t i = 0; i < m_ids.size(); ++i) {
        m_ids[i] = m_class ? env->GetMethodID(m_class, m_methods[i].name, m_methods[i].signature) : nullptr;
        if (!m_ids[i]) {
            clearJavaException(env, m_methods[i].name);
            logError("%s", m_methods[i].failLine);
            return false;
        }
    }
    if (objectAfterLookups && !cacheObject()) return false;
    return true;
}

JNIEnv* JavaBridge::envFor(size_t method) const {
    if (!m_object || !hasMethod(method)) return nullptr;
    return JNIHelper::getJNIEnv();
}

}  // namespace bridge
