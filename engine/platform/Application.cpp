/*
 * Tracks the most recently constructed Application and forwards its frame interval to the
 * director.
 */
#include "engine/platform/Application.h"

#include "engine/scene/Director.h"

namespace engine {

namespace {
Application* s_sharedApplication = nullptr;
}

Application::Application() { s_sharedApplication = this; }

Application::~Application() {
    // A newer Application may have replaced this one; its registration must survive.
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() { return s_sharedApplication; }

void Application::setAnimationInterval(double interval) { Director::getInstance()->setAnimationInterval(interval); }

}  // namespace engine
