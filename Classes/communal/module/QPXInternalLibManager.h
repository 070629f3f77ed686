// The game's one door to the Android system functions: alerts, network and
// tablet checks, saving a picture into the photo album, rating, mail, the
// session end, the storage path, asset counts, density and the promotion
// pop-up. It forwards to the system and promotion bridges (whose fallbacks
// apply while their Java objects are missing) and saves album pictures
// itself. Main thread only.
//
// Album saving: the picture goes to <storage>/<album>/<local time>.jpg, named
// "%d-%02d-%02d %02d:%02d:%02d". A name that is taken (an earlier picture in
// the same second) gives "<local time>-2.jpg", "-3" and so on: a picture
// never replaces another. Without a storage path nothing is written and
// `done(false)` is called: an empty path would put the album under the
// filesystem root. A part file that a save killed halfway left in the
// album folder is removed by the next save there.
#pragma once

#include <ctime>
#include <functional>
#include <string>

namespace engine {
class Image;
}

class QPXInternalLibManager {
public:
    static QPXInternalLibManager* getInstance();

    virtual void popAlertDialog(const char* text);
    virtual bool checkNetworkAvailable();
    virtual bool isTablet();
    virtual void saveToAlbum(engine::Image* image, std::function<void(bool)> done, std::string album);
    virtual void rateUs();
    virtual void sendEmail(const char* subject, const char* body);
    virtual void sendEmailAndFilePic(const char* subject, const char* body, const char* picturePath);
    virtual void endSession();
    virtual bool hasRated();

    std::string getSDCardPath();
    void refreshDCIM(std::string path);
    int listAssetFiles(std::string folder);
    float densityScale();
    void makeToast(const char* text);
    void doPromoFlash();
    void showMoreGames();
    bool createDirectory(const char* path);

    // The album file name for a moment, in local time (without ".jpg").
    static std::string albumFileName(std::time_t when);
    // Whether a file name is one the album save gives ("<time>[-N].jpg").
    static bool isAlbumPictureName(const std::string& name);

protected:
    QPXInternalLibManager() = default;
    virtual ~QPXInternalLibManager() = default;
};
