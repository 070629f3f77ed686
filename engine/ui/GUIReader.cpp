/*
 * Turns a JSON layout description into a tree of widgets. The text is parsed, its top-level keys
 * are checked, and Builder then walks the "root" object recursively: it makes a widget from
 * "kind", rejects unknown keys, applies the properties and attaches the children. Any problem is
 * thrown as an exception carrying a path to the offending value. widgetFromJsonString catches it,
 * logs one line and returns null, so callers get a whole tree or nothing. An optional last step
 * resizes a panel root to the visible area.
 */
#include "engine/ui/GUIReader.h"

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

namespace engine {

using nlohmann::json;
using namespace ui;

namespace {

// Made on the first getInstance call and owned here until destroyInstance.
GUIReader* g_reader = nullptr;
// The root is built at depth 0 and the test is "greater than", so 64 levels of children below it
// are accepted and the next one is refused. The limit bounds the recursion in build.
constexpr int kMaxDepth = 64;

// Derives from runtime_error so that the single handler for std::exception in widgetFromJsonString
// also receives it.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Does not return, which lets callers use a value straight after the check that guards it. A
// message reads like "root.children[2].size: must not be negative".
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw FormatError(where + ": " + what); }

// Holds no data of its own; all context travels in the arguments, with the path string growing at
// each level to locate errors.
class Builder {
public:
    // Builds one widget and, by recursion, everything below it. Returns a non-null widget or
    // throws. The kind is settled first because it decides both the class to create and the keys
    // that are allowed.
    Widget* build(const json& node, const std::string& where, int depth) {
        if (depth > kMaxDepth) fail(where, "widgets nested too deep");
        if (!node.is_object()) fail(where, "expected a widget object");
        auto kindIt = node.find("kind");
        if (kindIt == node.end() || !kindIt->is_string()) fail(where, "a widget needs a \"kind\" string");
        const std::string kind = kindIt->get<std::string>();

        Widget* w = nullptr;
        // Starts with the keys shared by all kinds, and each branch adds its own. A new property
        // needs its key here or in a branch as well as code that applies it, or files using it are
        // refused.
        std::set<std::string> allowed = common();
        if (kind == "Widget") {
            w = Widget::create();
        } else if (kind == "Layout" || kind == "Panel") {
            w = Layout::create();
            addKeys(allowed, panelKeys());
        } else if (kind == "ScrollView") {
            // Scroll and list views also accept the panel keys; applyKind applies those to
            // whatever widget casts to Layout.
            w = ScrollView::create();
            addKeys(allowed, panelKeys());
            addKeys(allowed, {"direction", "innerSize", "bounce", "inertia"});
        } else if (kind == "ListView") {
            w = ListView::create();
            addKeys(allowed, panelKeys());
            addKeys(allowed, {"direction", "innerSize", "bounce", "inertia", "itemsMargin", "gravity"});
        } else if (kind == "Button") {
            w = Button::create();
            addKeys(allowed, {"normal", "pressed", "disabled", "title", "titleFontSize", "titleColor",
                              "titleFontName", "pressedAction", "zoomScale", "scale9"});
        } else if (kind == "CheckBox") {
            w = CheckBox::create();
            addKeys(allowed, {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled",
                              "selected"});
        } else if (kind == "ImageView") {
            w = ImageView::create();
            addKeys(allowed, {"image", "scale9"});
        } else if (kind == "Text") {
            w = Text::create();
            addKeys(allowed, {"text", "fontName", "fontSize", "textColor", "areaSize"});
        } else {
            fail(where + ".kind", "unknown widget kind '" + kind + "'");
        }
        if (!w) fail(where, "the widget could not be made");
        // Unknown keys are errors and not skipped, so a misspelt name is noticed. A Button with
        // the key "titel" fails with "unknown property 'titel' for a Button". The check runs
        // before any property is applied.
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!allowed.count(it.key())) fail(where, "unknown property '" + it.key() + "' for a " + kind);

        // Kind properties, the size among them, go in before the common ones, and both before the
        // children, so a container is fully set up when its first child arrives.
        applyKind(w, kind, node, where);
        applyCommon(w, node, where);

        if (auto c = node.find("children"); c != node.end()) {
            if (!c->is_array()) fail(where + ".children", "expected an array of widgets");
            auto* list = dynamic_cast<ListView*>(w);
            for (size_t i = 0; i < c->size(); ++i) {
                // The child is complete, with its own children attached, before it joins this
                // widget. The path gains an index counted from 0, as in
                // "root.children[1].children[0]".
                Widget* child = build((*c)[i], where + ".children[" + std::to_string(i) + "]", depth + 1);
                if (list) {
                    // Children of a list view become its items, in file order. Their "z" value is
                    // not passed on here.
                    list->pushBackCustomItem(child);
                } else {
                    // The order read back is the one that applyCommon set from the child's "z", so
                    // it is repeated explicitly when adding.
                    w->addChild(child, child->getLocalZOrder());
                }
            }
        }
        return w;
    }

private:
    static std::set<std::string> common() {
        return {"kind",    "name",    "tag",          "position", "anchor",         "size",   "scale",
                "rotation", "visible", "enabled",     "touchEnabled", "swallowTouches", "opacity", "color",
                "z",       "layout",  "children"};
    }
    static std::set<std::string> panelKeys() {
        return {"backgroundColor", "backgroundColorType", "backgroundColorOpacity", "backgroundImage",
                "backgroundScale9", "clipping", "layoutType"};
    }
    static void addKeys(std::set<std::string>& s, const std::set<std::string>& more) { s.insert(more.begin(), more.end()); }

    // Returns a pointer into the parsed document, or null when the key is absent. It is valid only
    // while that document exists unchanged.
    static const json* find(const json& o, const char* key) {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }

    // Accepts whole and fractional JSON numbers alike and gives a double. The finite check keeps
    // infinities and NaN out of positions and sizes.
    static double number(const json& v, const std::string& where) {
        if (!v.is_number()) fail(where, "expected a number");
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(where, "not a finite number");
        return d;
    }

    // All the opt helpers share one contract: an absent key returns false and leaves the output
    // untouched, a valid value is stored and returns true, and a wrong type throws. Callers may
    // therefore pass uninitialised variables as long as they read them only after true.
    static bool optNumber(const json& o, const char* key, const std::string& where, double& out) {
        const json* v = find(o, key);
        if (!v) return false;
        out = number(*v, where + "." + key);
        return true;
    }

    // Both bounds are inclusive. A value written as 5.0 is refused, since the JSON library stores
    // it as a floating-point number. The range check is what makes the callers' narrowing casts
    // lossless.
    static bool optInt(const json& o, const char* key, const std::string& where, long long lo, long long hi,
                       long long& out) {
        const json* v = find(o, key);
        if (!v) return false;
        if (!v->is_number_integer()) fail(where + "." + key, "expected a whole number");
        out = v->get<long long>();
        if (out < lo || out > hi) fail(where + "." + key, "out of range");
        return true;
    }

    static bool optBool(const json& o, const char* key, const std::string& where, bool& out) {
        const json* v = find(o, key);
        if (!v) return false;
        if (!v->is_boolean()) fail(where + "." + key, "expected true or false");
        out = v->get<bool>();
        return true;
    }

    static bool optString(const json& o, const char* key, const std::string& where, std::string& out) {
        const json* v = find(o, key);
        if (!v) return false;
        if (!v->is_string()) fail(where + "." + key, "expected a string");
        out = v->get<std::string>();
        return true;
    }

    static bool optPair(const json& o, const char* key, const std::string& where, double& a, double& b) {
        const json* v = find(o, key);
        if (!v) return false;
        if (!v->is_array() || v->size() != 2) fail(where + "." + key, "expected [a, b]");
        a = number((*v)[0], where + "." + key + "[0]");
        b = number((*v)[1], where + "." + key + "[1]");
        return true;
    }

    // With alpha false a fourth channel is refused. With three channels alpha stays at the preset
    // 255, so [255, 128, 0] gives (255, 128, 0, 255). The output is written only after all
    // channels have passed.
    static bool optColor(const json& o, const char* key, const std::string& where, Color4B& out, bool alpha) {
        const json* v = find(o, key);
        if (!v) return false;
        if (!v->is_array() || !(v->size() == 3 || (alpha && v->size() == 4)))
            fail(where + "." + key, alpha ? "expected [r, g, b] or [r, g, b, a]" : "expected [r, g, b]");
        uint8_t ch[4] = {255, 255, 255, 255};
        for (size_t i = 0; i < v->size(); ++i) {
            const json& c = (*v)[i];
            if (!c.is_number_integer() || c.get<long long>() < 0 || c.get<long long>() > 255)
                fail(where + "." + key, "colour channels are whole numbers 0-255");
            ch[i] = static_cast<uint8_t>(c.get<long long>());
        }
        out = Color4B(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }

    // The name must match a table key exactly, case included. An absent key keeps the output as it
    // was, which lets a caller preset a default and ignore the result.
    template <class E>
    static bool optEnum(const json& o, const char* key, const std::string& where, const std::map<std::string, E>& names,
                        E& out) {
        std::string s;
        if (!optString(o, key, where, s)) return false;
        auto it = names.find(s);
        if (it == names.end()) fail(where + "." + key, "unknown value '" + s + "'");
        out = it->second;
        return true;
    }

    void applyPanel(Layout* l, const json& o, const std::string& where) {
        Color4B c;
        if (optColor(o, "backgroundColor", where, c, false)) {
            l->setBackGroundColor(Color3B(c.r, c.g, c.b));
            // Giving a colour implies a solid fill. The type is read afterwards, so a file with
            // both a colour and the type "gradient" ends up with the gradient.
            l->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        }
        Layout::BackGroundColorType ct;
        if (optEnum<Layout::BackGroundColorType>(o, "backgroundColorType", where,
                                                 {{"none", Layout::BackGroundColorType::NONE},
                                                  {"solid", Layout::BackGroundColorType::SOLID},
                                                  {"gradient", Layout::BackGroundColorType::GRADIENT}},
                                                 ct))
            l->setBackGroundColorType(ct);
        long long op;
        if (optInt(o, "backgroundColorOpacity", where, 0, 255, op)) l->setBackGroundColorOpacity(static_cast<uint8_t>(op));
        bool b;
        if (optBool(o, "backgroundScale9", where, b)) l->setBackGroundImageScale9Enabled(b);
        std::string s;
        if (optString(o, "backgroundImage", where, s)) l->setBackGroundImage(s);
        if (optBool(o, "clipping", where, b)) l->setClippingEnabled(b);
        Layout::Type t;
        if (optEnum<Layout::Type>(o, "layoutType", where,
                                  {{"absolute", Layout::Type::ABSOLUTE},
                                   {"vertical", Layout::Type::VERTICAL},
                                   {"horizontal", Layout::Type::HORIZONTAL},
                                   {"relative", Layout::Type::RELATIVE}},
                                  t))
            l->setLayoutType(t);
    }

    // Each block is chosen by a cast and not by the kind name, so a widget that derives from
    // several of these classes passes through several blocks, from general to special.
    void applyKind(Widget* w, const std::string& kind, const json& o, const std::string& where) {
        std::string s;
        bool b;
        double d;
        Color4B c;
        // A given size is the widget's own; picture widgets stop following
        // their pictures' sizes.
        double sw, sh;
        // The size is read and checked at the start but set near the end, once pictures and text
        // are loaded.
        bool hasSize = optPair(o, "size", where, sw, sh);
        if (hasSize && (sw < 0 || sh < 0)) fail(where + ".size", "must not be negative");
        bool picture = kind == "Button" || kind == "CheckBox" || kind == "ImageView" || kind == "Text";
        if (hasSize && picture) w->ignoreContentAdaptWithSize(false);

        if (auto* l = dynamic_cast<Layout*>(w)) applyPanel(l, o, where);
        if (auto* sv = dynamic_cast<ScrollView*>(w)) {
            ScrollView::Direction dir;
            if (optEnum<ScrollView::Direction>(o, "direction", where,
                                               {{"none", ScrollView::Direction::NONE},
                                                {"vertical", ScrollView::Direction::VERTICAL},
                                                {"horizontal", ScrollView::Direction::HORIZONTAL},
                                                {"both", ScrollView::Direction::BOTH}},
                                               dir))
                sv->setDirection(dir);
            if (optBool(o, "bounce", where, b)) sv->setBounceEnabled(b);
            if (optBool(o, "inertia", where, b)) sv->setInertiaScrollEnabled(b);
        }
        if (auto* lv = dynamic_cast<ListView*>(w)) {
            if (optNumber(o, "itemsMargin", where, d)) lv->setItemsMargin(static_cast<float>(d));
            ListView::Gravity g;
            if (optEnum<ListView::Gravity>(o, "gravity", where,
                                           {{"LEFT", ListView::Gravity::LEFT},
                                            {"RIGHT", ListView::Gravity::RIGHT},
                                            {"CENTER_HORIZONTAL", ListView::Gravity::CENTER_HORIZONTAL},
                                            {"TOP", ListView::Gravity::TOP},
                                            {"BOTTOM", ListView::Gravity::BOTTOM},
                                            {"CENTER_VERTICAL", ListView::Gravity::CENTER_VERTICAL}},
                                           g))
                lv->setGravity(g);
        }
        if (auto* btn = dynamic_cast<Button*>(w)) {
            if (optBool(o, "scale9", where, b)) btn->setScale9Enabled(b);
            // Names left out of the file stay empty, which loads no picture for that state. The
            // load call is made even when all three are missing.
            std::string normal, pressed, disabled;
            optString(o, "normal", where, normal);
            optString(o, "pressed", where, pressed);
            optString(o, "disabled", where, disabled);
            btn->loadTextures(normal, pressed, disabled);
            if (optString(o, "titleFontName", where, s)) btn->setTitleFontName(s);
            if (optNumber(o, "titleFontSize", where, d)) {
                // The lower bound is exclusive and the upper inclusive: 0 is refused and 256
                // accepted.
                if (d <= 0 || d > 256) fail(where + ".titleFontSize", "out of range (0, 256]");
                btn->setTitleFontSize(static_cast<float>(d));
            }
            if (optColor(o, "titleColor", where, c, false)) btn->setTitleColor(Color3B(c.r, c.g, c.b));
            if (optString(o, "title", where, s)) btn->setTitleText(s);
            if (optBool(o, "pressedAction", where, b)) btn->setPressedActionEnabled(b);
            if (optNumber(o, "zoomScale", where, d)) btn->setZoomScale(static_cast<float>(d));
        }
        if (auto* box = dynamic_cast<CheckBox*>(w)) {
            std::string bg, bgSel, cross, bgDis, crossDis;
            optString(o, "background", where, bg);
            optString(o, "backgroundSelected", where, bgSel);
            optString(o, "cross", where, cross);
            optString(o, "backgroundDisabled", where, bgDis);
            optString(o, "crossDisabled", where, crossDis);
            // The pictures are loaded before the selected flag is set. setSelected does not notify
            // a listener, so building a selected box raises no event.
            box->loadTextures(bg, bgSel, cross, bgDis, crossDis);
            if (optBool(o, "selected", where, b)) box->setSelected(b);
        }
        if (auto* img = dynamic_cast<ImageView*>(w)) {
            if (optString(o, "image", where, s)) img->loadTexture(s);
            if (optBool(o, "scale9", where, b)) img->setScale9Enabled(b);
        }
        if (auto* txt = dynamic_cast<Text*>(w)) {
            if (optString(o, "fontName", where, s)) txt->setFontName(s);
            if (optNumber(o, "fontSize", where, d)) {
                if (d <= 0 || d > 256) fail(where + ".fontSize", "out of range (0, 256]");
                txt->setFontSize(static_cast<float>(d));
            }
            // Text colour is the one colour here that may carry an alpha channel.
            if (optColor(o, "textColor", where, c, true)) txt->setTextColor(c);
            double aw, ah;
            if (optPair(o, "areaSize", where, aw, ah)) {
                // Zero is allowed in either direction and 100000 is the largest value accepted.
                if (aw < 0 || ah < 0 || aw > 100000 || ah > 100000) fail(where + ".areaSize", "out of range");
                txt->setTextAreaSize(Size(aw, ah));
            }
            if (optString(o, "text", where, s)) txt->setString(s);
        }
        // Set after the loads above, so an authored size is the last one applied and a size taken
        // from a picture or text does not replace it.
        if (hasSize) w->setContentSize(Size(sw, sh));
        // The inner size is applied after the outer one, which is why this second scroll view
        // block stands apart from the first.
        if (auto* sv = dynamic_cast<ScrollView*>(w)) {
            double iw, ih;
            if (optPair(o, "innerSize", where, iw, ih)) {
                if (iw < 0 || ih < 0) fail(where + ".innerSize", "must not be negative");
                sv->setInnerContainerSize(Size(iw, ih));
            }
        }
    }

    // Attaches a layout parameter only when the file has a "layout" object; otherwise the widget
    // keeps what it had. Keys inside it are checked as strictly as the widget's own.
    void applyLayoutParameter(Widget* w, const json& o, const std::string& where) {
        const json* lp = find(o, "layout");
        if (!lp) return;
        std::string lw = where + ".layout";
        if (!lp->is_object()) fail(lw, "expected an object");
        for (auto it = lp->begin(); it != lp->end(); ++it)
            if (it.key() != "type" && it.key() != "margin" && it.key() != "gravity" && it.key() != "align")
                fail(lw, "unknown property '" + it.key() + "'");
        // An object without "type" is treated as linear, so {"margin": [0, 10, 0, 0]} gives a
        // linear parameter with a top margin of 10.
        std::string type = "linear";
        optString(*lp, "type", lw, type);
        Margin margin;
        if (const json* m = find(*lp, "margin")) {
            // All four sides are required; there is no short form. Without the key the
            // default-constructed margin is used.
            if (!m->is_array() || m->size() != 4) fail(lw + ".margin", "expected [left, top, right, bottom]");
            margin = Margin(static_cast<float>(number((*m)[0], lw + ".margin[0]")),
                            static_cast<float>(number((*m)[1], lw + ".margin[1]")),
                            static_cast<float>(number((*m)[2], lw + ".margin[2]")),
                            static_cast<float>(number((*m)[3], lw + ".margin[3]")));
        }
        if (type == "linear") {
            // A key that belongs to the other type is an error, because it would otherwise have no
            // effect and hide a mistake in the file.
            if (find(*lp, "align")) fail(lw + ".align", "only relative parameters have an alignment");
            using G = LinearLayoutParameter::LinearGravity;
            // This default stays in force when "gravity" is absent, as optEnum then writes
            // nothing.
            G g = G::NONE;
            optEnum<G>(*lp, "gravity", lw,
                       {{"NONE", G::NONE},
                        {"LEFT", G::LEFT},
                        {"TOP", G::TOP},
                        {"RIGHT", G::RIGHT},
                        {"BOTTOM", G::BOTTOM},
                        {"CENTER_VERTICAL", G::CENTER_VERTICAL},
                        {"CENTER_HORIZONTAL", G::CENTER_HORIZONTAL}},
                       g);
            auto* p = LinearLayoutParameter::create();
            p->setMargin(margin);
            p->setGravity(g);
            w->setLayoutParameter(p);
        } else if (type == "relative") {
            if (find(*lp, "gravity")) fail(lw + ".gravity", "only linear parameters have a gravity");
            using A = RelativeLayoutParameter::RelativeAlign;
            A a = A::NONE;
            optEnum<A>(*lp, "align", lw,
                       {{"NONE", A::NONE},
                        {"PARENT_TOP_LEFT", A::PARENT_TOP_LEFT},
                        {"PARENT_TOP_CENTER_HORIZONTAL", A::PARENT_TOP_CENTER_HORIZONTAL},
                        {"PARENT_TOP_RIGHT", A::PARENT_TOP_RIGHT},
                        {"PARENT_LEFT_CENTER_VERTICAL", A::PARENT_LEFT_CENTER_VERTICAL},
                        {"CENTER_IN_PARENT", A::CENTER_IN_PARENT},
                        {"PARENT_RIGHT_CENTER_VERTICAL", A::PARENT_RIGHT_CENTER_VERTICAL},
                        {"PARENT_LEFT_BOTTOM", A::PARENT_LEFT_BOTTOM},
                        {"PARENT_BOTTOM_CENTER_HORIZONTAL", A::PARENT_BOTTOM_CENTER_HORIZONTAL},
                        {"PARENT_RIGHT_BOTTOM", A::PARENT_RIGHT_BOTTOM}},
                       a);
            auto* p = RelativeLayoutParameter::create();
            p->setMargin(margin);
            p->setAlign(a);
            w->setLayoutParameter(p);
        } else {
            fail(lw + ".type", "expected \"linear\" or \"relative\"");
        }
    }

    // Applies the properties that any kind may have. An absent key leaves the value from creation
    // or from applyKind.
    void applyCommon(Widget* w, const json& o, const std::string& where) {
        std::string s;
        double a, b, d;
        long long n;
        bool flag;
        Color4B c;
        if (optString(o, "name", where, s)) w->setName(s);
        // The bounds are the limits of a 32-bit int. The lowest one is written as a subtraction,
        // the usual form for int limits, and the check makes the cast exact.
        if (optInt(o, "tag", where, -2147483647LL - 1, 2147483647LL, n)) w->setTag(static_cast<int>(n));
        if (optPair(o, "anchor", where, a, b)) w->setAnchorPoint(Vec2(a, b));
        if (optPair(o, "position", where, a, b)) w->setPosition(Vec2(a, b));
        if (const json* sc = find(o, "scale")) {
            if (sc->is_array()) {
                // Accepts one number for both axes or a pair, so [2, 0.5] doubles the width and
                // halves the height. The result of optPair can be ignored because the key is known
                // to exist; a malformed array throws.
                optPair(o, "scale", where, a, b);
                w->setScale(a, b);
            } else {
                w->setScale(number(*sc, where + ".scale"));
            }
        }
        if (optNumber(o, "rotation", where, d)) w->setRotation(d);
        if (optBool(o, "visible", where, flag)) w->setVisible(flag);
        if (optBool(o, "touchEnabled", where, flag)) w->setTouchEnabled(flag);
        if (optBool(o, "swallowTouches", where, flag)) w->setSwallowTouches(flag);
        if (optBool(o, "enabled", where, flag)) w->setEnabled(flag);
        if (optInt(o, "opacity", where, 0, 255, n)) w->setOpacity(static_cast<uint8_t>(n));
        if (optColor(o, "color", where, c, false)) w->setColor(Color3B(c.r, c.g, c.b));
        // Sets the order on the widget itself. When it is a child, build reads this value back
        // while adding it to its parent.
        if (optInt(o, "z", where, -2147483647LL - 1, 2147483647LL, n)) w->setLocalZOrder(static_cast<int>(n));
        applyLayoutParameter(w, o, where);
    }
};

// The children are placed once in the authored box, so until the first
// frame they stand where the file's designer saw them; the root then takes
// the visible size, and the next layout pass moves the aligned children to
// the visible edges.
void fitToVisible(Widget* root) {
    // The cast decides whether the root counts as a panel. Other roots make the whole load fail,
    // even though the tree is already built.
    auto* panel = dynamic_cast<Layout*>(root);
    if (!panel) fail("file.fitVisible", "only a panel root can fit the visible area");
    panel->doLayout();
    panel->setContentSize(Director::getInstance()->getVisibleSize());
    panel->requestDoLayout();
}

}  // namespace

// After destroyInstance the next call makes a new object, so pointers from earlier calls must not
// be kept across it.
GUIReader* GUIReader::getInstance() {
    if (!g_reader) g_reader = new GUIReader();
    return g_reader;
}

void GUIReader::destroyInstance() {
    delete g_reader;
    // Cleared so that a second destroyInstance does nothing and getInstance can start afresh.
    g_reader = nullptr;
}

ui::Widget* GUIReader::widgetFromJsonFile(const std::string& fileName) {
    FileUtils* fu = FileUtils::getInstance();
    if (fileName.empty() || !fu->isFileExist(fileName)) {
        log("GUIReader: cannot read layout '%s': no such file", fileName.c_str());
        return nullptr;
    }
    // The file name goes along purely as a label for log messages.
    return widgetFromJsonString(fu->getStringFromFile(fileName), fileName);
}

// Returns null on bad input after logging the reason; exceptions derived from std::exception do
// not leave this method.
ui::Widget* GUIReader::widgetFromJsonString(const std::string& text, const std::string& pathForLog) {
    if (text.empty()) {
        log("GUIReader: cannot read layout '%s': empty file", pathForLog.c_str());
        return nullptr;
    }
    try {
        json doc;
        try {
            doc = json::parse(text);
        } catch (const json::exception& e) {
            // Rewraps the parser's own message so the log line says plainly that the text is not
            // JSON, as opposed to JSON with wrong content.
            throw FormatError(std::string("not valid JSON (") + e.what() + ")");
        }
        if (!doc.is_object()) fail("file", "expected an object with a \"root\" widget");
        // "version" and "comment" are accepted but not read, so their values have no effect.
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "root" && it.key() != "version" && it.key() != "comment" && it.key() != "fitVisible")
                fail("file", "unknown property '" + it.key() + "'");
        bool fit = false;
        if (auto f = doc.find("fitVisible"); f != doc.end()) {
            if (!f->is_boolean()) fail("file.fitVisible", "expected true or false");
            fit = f->get<bool>();
        }
        auto root = doc.find("root");
        if (root == doc.end()) fail("file", "no \"root\" widget");
        Builder builder;
        Widget* widget = builder.build(*root, "root", 0);
        // Runs once the whole tree stands, because its first layout pass has to place children
        // that are already attached.
        if (fit) fitToVisible(widget);
        return widget;
    } catch (const std::exception& e) {
        // Handles FormatError as well as exceptions from the JSON library or the standard library,
        // all reported in the same form.
        log("GUIReader: cannot read layout '%s': %s", pathForLog.c_str(), e.what());
        return nullptr;
    }
}

}  // namespace engine
