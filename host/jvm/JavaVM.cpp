/*
 * Starts one Java VM inside this process and hands out its environment, with the VM pointer, the
 * kept messages and the problem count shared behind one mutex. startJavaVM turns the settings into
 * option texts and passes vmPrint as the VM's print hook, so messages are recorded from start-up
 * on. jvmEnv builds on the stored pointer, and startJavaSide builds on jvmEnv, so a VM has to be
 * started first. stopJavaVM clears the pointer before it destroys the VM, after which jvmEnv
 * answers null.
 */
#include "host/jvm/JavaVM.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "android/JniHelper.h"
#include "engine/base/Log.h"

namespace host {

namespace {
std::mutex g_mutex;
JavaVM* g_vm = nullptr;
std::vector<std::string> g_messages;
int g_problems = 0;

jint JNICALL vmPrint(FILE* stream, const char* format, va_list args) {
    // The arguments are walked twice, here and by vfprintf at the end, and a va_list may not be
    // reused after vsnprintf has consumed it.
    va_list copy;
    va_copy(copy, args);
    // A longer message is kept cut to 2047 characters, while the stream still gets it whole.
    char buffer[2048];
    int n = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (n > 0) {
        std::string text(buffer);
        std::lock_guard<std::mutex> lock(g_mutex);
        if (text.find("WARNING in native method") != std::string::npos ||
            text.find("FATAL ERROR in native method") != std::string::npos)
            ++g_problems;
        g_messages.push_back(std::move(text));
    }
    return std::vfprintf(stream ? stream : stderr, format, args);
}
}  // namespace

JvmSettings defaultJvmSettings() {
    JvmSettings s;
#ifdef SALON_JAVA_JAR
    s.classPath.push_back(SALON_JAVA_JAR);
#endif
#ifdef SALON_JAVA_TEST_JAR
    s.classPath.push_back(SALON_JAVA_TEST_JAR);
#endif
#ifdef SALON_LIBRARY_FILE
    s.properties.emplace_back("salon.library", SALON_LIBRARY_FILE);
#endif
    return s;
}

JavaVM* startJavaVM(const JvmSettings& settings) {
    {
        // The lock ends with this block: vmPrint takes the same mutex for messages printed during
        // creation, and holding it until then would deadlock.
        std::lock_guard<std::mutex> lock(g_mutex);
        if (g_vm) return g_vm;
    }
    std::vector<std::string> texts;
    std::string cp = "-Djava.class.path=";
    for (size_t i = 0; i < settings.classPath.size(); ++i) {
        if (i) cp += ':';
        cp += settings.classPath[i];
    }
    texts.push_back(cp);
    for (auto& [key, value] : settings.properties) texts.push_back("-D" + key + "=" + value);
    if (settings.checkJni) texts.push_back("-Xcheck:jni");

    std::vector<JavaVMOption> options;
    // Each option points into a string of `texts`, so that vector must be complete before this
    // loop and outlive the creation call.
    for (auto& t : texts) options.push_back(JavaVMOption{t.data(), nullptr});
    char hookName[] = "vfprintf";
    options.push_back(JavaVMOption{hookName, reinterpret_cast<void*>(&vmPrint)});

    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the start fail instead of being passed over.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, &env, &args);
    if (rc != JNI_OK || !vm) {
        engine::log("host: the Java VM did not start (error %d)", static_cast<int>(rc));
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    g_vm = vm;
    return vm;
}

JavaVM* runningJavaVM() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_vm;
}

JNIEnv* jvmEnv() {
    JavaVM* vm = runningJavaVM();
    if (!vm) return nullptr;
    void* env = nullptr;
    // GetEnv fails on a thread the VM does not know yet; such a thread is attached next.
    if (vm->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

bool startJavaSide() {
    JNIEnv* env = jvmEnv();
    if (!env) return false;
    jclass desktop = env->FindClass("com/common/android/desktop/Desktop");
    if (!desktop) {
        engine::JniHelper::clearException(env, "host: Desktop class");
        return false;
    }
    jmethodID startAll = env->GetStaticMethodID(desktop, "startAll", "()V");
    if (!startAll) {
        engine::JniHelper::clearException(env, "host: Desktop.startAll");
        env->DeleteLocalRef(desktop);
        return false;
    }
    env->CallStaticVoidMethod(desktop, startAll);
    env->DeleteLocalRef(desktop);
    return !engine::JniHelper::clearException(env, "host: Desktop.startAll");
}

void stopJavaVM() {
    JavaVM* vm = nullptr;
    {
        // The pointer is taken out under the lock, but the VM is destroyed outside it, since
        // messages printed while it ends still go through vmPrint.
        std::lock_guard<std::mutex> lock(g_mutex);
        vm = g_vm;
        g_vm = nullptr;
    }
    if (vm) vm->DestroyJavaVM();
}

std::vector<std::string> vmMessages() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_messages;
}

int jniCheckProblems() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_problems;
}

}  // namespace host
