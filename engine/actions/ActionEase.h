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
    ActionInterval* m_inner = nullptr;
};

// EaseIn/Out/InOut: power curves with a rate.
#define ENGINE_RATE_EASE(NAME, FN)                                           \
    class NAME : public ActionEase {                                                 \
    public:                                                                          \
        static NAME* create(ActionInterval* action, float rate);                     \
        NAME* clone() const override;                                                \
        ActionEase* reverse() const override;                                        \
        double ease(double t) const override { return tweenfunc::FN(t, m_rate); }    \
        float getRate() const { return m_rate; }                                     \
        void setRate(float r) { m_rate = r; }                                        \
                                                                                     \
    private:                                                                         \
        NAME() = default;                                                            \
        float m_rate = 1;                                                            \
    };
ENGINE_RATE_EASE(EaseIn, easeIn)
ENGINE_RATE_EASE(EaseOut, easeOut)
ENGINE_RATE_EASE(EaseInOut, easeInOut)
#undef ENGINE_RATE_EASE

// Elastic curves with a period (0.3 by default).
#define ENGINE_ELASTIC_EASE(NAME, FN)                                                 \
    class NAME : public ActionEase {                                                  \
    public:                                                                           \
        static NAME* create(ActionInterval* action, float period = 0.3f);             \
        NAME* clone() const override;                                                 \
        ActionEase* reverse() const override;                                         \
        double ease(double t) const override { return tweenfunc::FN(t, m_period); }   \
        float getPeriod() const { return m_period; }                                  \
        void setPeriod(float p) { m_period = p; }                                     \
                                                                                      \
    private:                                                                          \
        NAME() = default;                                                             \
        float m_period = 0.3f;                                                        \
    };
ENGINE_ELASTIC_EASE(EaseElasticIn, elasticEaseIn)
ENGINE_ELASTIC_EASE(EaseElasticOut, elasticEaseOut)
ENGINE_ELASTIC_EASE(EaseElasticInOut, elasticEaseInOut)
#undef ENGINE_ELASTIC_EASE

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
