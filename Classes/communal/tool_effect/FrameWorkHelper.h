// Text helpers of the tool framework: splitting the bone lists that tool
// tables write in braces ("{eye_shadow_1,eye_shadow_2}").
//
// Rules:
// - split appends to `out` (never empties it first) every piece between
//   separators, empty pieces included, untrimmed; a text without the
//   separator is one piece, an empty text one empty piece. An empty
//   separator gives the whole text as one piece (it cannot split anything).
// - splitWithForm takes the text between the first "{" and the first "}"
//   and splits it at ","; false (nothing added) for an empty text, a
//   missing brace, "}" before "{", empty braces or a second "{" inside.
//   Text outside the braces and any later braced group are ignored.
// Stateless; any thread.
#pragma once

#include <string>
#include <vector>

class FrameWorkHelper {
public:
    static void split(const std::string& text, const std::string& separator, std::vector<std::string>& out);
    static bool splitWithForm(const std::string& text, std::vector<std::string>& out);
};
