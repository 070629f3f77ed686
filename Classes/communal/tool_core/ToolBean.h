// The logic data of one tool, read from its tool-table row: what the tool's
// operate logic works on. Plain public fields, no behaviour.
//
// Ownership: the tool retains its record and hands it to its logic (which
// retains it too). `target`, the care layer's model armature, is not
// retained: the layer outlives its tools' use.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
class Node;
}

class ToolBean : public engine::Ref {
public:
    static ToolBean* create();

    engine::Node* target = nullptr;
    std::string boneName;
    std::vector<std::string> targets;
    std::string brushPath;
    std::string targetPath;
    std::string particle;
    std::string soundLoop;
    std::string soundClick;
};
