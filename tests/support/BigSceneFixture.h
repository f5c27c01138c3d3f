/*
 * Builds a scene script and a 10,000-point cloud file inside a new temporary folder in the
 * constructor, and deletes both files and then the folder in the destructor. The script names 10
 * parent spheres with four children each (50 mesh objects in all) and one particle object. That
 * particle object reads the cloud by its path under /tmp, so the scene finds it from any working
 * folder. Tests read scenePath() while the fixture lives.
 */
#pragma once
// A scripted scene of the size a show frame may carry: 50 mesh objects (the bundled sphere,
// ten parents with four children each), all moving, and a particle cloud of 10,000 points,
// seen through a moving camera. Written into a fresh folder; the scene file names its
// objects by absolute path.

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "scene/LwoWriter.h"

class BigSceneFixture {
public:
    static constexpr int kMeshObjects = 50;
    static constexpr int kParticles = 10000;

    BigSceneFixture() {
        // mkdtemp replaces the six X's in place and creates the folder; on failure the process
        // aborts, since no later step could succeed.
        char folder[] = "/tmp/vantarsceneXXXXXX";
        if (!mkdtemp(folder)) std::abort();
        folder_ = folder;
        LwoWriter cloud;
        for (int i = 0; i < kParticles; ++i) {
            // r runs from 5 up to just under 25, and y below from -2 up to just under 2, because
            // fmod of a non-negative value by 1 lies in [0, 1).
            const double a = i * 0.61803398875 * 6.283185307, r = 5 + 20 * std::fmod(i * 0.7548776662, 1.0);
            cloud.addPoint(float(r * std::cos(a)), float(std::fmod(i * 0.5698402910, 1.0) * 4 - 2), float(r * std::sin(a)));
        }
        cloud.write(cloudPath());
        const std::string data = std::string(VANTAR_SOURCE_DIR) + "/demo/data/";
        std::ofstream scene(scenePath());
        scene << "Material\nname shiny\ndiffuse 200 180 160\nexponent 40\nlit\nsmooth\n"
                 "texture " << data << "sky.tga modulating environment\nEnd\n"
                 "Material\nname sparks\ndiffuse 1 1 0\ntexture " << data << "flare.tga modulating mapped\nEnd\n"
                 "Motion\nname spin\norientation.y t*40\nEnd\n"
                 "Motion\nname orbit\nposition.x 14*cos(t)\nposition.z 14*sin(t)\nscaling.x 0.3\nscaling.y 0.3\nscaling.z 0.3\nEnd\n"
                 "CameraMotion\nname cam\nposition.x 20*sin(t*0.3)\nposition.z -60\nEnd\n";
        for (int p = 0; p < 10; ++p) {
            scene << "MeshObject\nname p" << p << "\nmesh " << data << "sphere.lwo\nmaterial shiny\nmotion spin\nEnd\n";
            for (int c = 0; c < 4; ++c) {
                scene << "MeshObject\nname c" << p << "_" << c << "\nparent p" << p << "\nmesh " << data
                      << "sphere.lwo\nmaterial shiny\nmotion orbit\nEnd\n";
            }
        }
        scene << "MeshObject\nname cloud\nparticles " << cloudPath() << " 40\nmaterial sparks\nmotion spin\nEnd\n"
              << "Camera\nmotion cam\nEnd\nbah\n";
    }
    // Files go first, because removing a folder only succeeds once it is empty.
    ~BigSceneFixture() {
        std::remove(cloudPath().c_str());
        std::remove(scenePath().c_str());
        std::remove(folder_.c_str());
    }
    // Copying is deleted so that two objects never remove the same folder.
    BigSceneFixture(const BigSceneFixture&) = delete;
    BigSceneFixture& operator=(const BigSceneFixture&) = delete;

    std::string scenePath() const { return folder_ + "/big.scene.txt"; }
    std::string cloudPath() const { return folder_ + "/cloud.lwo"; }

private:
    std::string folder_;
};
