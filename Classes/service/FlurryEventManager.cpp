/*
 * Turns event names and string parameters into engine dictionaries and hands them to AnalyticX. In
 * each family the plain form calls the key/value form, which calls the map form, where the one
 * conversion takes place. Module events build on the timed forms: entering starts module + "_Play"
 * and leaving ends that same name, so both calls need the same module string. The module list is
 * the one piece of state kept between calls.
 */
#include "service/FlurryEventManager.h"

#include "platform/analytics/AnalyticX.h"

namespace {
engine::ValueMap toDictionary(const FlurryEventManager::Params& params) {
    engine::ValueMap dict;
    for (const auto& [k, v] : params) dict[k] = engine::Value(v);
    return dict;
}

// The plain forms rely on the empty result: logEvent("x") passes two empty strings and so sends an
// empty dictionary.
FlurryEventManager::Params onePair(const std::string& key, const std::string& value) {
    FlurryEventManager::Params p;
    if (!key.empty() && !value.empty()) p[key] = value;
    return p;
}

const char* const kModuleSuffix = "_Play";
const char* const kPreviousModule = "PreviousModule";
}  // namespace

FlurryEventManager* FlurryEventManager::getInstance() {
    static FlurryEventManager s_instance;
    return &s_instance;
}

void FlurryEventManager::logEvent(std::string event) { logEventWithParam(event, "", ""); }

void FlurryEventManager::logEventWithParam(std::string event, std::string key, std::string value) {
    logEventWithParam(event, onePair(key, value));
}

void FlurryEventManager::logEventWithParam(std::string event, Params params) {
    engine::ValueMap dict = toDictionary(params);
    AnalyticX::flurryLogEventWithParameters(event.c_str(), &dict);
}

void FlurryEventManager::logEventTimed(std::string event) { logEventTimedWithParam(event, "", ""); }

void FlurryEventManager::logEventTimedWithParam(std::string event, std::string key, std::string value) {
    logEventTimedWithParam(event, onePair(key, value));
}

void FlurryEventManager::logEventTimedWithParam(std::string event, Params params) {
    engine::ValueMap dict = toDictionary(params);
    AnalyticX::flurryLogEventWithParametersTimed(event.c_str(), &dict, true);
}

void FlurryEventManager::logEventTimedEnd(std::string event) { logEventTimedEndWithParam(event, "", ""); }

void FlurryEventManager::logEventTimedEndWithParam(std::string event, std::string key, std::string value) {
    logEventTimedEndWithParam(event, onePair(key, value));
}

void FlurryEventManager::logEventTimedEndWithParam(std::string event, Params params) {
    engine::ValueMap dict = toDictionary(params);
    AnalyticX::flurryEndTimedEventWithParameters(event.c_str(), &dict);
}

void FlurryEventManager::logCurrentModuleEnterEvent(std::string module) {
    std::string name = module + kModuleSuffix;
    if (modules.empty())
        logEventTimed(name);
    else
        logEventTimedWithParam(name, kPreviousModule, modules.back());
    // Pushed after the event has gone out, so modules.back() above is still the earlier module:
    // entering "A" and then "B" sends B_Play with PreviousModule "A". Pushing first would make
    // each module its own predecessor.
    modules.push_back(module);
}

// Unlike the plain form this one does not push, so a module entered here is not named as
// PreviousModule by later ones. The map is a copy; the added key does not reach the caller's.
void FlurryEventManager::logCurrentModuleEnterEvent(std::string module, Params params) {
    // emplace keeps a value the caller already put under the key.
    if (!modules.empty()) params.emplace(kPreviousModule, modules.back());
    logEventTimedWithParam(module + kModuleSuffix, params);
}

void FlurryEventManager::logCurrentModuleExitEvent(std::string module) { logEventTimedEnd(module + kModuleSuffix); }

void FlurryEventManager::logCurrentModuleExitEvent(std::string module, Params params) {
    logEventTimedEndWithParam(module + kModuleSuffix, params);
}

void FlurryEventManager::pushModule(std::string module) { modules.push_back(module); }

// The next module entered after this carries no PreviousModule.
void FlurryEventManager::clearModules() { modules.clear(); }
