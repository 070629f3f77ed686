// Called by the Java side's System.load: the engine's JNI door learns the VM
// here, as it does on the phone. The game's own bridges still wait for their
// objects' nativeInit.
#include <jni.h>

#include "android/JniHelper.h"

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    engine::JniHelper::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
