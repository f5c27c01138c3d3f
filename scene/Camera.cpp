#include "scene/Camera.h"

#include <cmath>

#include "framework/Output.h"
#include "render/RenderDevice.h"
#include "scene/CameraMotion.h"
#include "scene/SceneNode.h"

namespace {

bool finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Length of a x b in double precision, and the lengths of a and b.
double crossLength(double ax, double ay, double az, double bx, double by, double bz) {
    const double cx = ay * bz - az * by, cy = az * bx - ax * bz, cz = ax * by - ay * bx;
    return std::sqrt(cx * cx + cy * cy + cz * cz);
}

}  // namespace

Camera::Camera(SceneNode* root) : root_(root) {}

void Camera::addMotion(CameraMotion* motion) {
    motions_.push_back(motion);
    Output::trace("Nu finns %d r" "\xF6" "relser\n", static_cast<int>(motions_.size()));
}

void Camera::update(float time) {
    if (currentMotion_ < 0 || currentMotion_ >= static_cast<int>(motions_.size())) return;
    const CameraMotion* m = motions_[currentMotion_];
    if (!m) return;
    position = m->position(time);
    up = m->up(time);
    target = m->target(time);
}

// A view is sound when all values are finite, the eye is off the target and the up vector is
// neither zero nor parallel to the line of sight. Otherwise: a non-finite eye moves to the
// origin; a non-finite target, or one on the eye, is put one unit down -Z from the eye (the
// way OpenGL looks by default); an unusable up vector becomes +Y, or +Z when the view runs
// along Y. So a camera that was never moved looks exactly as OpenGL's identity view does.
void Camera::soundView(const Vec3& eye, const Vec3& target, const Vec3& up, Vec3& eyeOut,
                       Vec3& targetOut, Vec3& upOut) {
    eyeOut = finite(eye) ? eye : Vec3(0, 0, 0);
    targetOut = target;
    double fx = double(target.x) - eyeOut.x, fy = double(target.y) - eyeOut.y,
           fz = double(target.z) - eyeOut.z;
    double forward = std::sqrt(fx * fx + fy * fy + fz * fz);
    if (!finite(target) || !(forward > 0) || !std::isfinite(forward)) {
        targetOut.set(eyeOut.x, eyeOut.y, static_cast<float>(double(eyeOut.z) - 1.0));
        fx = double(targetOut.x) - eyeOut.x;
        fy = double(targetOut.y) - eyeOut.y;
        fz = double(targetOut.z) - eyeOut.z;
        forward = std::sqrt(fx * fx + fy * fy + fz * fz);
        if (!(forward > 0)) {  // an eye so far out that one unit is lost in rounding
            eyeOut.set(0, 0, 0);
            targetOut.set(0, 0, -1);
            fx = 0, fy = 0, fz = -1, forward = 1;
        }
    }
    upOut = up;
    const double upLength = finite(up) ? std::sqrt(double(up.x) * up.x + double(up.y) * up.y +
                                                   double(up.z) * up.z)
                                       : 0.0;
    // Parallel when the sine of the angle between them is below 1e-6.
    const double tolerance = 1e-6;
    if (!(upLength > 0) || !std::isfinite(upLength) ||
        crossLength(fx, fy, fz, up.x, up.y, up.z) <= tolerance * forward * upLength) {
        if (crossLength(fx, fy, fz, 0, 1, 0) > tolerance * forward) upOut.set(0, 1, 0);
        else upOut.set(0, 0, 1);
    }
}

void Camera::render(RenderDevice& device, float time) {
    device.setMatrixMode(kProjection);
    device.setPerspective(90.0f, 1.3333334f, 1.0f, 1000.0f);
    device.setMatrixMode(kModelView);
    device.pushMatrix();
    if (clearFlag_) {
        Output::trace("clearing\n");
        device.setClearColor(static_cast<std::uint32_t>(clearColor_.r) |
                             static_cast<std::uint32_t>(clearColor_.g) << 8 |
                             static_cast<std::uint32_t>(clearColor_.b) << 16 |
                             static_cast<std::uint32_t>(clearColor_.a) << 24);
        device.clearColorBuffer();
    }
    device.enableDepthWrite();
    device.clearDepthBuffer();
    Vec3 eye, centre, upVector;
    soundView(position, target, up, eye, centre, upVector);
    device.lookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, upVector.x, upVector.y,
                  upVector.z);
    if (root_) root_->render(device, time);
    device.setMatrixMode(kModelView);
    device.popMatrix();
}
