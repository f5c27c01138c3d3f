#include "app/Window.h"

#include <csignal>
#include <cstdio>

#include <unistd.h>

#include <GL/freeglut.h>

#include "app/Demo.h"
#include "app/DemoTimer.h"
#include "framework/Output.h"

namespace {
Demo* g_demo = nullptr;
DemoTimer* g_timer = nullptr;
volatile std::sig_atomic_t g_stopRequested = 0;  // set by SIGTERM, SIGINT or SIGHUP

// A stop request ends the show at the next idle moment, through the normal exit (status 1,
// standard output flushed); a second request while the first is pending ends it at once.
void onStopSignal(int) {
    if (g_stopRequested) _exit(1);
    g_stopRequested = 1;
}

void onReshape(int width, int height) { glViewport(0, 0, width, height); }

void onDisplay() {
    float t = 0, fps = 0;
    g_timer->frame(t, fps);
    char title[128];
    formatTitle(title, sizeof title, t, fps);
    glutSetWindowTitle(title);
    // The fade and the end first: the frame past the show's end is not drawn.
    if (g_demo->applyFadeAndEnd(t)) g_demo->drawFrame(t);
    glFlush();
    glutSwapBuffers();
    Output::flush();  // what the frame traced reaches a pipe now, not at exit
}

void onKeyboard(unsigned char key, int, int) {
    if (key == 27) Demo::exitProcess(1);
}

void onIdle() {
    if (g_stopRequested) Demo::exitProcess(1);
    glutPostRedisplay();
}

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
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGHUP, onStopSignal);
    // Output piped into a program that exits early (vantar | head) must not end the show:
    // writes to the closed pipe fail quietly and the show goes on to its normal end.
    std::signal(SIGPIPE, SIG_IGN);
    if (fullScreen) {
        glutSetCursor(GLUT_CURSOR_NONE);
        glutFullScreen();
    }
}
