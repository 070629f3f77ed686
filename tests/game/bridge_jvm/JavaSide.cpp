/*
 * Runs Java code from C++ tests through JNI and turns what goes wrong there into gtest failures.
 * Callers start the VM first, since each helper takes its JNIEnv from the running JVM. The calls
 * that drive Java go through one template that finds the class and the static method, runs a
 * lambda and then checks for an exception, while the record readers share one function that copies
 * a Java string array into a vector. Failures are non-fatal and leave no Java exception pending,
 * so a test carries on to its own checks.
 */
#include "JavaSide.h"

#include <gtest/gtest.h>

#include "android/JniHelper.h"
#include "host/jvm/JavaVM.h"

namespace javaside {

namespace {
// Looks a class up by its slash-separated name. A failed FindClass leaves an exception pending,
// which is printed and cleared here so that later JNI calls are legal. The failure is non-fatal,
// so callers must test for null. On success the caller owns the local reference.
jclass findClass(JNIEnv* e, const char* cls) {
    jclass c = e->FindClass(cls);
    if (!c) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "no Java class " << cls;
    }
    return c;
}

// Calls a no-argument static method of Desktop that returns String[] and copies each element into
// a std::string. A missing class or a Java exception gives an empty vector along with a test
// failure.
std::vector<std::string> strings(JNIEnv* e, const char* method) {
    std::vector<std::string> out;
    jclass c = findClass(e, "com/common/android/desktop/Desktop");
    if (!c) return out;
    jmethodID m = e->GetStaticMethodID(c, method, "()[Ljava/lang/String;");
    auto array = static_cast<jobjectArray>(e->CallStaticObjectMethod(c, m));
    // Checked before the array is used, because few JNI functions may be called with an exception
    // pending.
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << "Desktop." << method << " threw";
        array = nullptr;
    }
    if (array) {
        jsize n = e->GetArrayLength(array);
        for (jsize i = 0; i < n; ++i) {
            auto s = static_cast<jstring>(e->GetObjectArrayElement(array, i));
            if (e->ExceptionCheck()) {
                e->ExceptionClear();
                break;
            }
            const char* chars = e->GetStringUTFChars(s, nullptr);
            out.emplace_back(chars);
            e->ReleaseStringUTFChars(s, chars);
            // Freed on each turn, so a long record does not pile up local references on a thread
            // that is not returning to Java.
            e->DeleteLocalRef(s);
        }
        e->DeleteLocalRef(array);
    }
    e->DeleteLocalRef(c);
    return out;
}

// Shared path of the setters and callStatic forms. The signature must match the arguments the
// lambda passes, since JNI takes them as C varargs and the compiler cannot compare the two.
template <class F>
void withStatic(const char* cls, const char* method, const char* sig, F call) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    if (!c) return;
    jmethodID m = e->GetStaticMethodID(c, method, sig);
    // A failed lookup leaves NoSuchMethodError pending, so it is cleared before the class
    // reference is deleted.
    if (!m) {
        e->ExceptionClear();
        ADD_FAILURE() << "no static " << cls << "." << method << sig;
        e->DeleteLocalRef(c);
        return;
    }
    call(e, c, m);
    if (e->ExceptionCheck()) {
        e->ExceptionDescribe();
        e->ExceptionClear();
        ADD_FAILURE() << cls << "." << method << " threw";
    }
    e->DeleteLocalRef(c);
}
}  // namespace

// The checkJni setting has to be in place before the VM starts. The bridges are started second
// because they need a running VM.
bool start() {
    host::JvmSettings settings = host::defaultJvmSettings();
    settings.checkJni = true;
    if (!host::startJavaVM(settings)) return false;
    return host::startJavaSide();
}

JNIEnv* env() { return host::jvmEnv(); }

std::vector<std::string> drain() { return strings(env(), "drainRecord"); }

std::vector<std::string> drainShown() { return strings(env(), "drainShown"); }

std::vector<std::string> callThreads() { return strings(env(), "callThreads"); }

void setProperty(const std::string& key, const std::string& value) {
    withStatic("com/common/android/desktop/Desktop", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)V",
               [&](JNIEnv* e, jclass c, jmethodID m) {
                   jstring k = e->NewStringUTF(key.c_str());
                   jstring v = e->NewStringUTF(value.c_str());
                   e->CallStaticVoidMethod(c, m, k, v);
                   e->DeleteLocalRef(k);
                   e->DeleteLocalRef(v);
               });
}

// Uses the same Java method as setProperty but passes a null value, which differs from setting an
// empty string.
void clearProperty(const std::string& key) {
    withStatic("com/common/android/desktop/Desktop", "setProperty", "(Ljava/lang/String;Ljava/lang/String;)V",
               [&](JNIEnv* e, jclass c, jmethodID m) {
                   jstring k = e->NewStringUTF(key.c_str());
                   e->CallStaticVoidMethod(c, m, k, nullptr);
                   e->DeleteLocalRef(k);
               });
}

void callStatic(const char* cls, const char* method) {
    withStatic(cls, method, "()V", [](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m); });
}

void callStatic(const char* cls, const char* method, const std::string& text) {
    withStatic(cls, method, "(Ljava/lang/String;)V", [&](JNIEnv* e, jclass c, jmethodID m) {
        jstring s = e->NewStringUTF(text.c_str());
        e->CallStaticVoidMethod(c, m, s);
        e->DeleteLocalRef(s);
    });
}

void callStatic(const char* cls, const char* method, bool flag) {
    withStatic(cls, method, "(Z)V",
               [&](JNIEnv* e, jclass c, jmethodID m) { e->CallStaticVoidMethod(c, m, flag ? JNI_TRUE : JNI_FALSE); });
}

void callStaticRewarded(const std::string& item, int amount, bool ok) {
    withStatic("com/common/android/ads/jni/RewardedAdsJni", "driveRewarded", "(Ljava/lang/String;IZ)V",
               [&](JNIEnv* e, jclass c, jmethodID m) {
                   jstring s = e->NewStringUTF(item.c_str());
                   e->CallStaticVoidMethod(c, m, s, static_cast<jint>(amount), ok ? JNI_TRUE : JNI_FALSE);
                   e->DeleteLocalRef(s);
               });
}

// AllocObject makes the instance without running a constructor, so its fields hold Java's default
// values. The caller owns the returned local reference; null means the class was not found or
// allocation failed.
jobject newObject(const char* cls) {
    JNIEnv* e = env();
    jclass c = findClass(e, cls);
    if (!c) return nullptr;
    jobject o = e->AllocObject(c);
    e->DeleteLocalRef(c);
    return o;
}

}  // namespace javaside

// The JVM frees the zip inflaters of the jars it read only when its
// collector finalises them, which may never happen before the process
// ends; the leak checker must not count them against the game.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its C name, and reads one "leak:" pattern per line,
    // matched against the functions and modules in a leak's stack.
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:Java_java_util_zip_Inflater_init\n"
           "leak:inflateInit2_\n";
}
