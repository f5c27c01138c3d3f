#pragma once
// Everything a scene file builds, owned in one place for the life of the effect that read it.

#include <memory>
#include <string>
#include <vector>

#include "render/Material.h"
#include "render/Texture.h"
#include "scene/Camera.h"
#include "scene/CameraMotion.h"
#include "scene/MeshObject.h"
#include "scene/Motion.h"
#include "scene/SceneNode.h"

// One "MeshObject" block: the node it made (null when it made none) and the parent it named.
struct MeshObjectRecord {
    std::unique_ptr<MeshObject> node;
    std::string parentName;  // empty: a child of the root
    int parentLine = 0;      // line of the "parent" line, for messages (0: none)
    int line = 0;            // line of the block's keyword
};

class Scene {
public:
    std::vector<std::unique_ptr<Material>> materials;         // file order
    std::vector<std::unique_ptr<Motion>> motions;             // file order
    std::vector<std::unique_ptr<CameraMotion>> cameraMotions; // file order
    std::vector<MeshObjectRecord> meshObjects;                // file order
    std::unique_ptr<Camera> camera;                           // made when reading starts
    std::unique_ptr<SceneNode> root;                          // made after the last line
    std::vector<std::unique_ptr<Texture>> textures;           // what the materials' layers show
    std::unique_ptr<Material> plainMaterial;                  // for blocks without a usable material
};
