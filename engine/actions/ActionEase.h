// Easings: wrappers that run an interval action along a curve of its
// progress. Every curve maps 0 to exactly 0 and 1 to exactly 1, so the
// wrapped action still ends on its exact end value; back and elastic curves
// overshoot in between (leaf actions extrapolate, composites clamp).
//
// Parameters keep their usual defaults: rate for EaseIn/Out/InOut, period
// 0.3 for the elastic curves, overshoot 1.70158 for the back curves.
#pragma once

#include "engine/actions/ActionInterval.h"

namespace engine {

// The curves themselves, t in [0, 1].
namespace tweenfunc {
double easeIn(double t, double rate);
double easeOut(double t, double rate);
double easeInOut(double t, double rate);
double sineEaseIn(double t);
double sineEaseOut(double t);
double sineEaseInOut(double t);
double expoEaseIn(double t);
double expoEaseOut(double t);
double expoEaseInOut(double t);
double elasticEaseIn(double t, double period);
double elasticEaseOut(double t, double period);
double elasticEaseInOut(double t, double period);
double bounceEaseIn(double t);
double bounceEaseOut(double t);
double bounceEaseInOut(double t);
double backEaseIn(double t);
double backEaseOut(double t);
double backEaseInOut(double t);
double quarticEaseIn(double t);
double quarticEaseOut(double t);
double quarticEaseInOut(double t);
}  // namespace tweenfunc

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    ActionInterval* getInnerAction() const { return m_inner; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(double t) override;
    // The curve.
    virtual double ease(double t) const = 0;

protected:
    ActionEase() = default;
    bool initWithAction(ActionInterval* action);
    // What every create() does with its new ease: wrap the action and hand
    // the ease out autoreleased, or free it and return null when there is
    // no action to wrap.
    template <class E>
    static E* wrap(E* ease, ActionInterval* action) {
        if (!ease) return nullptr;
        if (!ease->initWithAction(action)) {
            delete ease;
            return nullptr;
        }
        ease->autorelease();
        return ease;
    }
    ActionInterval* m_inner = nullptr;
};

// Curves with one parameter, passed on to clones and reverses: a rate for
// the power curves EaseIn/Out/InOut, a period for the elastic ones.
#define ENGINE_PARAM_EASE(NAME, FN, PARAM, MEMBER, INITIAL, ...)                          \
    class NAME : public ActionEase {                                                      \
    public:                                                                               \
        static NAME* create(ActionInterval* action, float value __VA_OPT__(= __VA_ARGS__)); \
        NAME* clone() const override;                                                     \
        ActionEase* reverse() const override;                                             \
        double ease(double t) const override { return tweenfunc::FN(t, MEMBER); }         \
        float get##PARAM() const { return MEMBER; }                                       \
        void set##PARAM(float value) { MEMBER = value; }                                  \
                                                                                          \
    private:                                                                              \
        NAME() = default;                                                                 \
        float MEMBER = INITIAL;                                                           \
    };
ENGINE_PARAM_EASE(EaseIn, easeIn, Rate, m_rate, 1)
ENGINE_PARAM_EASE(EaseOut, easeOut, Rate, m_rate, 1)
ENGINE_PARAM_EASE(EaseInOut, easeInOut, Rate, m_rate, 1)
ENGINE_PARAM_EASE(EaseElasticIn, elasticEaseIn, Period, m_period, 0.3f, 0.3f)
ENGINE_PARAM_EASE(EaseElasticOut, elasticEaseOut, Period, m_period, 0.3f, 0.3f)
ENGINE_PARAM_EASE(EaseElasticInOut, elasticEaseInOut, Period, m_period, 0.3f, 0.3f)
#undef ENGINE_PARAM_EASE

// Curves without parameters.
#define ENGINE_PLAIN_EASE(NAME, FN)                                        \
    class NAME : public ActionEase {                                       \
    public:                                                                \
        static NAME* create(ActionInterval* action);                       \
        NAME* clone() const override;                                      \
        ActionEase* reverse() const override;                              \
        double ease(double t) const override { return tweenfunc::FN(t); }  \
                                                                           \
    private:                                                               \
        NAME() = default;                                                  \
    };
ENGINE_PLAIN_EASE(EaseSineIn, sineEaseIn)
ENGINE_PLAIN_EASE(EaseSineOut, sineEaseOut)
ENGINE_PLAIN_EASE(EaseSineInOut, sineEaseInOut)
ENGINE_PLAIN_EASE(EaseExponentialIn, expoEaseIn)
ENGINE_PLAIN_EASE(EaseExponentialOut, expoEaseOut)
ENGINE_PLAIN_EASE(EaseExponentialInOut, expoEaseInOut)
ENGINE_PLAIN_EASE(EaseBounceIn, bounceEaseIn)
ENGINE_PLAIN_EASE(EaseBounceOut, bounceEaseOut)
ENGINE_PLAIN_EASE(EaseBounceInOut, bounceEaseInOut)
ENGINE_PLAIN_EASE(EaseBackIn, backEaseIn)
ENGINE_PLAIN_EASE(EaseBackOut, backEaseOut)
ENGINE_PLAIN_EASE(EaseBackInOut, backEaseInOut)
ENGINE_PLAIN_EASE(EaseQuarticActionIn, quarticEaseIn)
ENGINE_PLAIN_EASE(EaseQuarticActionOut, quarticEaseOut)
ENGINE_PLAIN_EASE(EaseQuarticActionInOut, quarticEaseInOut)
#undef ENGINE_PLAIN_EASE

}  // namespace engine
