/*
 * Plays the game on a desktop from a script, a person at a window or a random run, and turns the
 * outcome into an exit code. parseOptions() fills an Options and run() hands it to one Run, whose
 * play() boots the game, feeds the commands to execute() and tears everything down. Commands queue
 * input and run frames; after each frame afterFrame() looks at the Java side, the stop signal and
 * the window. The frame loops share m_ended as their stop flag. Monkey reaches the same execute()
 * through the MonkeyStage methods, so random events and script lines take one path.
 */
#include "host/player/Player.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <jni.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeinfo>
#include <vector>

#include "communal/module/QPXInternalLibManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Text.h"
#include "host/jvm/JavaVM.h"
#include "host/player/JavaAnswers.h"
#include "host/player/Monkey.h"
#include "host/player/Notice.h"
#include "host/player/Script.h"
#include "host/player/Window.h"

#ifndef SALON_ASSET_DIR
// Used when the build defines no folder. It is relative, so it is looked up from the working
// directory.
#define SALON_ASSET_DIR "assets"
#endif

namespace fs = std::filesystem;
using engine::Director;
using engine::Node;

namespace player {

namespace {

constexpr double kFrame = kFrameSeconds;
constexpr int kKeyBack = 6;

// The exported C function the engine's Android glue calls once the game
// library is loaded, before the run loop starts (JNIEnv*, jobject).
constexpr const char* kStartupHookNames[] = {"engine_android_app_init"};
using StartupHook = void (*)(JNIEnv*, jobject);

// Goes to stderr, for --help as well. The key list and the script commands are asked from their
// own modules, so a command described there needs no second text here.
void usage() {
    std::fprintf(stderr,
                 "usage: salon [--frame WxH] [--script FILE] [--shots DIR] [--storage DIR] [--assets DIR]\n"
                 "             [--no-java] [--dump FILE] [--window [--stats]]\n"
                 "             [--monkey SEED:EVENTS]\n"
                 "             [--ads shown|failed|ask] [--permissions granted|refused|ask] [--reward ITEM:AMOUNT]\n"
                 "Without --script the tour (tour.play in the asset folder) is played.\n\n"
                 "--window: play in a window%s on the real clock, 60 frames a second; without --script\n"
                 "until the window is closed (which ends the game as the exit dialog's yes does). --stats\n"
                 "prints the frame time once a second (the title always shows it). In the window:\n"
                 "  left mouse button  a finger            Escape, Backspace  the back key\n"
                 "  F9  to the background (so does minimising)   F10  back to the foreground (so does restoring)\n"
                 "What the Java side shows (an alert, its word for a page the desktop has not got) waits over\n"
                 "the frame until the next click or back key, which the game gets as well; a toast goes by itself.\n"
                 "The Java side's answers: --ads (full-screen ads: shown and closed, failed, or waiting for a\n"
                 "key) and --permissions (requests granted, refused, or waiting for a key) default to shown and\n"
                 "granted in the window and to ask otherwise (a script answers with its java commands);\n"
                 "--reward is what a rewarded ad gives (coins:5). Keys in the window:\n%s\n%s",
                 windowBuilt() ? "" : " (not in this build: it has no SDL2)", JavaAnswers::keyHelp(), scriptHelp());
}

// The signal that asked the run to end, or 0.
volatile std::sig_atomic_t g_stopSignal = 0;

// Only stores the number, as little else is allowed in a signal handler. afterFrame() sees it once
// the current frame is done and raises m_ended there.
void stopOnSignal(int signo) { g_stopSignal = signo; }

// ---------------------------------------------------------------- the tree

std::string className(const Node* node) {
    // typeid on the dereferenced pointer gives the class the object really has, not Node.
    const char* mangled = typeid(*node).name();
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // A name that cannot be demangled is used as it stands. The demangled text is malloc'ed and
    // must be freed; freeing null does nothing.
    std::string name = status == 0 && text ? text : mangled;
    std::free(text);
    // Only the part after the last "::" is kept: "engine::ui::Button" becomes "Button".
    // expect-scene compares with this short name, so two classes that differ only in namespace
    // look the same to a script.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

// Text a person reads on the node: labels, text widgets, button titles.
bool nodeText(const Node* node, std::string& out) {
    if (auto* l = dynamic_cast<const engine::Label*>(node)) {
        out = l->getString();
        return true;
    }
    if (auto* t = dynamic_cast<const engine::ui::Text*>(node)) {
        out = t->getString();
        return true;
    }
    if (auto* b = dynamic_cast<const engine::ui::Button*>(node)) {
        out = b->getTitleText();
        // A button without a title counts as having no text, while an empty label or text widget
        // still answers true with an empty string. In a dump such a label has "text": "" and the
        // button has no "text" at all.
        return !out.empty();
    }
    return false;
}

// A node's position is given in its parent's space, so the parent converts it and not the node. A
// node without a parent has its position taken as a world position.
engine::Vec2 worldPosition(const Node* node) {
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// The centre of what the node shows: its bounding box (in the parent's
// space; an armature's is the box of its displays) taken to the world. A
// node without a size answers its position.
engine::Vec2 worldCentre(const Node* node) {
    const engine::Size& s = node->getContentSize();
    // An empty box has no useful middle, so the position stands in. tap-node therefore still has a
    // point to touch on a plain container node.
    if (s.width <= 0 || s.height <= 0) return worldPosition(node);
    engine::Rect box = node->getBoundingBox();
    engine::Vec2 mid(box.getMidX(), box.getMidY());
    const Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(mid) : mid;
}

// Depth-first, pre-order, children in the order they were added. `visible`
// tells whether the node and all its ancestors are visible.
void walk(Node* node, bool parentVisible, const std::function<bool(Node*, bool)>& visit) {
    // A hidden ancestor hides the whole subtree: the flag is handed down and cannot turn true
    // again below it.
    bool visible = parentVisible && node->isVisible();
    // False from the visitor skips this node's children only; its siblings are still visited. A
    // visitor that wants to stop the whole walk must go on answering false once it is done.
    if (!visit(node, visible)) return;
    for (Node* child : node->getChildren()) walk(child, visible, visit);
}

// The first match in walk order wins when several visible nodes share the name. The test of found
// at the top of the visitor keeps later siblings from replacing it. A null root, as between
// scenes, gives null.
Node* findVisible(Node* root, const std::string& name) {
    Node* found = nullptr;
    if (!root) return nullptr;
    walk(root, true, [&](Node* n, bool visible) {
        if (found) return false;
        if (visible && n->getName() == name) found = n;
        return !found;
    });
    return found;
}

// Builds the tree recursively, with the same inherited visibility as walk(), so "visible" means
// shown on screen as far as the flags go and not the node's own flag.
nlohmann::json dumpNode(Node* node, bool parentVisible) {
    bool visible = parentVisible && node->isVisible();
    engine::Vec2 p = worldPosition(node);
    nlohmann::json j;
    j["class"] = className(node);
    j["name"] = node->getName();
    j["tag"] = node->getTag();
    // Two decimals are kept: 12.3456 becomes 1234.56, rounds to 1235 and is written as 12.35.
    j["position"] = {std::round(p.x * 100) / 100, std::round(p.y * 100) / 100};
    j["size"] = {node->getContentSize().width, node->getContentSize().height};
    j["visible"] = visible;
    j["opacity"] = node->getDisplayedOpacity();
    std::string text;
    if (nodeText(node, text)) j["text"] = text;
    nlohmann::json kids = nlohmann::json::array();
    for (Node* child : node->getChildren()) kids.push_back(dumpNode(child, visible));
    // A leaf gets no "children" key, so a reader of the dump must not count on it.
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

// One line for failure messages and the window's scene report, in the form "Scene [Layer 'name',
// Layer]". Only direct children are listed. afterFrame() compares this text from frame to frame,
// so anything that changes often must stay out of it.
std::string describeScene(Node* scene) {
    if (!scene) return "no running scene";
    std::string out = className(scene);
    std::string layers;
    for (Node* child : scene->getChildren()) {
        if (!layers.empty()) layers += ", ";
        layers += className(child);
        if (!child->getName().empty()) layers += " '" + child->getName() + "'";
    }
    return out + (layers.empty() ? "" : " [" + layers + "]");
}

// ---------------------------------------------------------------- the Java side

bool callStatic(const char* cls, const char* method, const char* signature, const std::function<void(JNIEnv*, jclass, jmethodID)>& call) {
    // Runs `call` with the class and method looked up, and takes care of the errors around it. The
    // result is false without a VM, class or method, or when the Java code threw; `call` is not
    // run in the first three cases.
    JNIEnv* env = host::jvmEnv();
    if (!env) return false;
    jclass c = env->FindClass(cls);
    if (!c) {
        // A failed lookup leaves a Java exception pending, and most JNI functions must not be
        // called until it is cleared.
        env->ExceptionClear();
        return false;
    }
    jmethodID m = env->GetStaticMethodID(c, method, signature);
    if (!m) {
        env->ExceptionClear();
        env->DeleteLocalRef(c);
        return false;
    }
    call(env, c, m);
    // Looked at before anything else touches JNI. The exception is printed and cleared here, so
    // one bad call fails its command and does not spoil the next call.
    bool threw = env->ExceptionCheck();
    if (threw) {
        env->ExceptionDescribe();
        env->ExceptionClear();
    }
    env->DeleteLocalRef(c);
    return !threw;
}

// The texts a Desktop method "()[Ljava/lang/String;" drains.
std::vector<std::string> drainJava(const char* method) {
    // Stays empty when the call cannot be made, so callers need no check of their own for a
    // missing Java side.
    std::vector<std::string> out;
    callStatic("com/common/android/desktop/Desktop", method, "()[Ljava/lang/String;",
               [&](JNIEnv* env, jclass c, jmethodID m) {
                   auto arr = static_cast<jobjectArray>(env->CallStaticObjectMethod(c, m));
                   if (!arr) return;
                   jsize n = env->GetArrayLength(arr);
                   for (jsize i = 0; i < n; ++i) {
                       auto s = static_cast<jstring>(env->GetObjectArrayElement(arr, i));
                       if (!s) continue;
                       const char* chars = env->GetStringUTFChars(s, nullptr);
                       out.emplace_back(chars ? chars : "");
                       if (chars) env->ReleaseStringUTFChars(s, chars);
                       // Freed on each turn: this runs from native code that does not return to
                       // Java, where the references would be released, so they would pile up frame
                       // after frame.
                       env->DeleteLocalRef(s);
                   }
                   env->DeleteLocalRef(arr);
               });
    return out;
}

// The calls the Java side recorded since the last look.
std::vector<std::string> drainJavaRecord() { return drainJava("drainRecord"); }

// ---------------------------------------------------------------- the run

class Run : public MonkeyStage {
public:
    explicit Run(const Options& o) : m_options(o) {}
    int play();

    // The random run's view of the player.
    int perform(const Command& c) override {
        // Silences say() only. fail() does not look at the flag, so a command that goes wrong in a
        // random run is still printed.
        m_quiet = true;
        int result = execute(c);
        m_quiet = false;
        return result;
    }
    bool ended() const override { return m_ended; }
    // Only launch() is repeated, not boot(): storage folder, window and clock mode stay as the
    // first start left them, and so does the saved data.
    bool relaunch(std::string& why) override { return launch(why); }
    bool stopped() const override { return g_stopSignal != 0; }
    bool withJava() const override { return m_java; }

private:
    bool boot(std::string& why);
    bool launch(std::string& why);
    void teardown();
    int execute(const Command& c);
    int fail(const Command& c, const std::string& found);
    // One step of the game, and the one place where frames are made. The window has its own
    // frame(); without it the main loop gets the same fixed time step each time, whatever the real
    // time taken. afterFrame() must follow in both cases, or stop signals and Java calls go
    // unnoticed.
    void frame() override {
        if (m_window)
            m_window->frame();
        else
            Director::getInstance()->mainLoop(static_cast<float>(kFrame));
        afterFrame();
    }
    // Stops early when the game ends, so a long wait does not go on driving an ended director.
    void frames(long n) {
        for (long i = 0; i < n && !m_ended; ++i) frame();
    }
    void afterFrame();
    void answer(const std::vector<std::string>& lines, const std::string& why);
    void endGame();
    // Each phase gets a frame of its own, so the game sees a press and its release in different
    // frames; a tap costs two frames.
    void touch(engine::EventDispatcher::TouchPhase phase, double x, double y) {
        Director::getInstance()->getEventDispatcher()->queueTouch(phase, 0, x, y);
        frame();
    }
    void drag(const engine::Vec2& from, const engine::Vec2& to, double seconds);
    Node* scene() const { return Director::getInstance()->getRunningScene(); }
    bool writeDump(const std::string& path);
    std::string javaCommand(const Command& c, bool& ok);
    void say(const Command& c, const std::string& what) {
        if (m_quiet) return;
        if (c.line > 0)
            std::printf("%4d  %-40s %s\n", c.line, c.text.c_str(), what.c_str());
        else
            std::printf("   -  %-40s %s\n", c.text.c_str(), what.c_str());
        std::fflush(stdout);
    }

    Options m_options;
    Script m_script;
    std::string m_shots;
    std::string m_storage;
    // Set only when boot() made a temporary folder. play() deletes the folder on this flag alone,
    // so a folder given with --storage is kept.
    bool m_ownStorage = false;
    bool m_java = false;
    // Raised by the director's exit hook or a stop signal, cleared by launch(). Whatever runs
    // several frames has to test it between them.
    bool m_ended = false;
    std::unique_ptr<engine::LogCapture> m_log;
    // How far expect-log has read in the captured log; expect-sound keeps the same kind of mark in
    // m_soundSeen. Both only move forward, so expectations have to be written in the order things
    // happen.
    size_t m_logSeen = 0;
    size_t m_soundSeen = 0;
    // afterFrame() adds to it only when the script has commands; in a window session without one
    // nothing would ever take the calls out again.
    std::vector<std::string> m_javaSeen;  // since the last expect-java
    int m_shotCount = 0;
    std::unique_ptr<Window> m_window;
    std::unique_ptr<JavaAnswers> m_answers;  // null: only a script answers
    std::string m_sceneShown;                // the running scene and its layers, as last told (window)
    std::string m_root, m_external;
    // The text keep-counts printed, empty until the first one.
    std::string m_keptCounts;
    bool m_quiet = false;
    std::unique_ptr<Monkey> m_monkey;
    // A member and not a local of play(), because the monkey command needs to know which commands
    // ran before it.
    size_t m_commandIndex = 0;
};

void Run::answer(const std::vector<std::string>& lines, const std::string& why) {
    // Each line has to parse to exactly one command. A bad line is reported and skipped, and the
    // result of execute() is not used, so an answer that fails does not fail the run.
    for (const std::string& line : lines) {
        Script one = parseScript(line, "answer");
        if (!one.error.empty() || one.commands.size() != 1) {
            std::fprintf(stderr, "salon: %s\n", one.error.c_str());
            continue;
        }
        Command c = one.commands[0];
        c.line = 0;
        c.text += " (" + why + ")";
        execute(c);
    }
}

void Run::afterFrame() {
    // Without standing answers the record is left alone here, and expect-java drains it itself.
    if (m_answers && m_java) {
        std::vector<std::string> calls = drainJavaRecord();
        answer(m_answers->seen(calls), "--ads");
        // What a phone would put in front of the person over the app: an
        // alert, a toast, or the Java side's word for a page it cannot open.
        // The window shows the last of them.
        const std::vector<std::string> shown = drainJava("drainShown");
        if (m_window) {
            for (const std::string& entry : shown) {
                NoticeKind kind;
                std::string text;
                if (readShown(entry, kind, text))
                    std::printf("salon: the Java side shows %s\"%s\"\n", kind == NoticeKind::Toast ? "the toast " : "",
                                text.c_str());
            }
            std::fflush(stdout);
            if (!shown.empty()) m_window->notice(shown.back());
        }
        // A script's expect-java still sees every call.
        if (!m_script.commands.empty())
            for (std::string& s : calls) m_javaSeen.push_back(std::move(s));
    }
    // Ends the run without endGame(), so the exit dialog's path is not taken. Testing m_ended
    // keeps the message to one line.
    if (g_stopSignal && !m_ended) {
        std::printf("salon: stopped by signal %d\n", static_cast<int>(g_stopSignal));
        std::fflush(stdout);
        m_ended = true;
    }
    if (!m_window) return;
    for (char letter : m_window->takeLetters()) {
        if (!m_answers || !m_java) continue;
        std::string why;
        std::vector<std::string> lines = m_answers->key(letter, why);
        if (!why.empty()) {
            // The window hands over lower-case letters; 'c' - 'a' + 'A' is 'C', as the key is
            // named to the person.
            std::printf("salon: key %c: %s\n", letter - 'a' + 'A', why.c_str());
            std::fflush(stdout);
        }
        answer(lines, std::string("key ") + static_cast<char>(letter - 'a' + 'A'));
    }
    // What plays, for the person and for tests that watch the window.
    std::string shown = describeScene(scene());
    // Printed on a change only, not once a frame.
    if (shown != m_sceneShown) {
        m_sceneShown = shown;
        std::printf("salon: scene %s\n", shown.c_str());
        std::fflush(stdout);
    }
    // Tested last, after keys and the scene report of this frame are dealt with. Once m_ended is
    // up the closed window is not handled a second time.
    if (m_window->closed() && !m_ended) {
        std::printf("salon: the window was closed\n");
        endGame();
    }
}

// What the exit dialog's "yes" does.
void Run::endGame() {
    QPXInternalLibManager::getInstance()->endSession();
    Director::getInstance()->end();
    Director::getInstance()->exitProcess();
}

// Everything the play made goes, so that what is still allocated at exit
// is what leaked: the scenes (with their onExit and cleanup), timers,
// actions and listeners, the view, and the engine's caches.
void Run::teardown() {
    // The director is reset while the window and the caches are still there, because the scenes'
    // onExit and cleanup run in this call and may use them. The caches go after the nodes that
    // hold their textures and frames.
    Director::getInstance()->reset();
    m_window.reset();
    engine::SpriteFrameCache::destroyInstance();
    engine::ArmatureDataManager::destroyInstance();
    engine::GUIReader::destroyInstance();
    engine::TextureCache::destroyInstance();
}

// Done once per run: folders, window and clock, then the first launch(). On false, why holds the
// message play() prints.
bool Run::boot(std::string& why) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string root = fs::absolute(m_options.assets.empty() ? SALON_ASSET_DIR : m_options.assets).string();
    // Paths below are made by plain joining, root + "moregames/button.png", so the slash has to be
    // there.
    if (root.back() != '/') root += '/';
    files->setDefaultResourceRootPath(root);

    if (m_options.storage.empty()) {
        // mkdtemp writes the real name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/salon-storage-XXXXXX";
        char* made = mkdtemp(pattern);
        if (!made) {
            why = "cannot make a storage folder under /tmp";
            return false;
        }
        m_storage = made;
        m_ownStorage = true;
    } else {
        m_storage = fs::absolute(m_options.storage).string();
        std::error_code ec;
        fs::create_directories(m_storage, ec);
        // The folder itself is tested and not the error code: one that exists already is as good
        // as a new one, and a file in its place is refused.
        if (!fs::is_directory(m_storage)) {
            why = "cannot use the storage folder " + m_storage;
            return false;
        }
    }
    // The app's own folder (the writable path) and the external storage the
    // Java side reports live side by side in the storage folder.
    // Either may be missing in a folder that cannot be written, or be a
    // file: refused like a storage path that is a file.
    std::string writable = m_storage + "/data";
    std::string external = m_storage + "/sdcard";
    for (const std::string& folder : {writable, external}) {
        std::error_code ec, made;
        if (fs::is_directory(folder, ec)) continue;
        // symlink_status looks at the link and not its target. A link to a missing folder thus
        // counts as being there, and the message says it is not a folder instead of that it could
        // not be made.
        const bool there = fs::exists(fs::symlink_status(folder, ec));
        fs::create_directories(folder, made);
        if (!fs::is_directory(folder, ec)) {
            why = "cannot use the storage folder " + m_storage + ": " +
                  (there ? folder + " is not a folder" : "cannot make " + folder + ": " + made.message());
            return false;
        }
    }
    files->setWritablePath(writable + "/");

    if (m_options.window) {
        WindowSettings ws;
        ws.frameWidth = m_options.frameWidth;
        ws.frameHeight = m_options.frameHeight;
        ws.stats = m_options.stats;
        m_window = openWindow(ws, why);
        if (!m_window) return false;
    }

    engine::Clock* clock = engine::Clock::getInstance();
    // Depends on m_window, so the window has to be opened first. The person's window runs on real
    // time, a plain script on the virtual clock.
    clock->setMode(m_window ? engine::Clock::Mode::System : engine::Clock::Mode::Virtual);
    clock->reset();
    // Kept for launch(), which needs them again when the game is started a second time.
    m_root = root;
    m_external = external;
    return launch(why);
}

// Everything from the view on, again after the game ended the director (as
// the phone starts the activity again in a living process): the same VM and
// application, the bridges started afresh.
bool Run::launch(std::string& why) {
    const std::string& root = m_root;
    const std::string& external = m_external;
    // Cleared before anything runs, since frame loops would stop at once on a flag left from the
    // previous game.
    m_ended = false;
    Director* d = Director::getInstance();
    d->reset();
    engine::GLView* view = engine::GLView::createWithFrameSize(
        "salon", engine::Size(m_options.frameWidth, m_options.frameHeight));
    if (!view) {
        why = "cannot make a view of " + std::to_string(m_options.frameWidth) + "x" +
              std::to_string(m_options.frameHeight);
        return false;
    }
    d->setOpenGLView(view);
    // The hook only raises the flag, so the process lives on: the current frame finishes, and
    // play() can still write the dump, tear down and choose the exit code.
    d->setExitHook([this] { m_ended = true; });

    // The Java side's standing answers.
    std::string permissions = !m_options.permissions.empty() ? m_options.permissions
                              : m_window                     ? std::string("granted")
                                                             : std::string("ask");
    // An option given wins; otherwise the window answers by itself, as a person cannot type java
    // commands, and a script without a window is left to ask.
    std::string ads = !m_options.ads.empty() ? m_options.ads : m_window ? std::string("shown") : std::string("ask");
    // With no window and ads on "ask", m_answers stays null and only the script's java commands
    // answer. A fixed permission answer still works then, because it goes to the Java side as a
    // property below.
    if (m_window || ads != "ask") {
        AnswerSettings answers;
        answers.ads = ads == "shown" ? AdAnswer::Shown : ads == "failed" ? AdAnswer::Failed : AdAnswer::Ask;
        answers.askPermissions = permissions == "ask";
        // The result is not looked at: a --reward from the command line was already checked by
        // parseOptions().
        parseReward(m_options.reward, answers);
        m_answers = std::make_unique<JavaAnswers>(answers);
    }

    if (!m_options.noJava) {
        host::JvmSettings settings = host::defaultJvmSettings();
        settings.properties.emplace_back("salon.storage", external);
        settings.properties.emplace_back("salon.assets", root);
        // The option's words are not the property's: "granted" is passed as "grant" and "refused"
        // as "refuse". For "ask" the property is left out.
        if (permissions != "ask")
            settings.properties.emplace_back("salon.permissions", permissions == "granted" ? "grant" : "refuse");
        // The more-games service hands out pictures it downloaded; here they
        // are placeholders of the asset set.
        settings.properties.emplace_back("salon.moregames.button", root + "moregames/button.png");
        settings.properties.emplace_back("salon.moregames.small", root + "moregames/small.png");
        settings.properties.emplace_back("salon.moregames.default", root + "moregames/default_icon.png");
        settings.properties.emplace_back("salon.moregames.first", root + "moregames/first_icon.png");
        settings.properties.emplace_back("salon.moregames.icons", root + "moregames/icons/1.png|" + root +
                                                                      "moregames/icons/2.png|" + root +
                                                                      "moregames/icons/3.png");
        if (!host::startJavaVM(settings)) {
            why = "the Java VM did not start (try --no-java)";
            return false;
        }
        if (!host::startJavaSide()) {
            why = "the Java side did not start (see the log above; try --no-java)";
            return false;
        }
        // Set only when both the VM and the Java side are up, as everything that calls Java tests
        // it. The drain then throws away what start-up recorded, so the first expect-java sees
        // only calls made from here on.
        m_java = true;
        drainJavaRecord();
    }

    // Looked up by name at run time, so the player links against a game library that does not
    // export the function.
    StartupHook hook = nullptr;
    for (const char* name : kStartupHookNames)
        if (!hook) hook = reinterpret_cast<StartupHook>(dlsym(RTLD_DEFAULT, name));
    if (engine::Application::getInstance()) {
        // Started again: the application of the first launch stays.
    } else if (hook) {
        hook(m_java ? host::jvmEnv() : nullptr, nullptr);
    } else {
        // Not the end by itself: the test for an application just below decides whether the launch
        // fails.
        std::fprintf(stderr, "salon: the game library has no start-up hook (%s)\n", kStartupHookNames[0]);
    }
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        why = "no application delegate: the game library does not create one yet";
        return false;
    }
    // Called on every launch, so a game started again goes through its own start-up code once more
    // in the same process.
    if (!app->applicationDidFinishLaunching()) {
        why = "the application delegate refused to launch";
        return false;
    }
    return true;
}

// Presses, moves in equal steps and lets go, one frame for each. From x 100 to 200 in 4 steps the
// moves are at 125, 150, 175 and 200, and the release is at 200: 6 frames in all.
void Run::drag(const engine::Vec2& from, const engine::Vec2& to, double seconds) {
    using P = engine::EventDispatcher::TouchPhase;
    touch(P::Began, from.x, from.y);
    // At least one move, so a drag of zero seconds still reaches its end point and the division by
    // n is defined.
    long n = std::max(1L, framesIn(seconds));
    for (long i = 1; i <= n && !m_ended; ++i) {
        double t = static_cast<double>(i) / n;
        touch(P::Moved, from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    }
    // A game that ended during the drag gets no release.
    if (!m_ended) touch(P::Ended, to.x, to.y);
}

// Reports on both streams: the command's row on stdout, the reason with script name and line on
// stderr. It returns 1, the code for a game that did not do what was expected, so callers can
// write return fail(...).
int Run::fail(const Command& c, const std::string& found) {
    std::printf("%4d  %-40s FAILED\n", c.line, c.text.c_str());
    std::fflush(stdout);
    std::fprintf(stderr, "salon: %s:%d: %s: failed; found %s\n", m_script.fileName.c_str(), c.line, c.text.c_str(),
                 found.c_str());
    return 1;
}

bool Run::writeDump(const std::string& path) {
    nlohmann::json j;
    Node* s = scene();
    j["frame"] = Director::getInstance()->getTotalFrames();
    // Without a running scene "scene" is null and the dump is still written.
    j["scene"] = s ? dumpNode(s, true) : nlohmann::json();
    fs::path p(path);
    std::error_code ec;
    // A failure here is not reported by itself: the file cannot be opened then, and the stream's
    // state gives false at the end.
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::trunc);
    out << j.dump(1) << "\n";
    return static_cast<bool>(out);
}

std::string Run::javaCommand(const Command& c, bool& ok) {
    // Every path that reaches no Java call leaves ok false, and the text returned is then the
    // reason. With ok true it is the word printed beside the command. args[0] must be there;
    // args[1] may be missing and reads as empty.
    ok = false;
    const std::string& what = c.args[0];
    std::string event = c.args.size() > 1 ? c.args[1] : "";
    struct Ad {
        const char* word;
        const char* cls;
    };
    static const Ad kAds[] = {
        {"interstitial", "com/common/android/ads/jni/InterstitialAdsJni"},
        {"crosspromo", "com/common/android/ads/jni/CrosspromoAdsJni"},
        {"banner", "com/common/android/ads/jni/BannerAdsJni"},
        {"rect", "com/common/android/ads/jni/RectAdsJni"},
        {"nativebanner", "com/common/android/ads/jni/NativeBannerAdsJni"},
        {"rewarded", "com/common/android/ads/jni/RewardedAdsJni"},
    };
    for (const Ad& ad : kAds) {
        if (what != ad.word) continue;
        // Handled before the common ad events because it takes two more words: "java rewarded
        // reward coins 5" calls driveRewarded with "coins", 5 and true.
        if (what == std::string("rewarded") && event == "reward") {
            if (c.args.size() != 4) return "usage: java rewarded reward ITEM AMOUNT";
            int amount = std::atoi(c.args[3].c_str());
            ok = callStatic(ad.cls, "driveRewarded", "(Ljava/lang/String;IZ)V", [&](JNIEnv* env, jclass k, jmethodID m) {
                jstring item = env->NewStringUTF(c.args[2].c_str());
                env->CallStaticVoidMethod(k, m, item, static_cast<jint>(amount), JNI_TRUE);
                env->DeleteLocalRef(item);
            });
            return ok ? "rewarded" : "the Java call failed";
        }
        if (c.args.size() != 2) return "usage: java " + what + " loaded|failed|clicked|expanded|collapsed";
        // Apart from the events below, because its Java method takes a message and so has another
        // signature.
        if (event == "failed") {
            ok = callStatic(ad.cls, "driveFailed", "(Ljava/lang/String;)V", [&](JNIEnv* env, jclass k, jmethodID m) {
                jstring msg = env->NewStringUTF("no fill (desktop)");
                env->CallStaticVoidMethod(k, m, msg);
                env->DeleteLocalRef(msg);
            });
            return ok ? "reported" : "the Java call failed";
        }
        // The script's words differ from the Java names for two events: "expanded" calls
        // driveOpened and "collapsed" calls driveClosed.
        const char* method = event == "loaded"      ? "driveLoaded"
                             : event == "clicked"   ? "driveClicked"
                             : event == "expanded"  ? "driveOpened"
                             : event == "collapsed" ? "driveClosed"
                                                    : nullptr;
        if (!method) return "unknown ad event '" + event + "' (loaded|failed|clicked|expanded|collapsed)";
        ok = callStatic(ad.cls, method, "()V",
                        [&](JNIEnv* env, jclass k, jmethodID m) { env->CallStaticVoidMethod(k, m); });
        return ok ? "reported" : "the Java call failed";
    }
    if (what == "moregames") {
        if (event != "icons") return "usage: java moregames icons";
        ok = callStatic("com/common/android/moregame/MoreGamesJni", "driveIconsDownloaded", "()V",
                        [&](JNIEnv* env, jclass k, jmethodID m) { env->CallStaticVoidMethod(k, m); });
        return ok ? "reported" : "the Java call failed";
    }
    if (what == "permission") {
        // The Java side answers the request that waits; CODE documents which one.
        if (c.args.size() != 3 || (c.args[2] != "granted" && c.args[2] != "refused"))
            return "usage: java permission CODE granted|refused";
        bool granted = c.args[2] == "granted";
        ok = callStatic("com/common/android/permission/PermissionJNI", "answer", "(Z)V",
                        [&](JNIEnv* env, jclass k, jmethodID m) {
                            env->CallStaticVoidMethod(k, m, granted ? JNI_TRUE : JNI_FALSE);
                        });
        return ok ? "answered" : "the Java call failed";
    }
    return "unknown Java driver '" + what + "'";
}

int Run::execute(const Command& c) {
    using P = engine::EventDispatcher::TouchPhase;
    // Carries out one command and gives 0 when it ran or held, 1 for a failed expectation (through
    // fail()) and 2 for a java command that could not be made. Arguments and numbers are indexed
    // without a count here, so they must already fit the verb. It is also entered from
    // afterFrame(), by way of answer(), while an outer command is still running its frames.
    const std::string& v = c.verb;
    const std::vector<double>& n = c.numbers;
    char buf[256];
    if (v == "wait") {
        if (m_window) {
            // Frames on the real clock until that much game time has passed.
            engine::Clock* clock = engine::Clock::getInstance();
            // The number of frames depends on the machine here, while the branch below plays a
            // fixed number for the same wait.
            double until = clock->now() + n[0];
            while (!m_ended && clock->now() < until) frame();
        } else {
            frames(framesIn(n[0]));
        }
        say(c, "");
    } else if (v == "frames") {
        frames(static_cast<long>(n[0]));
        say(c, "");
    } else if (v == "tap") {
        touch(P::Began, n[0], n[1]);
        touch(P::Ended, n[0], n[1]);
        say(c, "");
    } else if (v == "down" || v == "move" || v == "up") {
        touch(v == "down" ? P::Began : v == "move" ? P::Moved : P::Ended, n[0], n[1]);
        say(c, "");
    } else if (v == "drag") {
        drag(engine::Vec2(n[0], n[1]), engine::Vec2(n[2], n[3]), n[4]);
        say(c, "");
    } else if (v == "tap-node" || v == "drag-node") {
        // Looked up at the moment of the command and only among visible nodes. The point is taken
        // once, before the press, so a node that moves away during the touch is not followed.
        Node* node = findVisible(scene(), c.args[0]);
        if (!node) return fail(c, "no visible node named '" + c.args[0] + "' in " + describeScene(scene()));
        engine::Vec2 p = worldCentre(node);
        if (v == "tap-node") {
            touch(P::Began, p.x, p.y);
            touch(P::Ended, p.x, p.y);
        } else {
            drag(p, engine::Vec2(n[0], n[1]), n[2]);
        }
        std::snprintf(buf, sizeof buf, "at (%.1f, %.1f)", p.x, p.y);
        say(c, buf);
    } else if (v == "key") {
        int code = c.args[0] == "back" ? kKeyBack : std::atoi(c.args[0].c_str());
        // The back key arrives as a release only, as Android reports it.
        if (code != kKeyBack) Director::getInstance()->getEventDispatcher()->queueKey(code, true);
        Director::getInstance()->getEventDispatcher()->queueKey(code, false);
        frame();
        say(c, "");
    } else if (v == "background" || v == "foreground") {
        engine::Application* app = engine::Application::getInstance();
        if (m_window) {
            // The window is asked, as it has a background state of its own that F9 and minimising
            // also change. Without it the application is told directly. No frame is run here in
            // either case, so a script has to wait for one itself.
            m_window->sendToBackground(v == "background", "script");
        } else if (app) {
            if (v == "background")
                app->applicationDidEnterBackground();
            else
                app->applicationWillEnterForeground();
        }
        say(c, "");
    } else if (v == "java") {
        // Counts as done, so the same script can be played with --no-java.
        if (!m_java) {
            say(c, "skipped (no Java side)");
            return 0;
        }
        bool ok = false;
        std::string what = javaCommand(c, ok);
        if (!ok) {
            std::fprintf(stderr, "salon: %s:%d: %s: %s\n", m_script.fileName.c_str(), c.line, c.text.c_str(),
                         what.c_str());
            return 2;
        }
        say(c, what);
    } else if (v == "shot") {
        Director* d = Director::getInstance();
        // A frame is asked for and run first, so the picture shows the state after the commands so
        // far.
        d->requestFrame();
        frame();
        engine::Image* image = engine::utils::newFrameBufferImage();
        std::string path = m_shots + "/" + c.args[0] + ".png";
        bool ok = image && image->saveToFile(path, true);
        // newFrameBufferImage() leaves the reference with the caller, so it is released here
        // whether or not the save worked.
        if (image) image->release();
        if (!ok) return fail(c, "no frame could be saved to " + path);
        ++m_shotCount;
        say(c, "-> " + path);
    } else if (v == "dump") {
        if (!writeDump(c.args[0])) return fail(c, "the dump could not be written to " + c.args[0]);
        say(c, "-> " + c.args[0]);
    } else if (v == "expect-scene") {
        // Matches the scene itself or any node below it, by short class name or by node name.
        // Visibility plays no part, so a hidden layer is found too.
        const std::string& want = c.args[0];
        bool found = false;
        if (Node* s = scene())
            walk(s, true, [&](Node* node, bool) {
                if (className(node) == want || node->getName() == want) found = true;
                return !found;
            });
        if (!found) return fail(c, describeScene(scene()));
        say(c, "ok");
    } else if (v == "expect-node" || v == "expect-no-node") {
        // Only visible nodes count, so expect-no-node also holds for a node that exists but is
        // hidden, itself or by an ancestor.
        Node* node = findVisible(scene(), c.args[0]);
        bool want = v == "expect-node";
        if ((node != nullptr) != want) {
            if (want) return fail(c, "no visible node named '" + c.args[0] + "' in " + describeScene(scene()));
            engine::Vec2 p = worldCentre(node);
            std::snprintf(buf, sizeof buf, "a visible %s '%s' at (%.1f, %.1f)", className(node).c_str(),
                          c.args[0].c_str(), p.x, p.y);
            return fail(c, buf);
        }
        say(c, "ok");
    } else if (v == "expect-text") {
        // The words are joined again with single spaces, and a visible text matches when it
        // contains them: "expect-text Save" is met by "Save Successfully!".
        std::string want;
        for (size_t i = 0; i < c.args.size(); ++i) want += (i ? " " : "") + c.args[i];
        bool found = false;
        std::vector<std::string> seen;
        if (Node* s = scene())
            walk(s, true, [&](Node* node, bool visible) {
                std::string t;
                if (visible && nodeText(node, t)) {
                    if (t.find(want) != std::string::npos) found = true;
                    // Collected only for the failure message.
                    if (!t.empty()) seen.push_back("\"" + t + "\"");
                }
                return !found;
            });
        if (!found) {
            std::string list;
            for (auto& t : seen) list += (list.empty() ? "" : ", ") + t;
            return fail(c, seen.empty() ? "no visible text" : "visible texts " + list);
        }
        say(c, "ok");
    } else if (v == "expect-log") {
        std::string want;
        for (size_t i = 0; i < c.args.size(); ++i) want += (i ? " " : "") + c.args[i];
        std::vector<std::string> texts = m_log->texts();
        bool found = false;
        // Reads on from the mark. With 10 lines, the mark at 4 and a match at index 6, the loop
        // leaves i at 7 and the next search starts there. The min keeps the start inside the list
        // should it be shorter than the mark.
        size_t i = std::min(m_logSeen, texts.size());
        for (; i < texts.size() && !found; ++i) found = texts[i].find(want) != std::string::npos;
        size_t from = m_logSeen;
        // Without a match the mark goes to the end, so these lines are not searched again by a
        // later expect-log.
        m_logSeen = found ? i : texts.size();
        if (!found) {
            std::string last = texts.size() > from ? texts.back() : "";
            return fail(c, std::to_string(texts.size() - std::min(from, texts.size())) + " new log line(s)" +
                               (last.empty() ? "" : ", the last \"" + last + "\""));
        }
        say(c, "ok");
    } else if (v == "expect-sound") {
        std::string want;
        for (size_t i = 0; i < c.args.size(); ++i) want += (i ? " " : "") + c.args[i];
        // Works like expect-log on the audio record, but the path must be equal and not just
        // contained. Calls other than starting an effect or music are passed over and not listed
        // on failure.
        std::vector<engine::AudioCall> record = engine::SimpleAudioEngine::getInstance()->record();
        bool found = false;
        size_t i = std::min(m_soundSeen, record.size());
        std::vector<std::string> played;
        for (; i < record.size() && !found; ++i) {
            const engine::AudioCall& a = record[i];
            if (a.call != "playEffect" && a.call != "playBackgroundMusic") continue;
            if (a.path == want) found = true;
            played.push_back(a.path);
        }
        m_soundSeen = found ? i : record.size();
        if (!found) {
            std::string list;
            for (auto& p : played) list += (list.empty() ? "" : ", ") + p;
            return fail(c, played.empty() ? "no sound played" : "played " + list);
        }
        say(c, "ok");
    } else if (v == "keep-counts" || v == "expect-counts") {
        // What a round trip through the game must give back: the cached
        // textures, the armature files held and the live objects.
        std::snprintf(buf, sizeof buf, "%zu texture(s), %zu armature file(s), %ld live object(s)",
                      engine::TextureCache::getInstance()->getTextureCount(),
                      engine::ArmatureDataManager::getInstance()->getArmatureFileInfos().size(), engine::Ref::liveCount());
        // The counts are compared as printed text, so a change in any of the three fails.
        // expect-counts without an earlier keep-counts also fails, since the empty text never
        // equals the line, and says "kept none".
        if (v == "keep-counts") {
            m_keptCounts = buf;
        } else if (m_keptCounts != buf) {
            return fail(c, std::string(buf) + ", kept " + (m_keptCounts.empty() ? "none" : m_keptCounts));
        }
        say(c, buf);
    } else if (v == "monkey" || v == "watch") {
        if (v == "watch") {
            // Only sets a flag. play() tests it after each command, so the checks begin with this
            // one.
            m_monkey->watch();
            say(c, "");
            return 0;
        }
        std::vector<std::string> prefix;
        // The commands before this one, so that a recorded failure can first bring the game to the
        // same place: for the fourth command these are the first three.
        for (size_t i = 0; i < m_commandIndex; ++i) prefix.push_back(m_script.commands[i].text);
        m_monkey->setPrefix(prefix);
        // The random run calls back into execute() through perform() for each of its events,
        // inside this command.
        return m_monkey->play(static_cast<unsigned long long>(n[0]), static_cast<long>(n[1]));
    } else if (v == "expect-java") {
        if (!m_java) {
            say(c, "skipped (no Java side)");
            return 0;
        }
        // Adds what came since the last look behind the calls afterFrame() has already kept, so
        // the order of calls holds.
        for (std::string& s : drainJavaRecord()) m_javaSeen.push_back(std::move(s));
        const std::string& want = c.args[0];
        size_t hit = m_javaSeen.size();
        for (size_t i = 0; i < m_javaSeen.size() && hit == m_javaSeen.size(); ++i) {
            const std::string& call = m_javaSeen[i];
            // For a call "Ads.show(1)" the words "Ads.show", "show" and any beginning of the call,
            // such as "Ads.show(1", all match. The name ends at the first bracket, and the method
            // begins after the first dot.
            std::string name = call.substr(0, call.find('('));
            size_t dot = name.find('.');
            if (call.rfind(want, 0) == 0 || name == want || (dot != std::string::npos && name.substr(dot + 1) == want))
                hit = i;
        }
        if (hit == m_javaSeen.size()) {
            std::string list;
            for (auto& s : m_javaSeen) list += (list.empty() ? "" : ", ") + s;
            // A failure uses up the calls it has listed.
            m_javaSeen.clear();
            return fail(c, list.empty() ? "no Java call" : "Java calls " + list);
        }
        // The match and all calls before it go: a hit at index 2 of 5 leaves the last two. The
        // next expect-java can therefore only find later calls.
        m_javaSeen.erase(m_javaSeen.begin(), m_javaSeen.begin() + static_cast<long>(hit) + 1);
        say(c, "ok");
    }
    return 0;
}

int Run::play() {
    // In the window without a script the person plays; the tour is for
    // watching.
    bool interactive = m_options.window && m_options.script.empty();
    // The three ways to play without a script exclude each other in steps: a window makes it
    // interactive, otherwise it is the tour, and --monkey turns the tour into a bare random run.
    bool tour = m_options.script.empty() && !interactive;
    if (m_options.window && !windowBuilt()) {
        std::string why;
        // Called only for the message it puts in why; this build cannot open a window.
        openWindow(WindowSettings(), why);
        std::fprintf(stderr, "salon: %s\n", why.c_str());
        return 2;
    }
    std::string root = m_options.assets.empty() ? SALON_ASSET_DIR : m_options.assets;
    if (!fs::is_directory(root)) {
        std::fprintf(stderr,
                     "salon: no asset folder at %s (build the salon_assets target, or give --assets DIR)\n",
                     root.c_str());
        return 2;
    }
    std::string scriptPath = tour ? (fs::path(root) / "tour.play").string() : m_options.script;
    // A random run needs no tour.play, so a missing one is refused only when the tour itself is to
    // be played.
    if (tour && m_options.monkeyEvents < 0 && !fs::exists(scriptPath)) {
        std::fprintf(stderr, "salon: the asset folder %s has no tour.play\n", root.c_str());
        return 2;
    }
    // A random run without a script starts from the launch.
    bool bare = tour && m_options.monkeyEvents >= 0;
    // A window session and a bare random run get an empty script, so the code below can treat all
    // kinds of run alike; the command loop simply has nothing to do.
    m_script = interactive ? parseScript("", "the window")
               : bare      ? parseScript("", "(random run)")
                           : readScript(scriptPath);
    if (!m_script.error.empty()) {
        std::fprintf(stderr, "salon: %s\n", m_script.error.c_str());
        return 2;
    }
    m_shots = !m_options.shots.empty() ? m_options.shots
              : bare                   ? std::string("out/monkey")
              : tour                   ? std::string("out/tour")
                                       : "out/" + fs::path(scriptPath).stem().string();
    std::error_code ec;
    // A window session takes no screenshots from a script, so no folder is left behind for it.
    if (!interactive) fs::create_directories(m_shots, ec);
    if (!interactive && !fs::is_directory(m_shots)) {
        std::fprintf(stderr, "salon: cannot make the screenshot folder %s\n", m_shots.c_str());
        return 2;
    }

    // The log goes to stderr as it comes, and is kept for expect-log.
    m_log = std::make_unique<engine::LogCapture>(true);
    std::string why;
    if (!boot(why)) {
        std::fprintf(stderr, "salon: %s\n", why.c_str());
        return 1;
    }
    // Installed after the Java VM started, which sets handlers of its own:
    // the run ends after its frame and the dump is still written.
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    std::printf("salon: %s, frame %dx%d, %s\n",
                interactive ? "playing in the window"
                : bare      ? "a random run"
                : tour      ? "the tour"
                            : scriptPath.c_str(),
                m_options.frameWidth, m_options.frameHeight, m_java ? "with the Java side" : "without the Java side");
    std::fflush(stdout);

    // For example out/tour/monkey-7.play for seed 7. Without --monkey the name has 0, which serves
    // a watched script and the monkey command.
    std::string record = m_shots + "/monkey-" +
                         std::to_string(m_options.monkeyEvents >= 0 ? m_options.monkeySeed : 0) + ".play";
    std::string replayOptions = "--frame " + std::to_string(m_options.frameWidth) + "x" +
                                std::to_string(m_options.frameHeight) + (m_options.noJava ? " --no-java" : "");
    // Made before the first command, because the command loop asks watching() each time, script or
    // not.
    m_monkey = std::make_unique<Monkey>(*this, m_options.commandLine, record, replayOptions);
    int result = 0;
    for (m_commandIndex = 0; m_commandIndex < m_script.commands.size(); ++m_commandIndex) {
        const Command& c = m_script.commands[m_commandIndex];
        // An unwatched script stops here without a failure when the game has ended. A watched one
        // goes on to its checks, which can start the game again. A signal stops both.
        if (m_ended && (g_stopSignal || !m_monkey->watching())) {
            std::printf("salon: %s; line %d and after are not played\n",
                        g_stopSignal ? "stopped" : "the game ended the director", c.line);
            break;
        }
        result = execute(c);
        // The checks run only after a command that succeeded, so the first failure is the one
        // reported.
        if (result == 0 && m_monkey->watching()) result = m_monkey->check(c);
        if (result != 0) break;
    }
    while (interactive && !m_ended) frame();
    if (result == 0 && m_monkey->watching()) result = m_monkey->finish();
    // The --monkey run follows the whole script, which is then its prefix. It is skipped after a
    // failure or once the game has ended.
    if (result == 0 && m_options.monkeyEvents >= 0 && !m_ended) {
        std::vector<std::string> prefix;
        for (const Command& c : m_script.commands) prefix.push_back(c.text);
        m_monkey->setPrefix(prefix);
        result = m_monkey->play(m_options.monkeySeed, m_options.monkeyEvents);
    }
    // Written after failures too, where it is most useful, and before teardown(), which takes the
    // scene away.
    if (!m_options.dump.empty() && !writeDump(m_options.dump)) {
        std::fprintf(stderr, "salon: the dump could not be written to %s\n", m_options.dump.c_str());
        if (result == 0) result = 1;
    }
    // Overrides any other result with the shell's convention: SIGINT (2) gives 130, SIGTERM (15)
    // gives 143.
    if (g_stopSignal) result = 128 + static_cast<int>(g_stopSignal);
    if (result == 0 && interactive)
        std::printf("salon: the game ended\n");
    else if (result == 0)
        std::printf("salon: done, %zu command(s), %d screenshot(s) in %s\n", m_script.commands.size(), m_shotCount,
                    m_shots.c_str());
    std::fflush(stdout);
    teardown();
    // Comes after teardown(), since scenes being closed may still write to the folder.
    if (m_ownStorage) fs::remove_all(m_storage, ec);
    return result;
}

// Reads WIDTHxHEIGHT with sides of 16 to 4096. w and h may be changed even when the answer is
// false.
bool parseSize(const std::string& s, int& w, int& h) {
    char x = 0;
    int n = 0;
    // %n stores how many characters were read and is not counted in the 3. "640x960" reads 7 of 7;
    // "640x960a" reads 7 of 8 and is refused.
    if (std::sscanf(s.c_str(), "%d%c%d%n", &w, &x, &h, &n) != 3 || x != 'x' || static_cast<size_t>(n) != s.size())
        return false;
    return w >= 16 && h >= 16 && w <= 4096 && h <= 4096;
}

}  // namespace

// Fills o from the command line. On false the reason and the usage are already printed, so the
// caller has only to leave. When an option is given twice, the later one holds.
bool parseOptions(int argc, char** argv, Options& o) {
    // Kept whole for the random run's failure message, which tells how to play it again.
    o.commandLine = "salon";
    for (int i = 1; i < argc; ++i) o.commandLine += std::string(" ") + argv[i];
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it as an option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "salon: %s needs a value\n", a.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--frame") {
            if (!value(v)) return usage(), false;
            if (!parseSize(v, o.frameWidth, o.frameHeight)) {
                std::fprintf(stderr, "salon: bad frame size '%s' (WxH, 16 to 4096 pixels a side)\n", v.c_str());
                return usage(), false;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return usage(), false;
        } else if (a == "--shots") {
            if (!value(o.shots)) return usage(), false;
        } else if (a == "--storage") {
            if (!value(o.storage)) return usage(), false;
        } else if (a == "--assets") {
            if (!value(o.assets)) return usage(), false;
        } else if (a == "--dump") {
            if (!value(o.dump)) return usage(), false;
        } else if (a == "--monkey") {
            if (!value(v)) return usage(), false;
            char colon = 0;
            int used = 0;
            // "7:500" is seed 7 and 500 events. The sign is tested by hand because %llu accepts
            // "-1" and wraps it to a huge seed. A negative event count is refused, as play() reads
            // a negative number as no random run.
            if (std::sscanf(v.c_str(), "%llu%c%ld%n", &o.monkeySeed, &colon, &o.monkeyEvents, &used) != 3 ||
                colon != ':' || o.monkeyEvents < 0 || static_cast<size_t>(used) != v.size() || v[0] == '-') {
                std::fprintf(stderr, "salon: bad random run '%s' (SEED:EVENTS)\n", v.c_str());
                return usage(), false;
            }
        } else if (a == "--no-java") {
            o.noJava = true;
        } else if (a == "--window") {
            o.window = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--ads" || a == "--permissions") {
            std::string& out = a == "--ads" ? o.ads : o.permissions;
            if (!value(out)) return usage(), false;
            bool known = a == "--ads" ? (out == "shown" || out == "failed" || out == "ask")
                                      : (out == "granted" || out == "refused" || out == "ask");
            if (!known) {
                std::fprintf(stderr, "salon: bad %s answer '%s'\n", a.c_str(), out.c_str());
                return usage(), false;
            }
        } else if (a == "--reward") {
            AnswerSettings check;
            if (!value(o.reward)) return usage(), false;
            // Parsed into a throwaway only to check it; the text is kept and launch() parses it
            // again.
            if (!parseReward(o.reward, check)) {
                std::fprintf(stderr, "salon: bad reward '%s' (ITEM:AMOUNT, a positive amount)\n", o.reward.c_str());
                return usage(), false;
            }
        } else if (a == "--help" || a == "-h") {
            usage();
            std::exit(0);
        } else {
            std::fprintf(stderr, "salon: unknown option '%s'\n", a.c_str());
            return usage(), false;
        }
    }
    return true;
}

// Each call plays in a fresh Run with its own copy of the options, and returns the process's exit
// code.
int run(const Options& options) {
    Run r(options);
    return r.play();
}

}  // namespace player
