#include "effects/FxDrawSpectrum.h"

#include <GL/gl.h>

#include "audio/MusicPlayer.h"
#include "render/RenderDevice.h"

static_assert(FxDrawSpectrum::kSpectrumSize == MusicPlayer::kSpectrumSize,
              "the bars read the player's whole spectrum");

void FxDrawSpectrum::readSpectrum(float* values) {
    MusicPlayer* player = currentPlayer();
    if (player != nullptr) {
        player->getSpectrum(values);
        return;
    }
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
        const float h = static_cast<float>(i + 2) * values[i];
        glDisable(GL_COLOR_MATERIAL);
        glBegin(GL_QUADS);
        glColor3f(0.0f, 0.0f, 0.0f);
        glVertex2f(x, h);
        glVertex2f(x + 0.8f, h);
        glVertex2f(x + 0.8f, -h);
        glVertex2f(x, -h);
        glEnd();
        glEnable(GL_COLOR_MATERIAL);
    }
}

std::unique_ptr<Effect> FxDrawSpectrum::clone() const {
    return std::make_unique<FxDrawSpectrum>();
}

std::string FxDrawSpectrum::typeName() const { return "FxDrawSpectrum"; }
