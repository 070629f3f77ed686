// The system-functions bridge (alerts, toasts, gallery refresh, asset
// counts, storage path, network and tablet checks, density, rating, mail,
// session end) and the promotion pop-up bridge. Without their Java objects
// every call writes its failure line under "from jni" and answers its
// fallback: the checks true, the storage path "", counts and density 0.
// The Java side may destroy both (nativeDestroy); later calls then find a
// new, empty bridge.
#pragma once

#include <jni.h>

#include <string>

#include "platform/jni/BridgeCall.h"

class SystemFunctionJNI : public bridge::JavaBridge {
public:
    static SystemFunctionJNI* getInstance();
    static void destroy();
    bool init(JNIEnv* env, jobject object);

    virtual void sendEmail(const char* subject, const char* body);
    virtual void sendEmailAndFilePic(const char* subject, const char* body, const char* picturePath);
    virtual void endSession();

    void popAlertDialog(const char* text);
    void makeToast(const char* text);
    void refreshDCIM(const std::string& path);
    int listAssetFiles(const std::string& folder);
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    float densityScale();
    void rateUs();
    bool hasRated();

private:
    SystemFunctionJNI();
    static SystemFunctionJNI* s_instance;
};

class PromoFlshJNI : public bridge::JavaBridge {
public:
    static PromoFlshJNI* getInstance();
    static void destroy();
    bool init(JNIEnv* env, jobject object);
    void doPromoFlash();

private:
    PromoFlshJNI();
    static PromoFlshJNI* s_instance;
};

// The older system bridge: started by its Java object, no caller in the game.
class SystemFunctionManager : public bridge::JavaBridge {
public:
    static SystemFunctionManager* getInstance();
    static void destroy();
    bool init(JNIEnv* env, jobject object);

    void sendMailByIntent(const char* subject, const char* body);
    void popAlertDialog(const char* text);
    void makeToast(const char* text);
    void showMoreGame();
    void go2MarketDetail(const char* id);
    void rating();
    void contactUs();
    void sendEmailAndAssetPic(const char* subject, const char* body, const char* picture);
    void sendEmailAndFilePic(const char* subject, const char* body, const char* picture);
    std::string getSdCardPath();
    bool checkNetworkAvailable();
    bool isTabletAvailable();
    float densityScale();
    void promoFlash();
    void endSession();
    void refreshDCIM(const char* path);
    int listAssetFiles(const char* folder);
    void onFlurryEvent(const char* event);

private:
    SystemFunctionManager();
    static SystemFunctionManager* s_instance;
};
