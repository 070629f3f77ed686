/*
 * Cuts text into pieces, either at a given separator or at the commas inside the first pair of
 * braces, where splitWithForm checks the braces and leaves the cutting to split.
 */
#include "communal/tool_effect/FrameWorkHelper.h"

void FrameWorkHelper::split(const std::string& text, const std::string& separator, std::vector<std::string>& out) {
    // An empty separator is found at every start and never moves it on, so the loop below would
    // not end.
    if (separator.empty()) {
        out.push_back(text);
        return;
    }
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

bool FrameWorkHelper::splitWithForm(const std::string& text, std::vector<std::string>& out) {
    if (text.empty()) return false;
    const size_t open = text.find('{');
    const size_t close = text.find('}');
    if (open == std::string::npos || close == std::string::npos || open > close) return false;
    // In x{a,b} open is 1 and close is 5, which gives 3 characters: a,b.
    const std::string inner = text.substr(open + 1, close - open - 1);
    if (inner.empty() || inner.find('{') != std::string::npos) return false;
    split(inner, ",", out);
    return true;
}
