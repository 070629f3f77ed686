// The picture a bone of an armature shows, as the path of its texture under
// an asset folder: what the player sees worn on a model, read by name.
#pragma once

#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/Bone.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace salon_test {

// The path under `folder` of the picture `boneName` shows ("" for no
// picture; "<no bone>" and "<no texture>" where those are missing).
inline std::string bonePicture(engine::Armature* armature, const std::string& boneName, const std::string& folder) {
    engine::Bone* bone = armature ? armature->getBone(boneName) : nullptr;
    if (!bone) return "<no bone>";
    auto* sprite = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
    if (!sprite) return "";
    engine::SpriteFrame* frame = sprite->getSpriteFrame();
    engine::Texture2D* texture = frame ? frame->getTexture() : sprite->getTexture();
    if (!texture) return "<no texture>";
    std::string path = texture->getPath();
    if (path.rfind(folder, 0) == 0) path = path.substr(folder.size());
    return path;
}

}  // namespace salon_test
