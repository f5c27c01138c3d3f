/*
 * Scene-tree node: update() copies the transform from the motion at currentMotion_ and then
 * recurses into the children. render() on a plain node only visits the children, and drawing
 * subclasses wrap that call with applyTransform. Children and motions are held as raw pointers.
 */
#include "scene/SceneNode.h"

#include "render/RenderDevice.h"
#include "scene/Motion.h"

SceneNode::SceneNode() = default;

SceneNode::SceneNode(const Vec3& initialScaling) : scaling(initialScaling) {}

SceneNode::~SceneNode() = default;

void SceneNode::render(RenderDevice& device, float time) { renderChildren(device, time); }

void SceneNode::renderChildren(RenderDevice& device, float time) {
    for (SceneNode* child : children_) child->render(device, time);
}

void SceneNode::update(float time) {
    // Without a motion at that index, the transform keeps its last values.
    if (const Motion* m = getMotion(currentMotion_)) {
        position = m->position(time);
        orientation = m->orientation(time);
        scaling = m->scaling(time);
    }
    for (SceneNode* child : children_) child->update(time);
}

void SceneNode::addMotion(Motion* motion) { motions_.push_back(motion); }

Motion* SceneNode::getMotion(int index) const {
    // Negative or too-large indices give null instead of reading outside the list.
    return index >= 0 && index < static_cast<int>(motions_.size()) ? motions_[index] : nullptr;
}

void SceneNode::addChild(SceneNode* child) { children_.push_back(child); }

void SceneNode::applyTransform(RenderDevice& device) const {
    device.translate(position.x, position.y, position.z);
    device.rotate(orientation.x, 1, 0, 0);
    device.rotate(orientation.y, 0, 1, 0);
    device.rotate(orientation.z, 0, 0, 1);
    device.scale(scaling.x, scaling.y, scaling.z);
}
