#pragma once

#include <vector>

#include "math/Color.h"
#include "math/Vec3.h"

class CameraMotion;
class RenderDevice;
class SceneNode;

// Looks at a scene tree: sets a 90-degree 4:3 perspective, optionally clears to its colour
// ("clearing\n" each frame), clears depth, looks from position to target with the up vector
// and draws the root. A degenerate view (eye on the target, a zero up vector or one parallel
// to the view, or non-finite values) is replaced by a sound one before it reaches the matrix.
class Camera {
public:
    explicit Camera(SceneNode* root = nullptr);

    void setRoot(SceneNode* root) { root_ = root; }  // not owned
    SceneNode* getRoot() const { return root_; }
    void setClearFlag(bool clear) { clearFlag_ = clear; }
    bool getClearFlag() const { return clearFlag_; }
    void setClearColor(const Color& color) { clearColor_ = color; }  // copies r, g, b
    const Color& getClearColor() const { return clearColor_; }

    // Appends (not owned) and prints "Nu finns %d rörelser\n" (ö as byte 0xF6).
    void addMotion(CameraMotion* motion);
    int getMotionCount() const { return static_cast<int>(motions_.size()); }
    // Takes position, up and target from the first camera motion at time, when there is one.
    void update(float time);
    void render(RenderDevice& device, float time);

    // The eye, centre and up that render hands to lookAt for the given values: unchanged
    // when they make a sound view, otherwise repaired (see Camera.cpp).
    static void soundView(const Vec3& eye, const Vec3& target, const Vec3& up, Vec3& eyeOut,
                          Vec3& targetOut, Vec3& upOut);

    Vec3 position;  // the eye; (0, 0, 0)
    Vec3 up;        // (0, 0, 0)
    Vec3 target;    // (0, 0, 0)

private:
    std::vector<CameraMotion*> motions_;  // not owned
    int currentMotion_ = 0;
    SceneNode* root_ = nullptr;
    bool clearFlag_ = false;
    Color clearColor_;
};
