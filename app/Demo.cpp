/*
 * Starts the show and then draws it frame by frame. init builds the effect registry, loads the GL
 * entry points, the music and the script's effect tree, then starts the music. Each frame first
 * applies the music fade and the end check, and draws the cleared scene and the effect tree only
 * while the show goes on.
 */
#include "app/Demo.h"

#include <cstdlib>

#include "app/EffectPrototypes.h"
#include "audio/MusicPlayer.h"
#include "framework/EffectInstance.h"
#include "framework/EffectRegistry.h"
#include "framework/Output.h"
#include "render/GlExtensions.h"
#include "render/RenderDevice.h"

Demo::Demo() = default;
Demo::~Demo() = default;

void Demo::init() {
    registry_ = std::make_unique<EffectRegistry>();
    registerEffectPrototypes(*registry_);
    loadGlExtensions();  // the window and its context exist now
    MusicPlayer::instance().load("data/mean.mp3");
    // The script is read only after every prototype is registered and the GL entry points are
    // loaded.
    root = registry_->loadScript("iDemo.txt");
    MusicPlayer::instance().play();
}

bool Demo::fadeVolume(float t, int& volume) {
    // Written as a negation so that a NaN time also leaves the volume alone. For example, t = 165
    // gives 100 - 5 * 10 = 50.
    if (!(t > kFadeStart)) return false;
    volume = static_cast<int>(100.0f - (t - kFadeStart) * 10.0f);
    return true;
}

void Demo::exitProcess(int status) {
    Output::flush();
    std::exit(status);
}

void Demo::renderFrame(float t) {
    if (applyFadeAndEnd(t)) drawFrame(t);
}

bool Demo::applyFadeAndEnd(float t) {
    int volume = 0;
    if (fadeVolume(t, volume)) MusicPlayer::instance().setVolume(volume);
    if (t > kShowEnd) {
        // The exit function may return, as it does in tests; returning false then keeps the frame
        // from being drawn.
        exit_(1);
        return false;
    }
    return true;
}

void Demo::drawFrame(float t) {
    RenderDevice* device = currentDevice();
    device->setPerspective(90.0f, 1.3333334f, 0.6f, 2000.0f);
    device->setMatrixMode(kModelView);
    device->loadIdentity();
    device->setClearColor(0);
    device->clearColorBuffer();
    device->clearDepthBuffer();
    device->enableDepthTest();
    if (root) root->render(t);
}
