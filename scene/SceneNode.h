#pragma once

#include <string>
#include <vector>

#include "math/Vec3.h"

class Motion;
class RenderDevice;

// A node of a scene tree: a transform (position, orientation in degrees about X, Y, Z,
// scaling) that its first motion rewrites on every update, and child nodes drawn inside it.
// A plain node (the root) draws only its children. Children and motions are not owned: the
// effect that builds the tree owns every node and motion for the life of the process.
class SceneNode {
public:
    SceneNode();
    virtual ~SceneNode();

    // Draws the children in order (a plain node has no transform of its own).
    virtual void render(RenderDevice& device, float time);
    // Takes position, orientation and scaling from the first motion at time (when there is
    // one), then updates the children in order.
    virtual void update(float time);
    virtual void addMotion(Motion* motion);
    // The motion at index; null outside the list.
    virtual Motion* getMotion(int index) const;
    int getMotionCount() const { return static_cast<int>(motions_.size()); }

    // Appends child (no test for duplicates; the scene reader keeps cycles out of the tree).
    void addChild(SceneNode* child);
    const std::vector<SceneNode*>& getChildren() const { return children_; }

    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // translate(position); rotate about X, then Y, then Z by orientation; scale(scaling).
    void applyTransform(RenderDevice& device) const;

    Vec3 position;     // (0, 0, 0)
    Vec3 orientation;  // degrees about X, Y, Z; (0, 0, 0)
    Vec3 scaling;      // (0, 0, 0) for a plain node, (1, 1, 1) for every drawing node

protected:
    // For the drawing subclasses: scaling starts at (1, 1, 1).
    explicit SceneNode(const Vec3& initialScaling);
    void renderChildren(RenderDevice& device, float time);

    std::vector<SceneNode*> children_;  // not owned
    std::vector<Motion*> motions_;      // not owned
    int currentMotion_ = 0;             // always 0: the first motion added is the one in use
    std::string name_;
};
