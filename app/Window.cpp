#include "app/Window.h"

#include <cstdio>

#include <GL/freeglut.h>

#include "app/Demo.h"
#include "app/DemoTimer.h"

namespace {
Demo* g_demo = nullptr;
DemoTimer* g_timer = nullptr;

void onReshape(int width, int height) { glViewport(0, 0, width, height); }

void onDisplay() {
    float t = 0, fps = 0;
    g_timer->frame(t, fps);
    char title[128];
    formatTitle(title, sizeof title, t, fps);
    glutSetWindowTitle(title);
    g_demo->renderFrame(t);
    glFlush();
    glutSwapBuffers();
}

void onKeyboard(unsigned char key, int, int) {
    if (key == 27) Demo::exitProcess(1);
}

void onIdle() { glutPostRedisplay(); }

// Closing the window is one more way the show ends, with the same status as the others.
void onClose() { Demo::exitProcess(1); }
}  // namespace

void formatTitle(char* buffer, unsigned size, float t, float fps) {
    std::snprintf(buffer, size, "Vantar   time: %.3f fps: %.3f ", static_cast<double>(t),
                  static_cast<double>(fps));
}

void setWindowDemo(Demo* demo, DemoTimer* timer) {
    g_demo = demo;
    g_timer = timer;
}

void setupWindow(int width, int height, bool fullScreen) {
    // GLUT sees a fixed one-entry command line, never the real one.
    static char name[] = "doduded3";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(width, height);
    glutCreateWindow("GLUT Vantar");
    glutReshapeFunc(onReshape);
    glutDisplayFunc(onDisplay);
    glutKeyboardFunc(onKeyboard);
    glutIdleFunc(onIdle);
    glutCloseFunc(onClose);
    if (fullScreen) {
        glutSetCursor(GLUT_CURSOR_NONE);
        glutFullScreen();
    }
}
