/*
 * Reads the music player's spectrum each frame and draws the first kBars values as black quads,
 * each reaching from -h to +h about the centre line of a fixed 2D view. Without a player every bar
 * is flat.
 */
#include "effects/FxDrawSpectrum.h"

#include "audio/MusicPlayer.h"
#include "render/RenderDevice.h"

void FxDrawSpectrum::readSpectrum(float* values) {
    MusicPlayer* player = currentPlayer();
    if (player != nullptr) {
        player->getSpectrum(values);
        return;
    }
    // With no player the whole buffer is zeroed, so render() draws zero-height bars instead of
    // reading values that were never set.
    for (int i = 0; i < kSpectrumSize; ++i) {
        values[i] = 0.0f;
    }
}

void FxDrawSpectrum::render() {
    float values[kSpectrumSize];
    readSpectrum(values);

    RenderDevice* device = currentDevice();
    if (device == nullptr) {
        return;
    }
    device->disableDepthTest();
    device->disableLighting();
    device->disableBlending();
    device->disableCulling();
    device->setMatrixMode(kProjection);
    device->setOrtho2D(-11, 16, -1, 1);
    device->setMatrixMode(kModelView);
    device->loadIdentity();

    for (int i = 0; i < kBars; ++i) {
        const float x = static_cast<float>(i);
        // Higher bands are weighted more. For example, a value of 0.1 in band 3 gives h = 0.5,
        // half the way from the centre to the top edge of the -1..1 view.
        const float h = static_cast<float>(i + 2) * values[i];
        device->disableCap(kCapColorMaterial);
        device->begin(kQuads);
        device->color3f(0.0f, 0.0f, 0.0f);
        device->vertex2f(x, h);
        device->vertex2f(x + 0.8f, h);
        device->vertex2f(x + 0.8f, -h);
        device->vertex2f(x, -h);
        device->end();
        device->enableCap(kCapColorMaterial);
    }
}

std::unique_ptr<Effect> FxDrawSpectrum::clone() const {
    return std::make_unique<FxDrawSpectrum>();
}

std::string FxDrawSpectrum::typeName() const { return "FxDrawSpectrum"; }

const ParamSpecs& FxDrawSpectrum::parameters() const {
    static const ParamSpecs none;
    return none;
}
