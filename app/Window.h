#pragma once

class Demo;
class DemoTimer;

// Opens the GLUT window (double-buffered with depth, at (0, 0), titled "GLUT Vantar") and
// registers the callbacks; with fullScreen, hides the cursor and goes full screen.
void setupWindow(int width, int height, bool fullScreen);
// The demo and the frame timer (which reads the show clock) the display callback drives;
// set before the main loop starts.
void setWindowDemo(Demo* demo, DemoTimer* timer);
// Formats the per-frame title into buffer (at least 64 bytes): "Vantar   time: %.3f fps: %.3f ".
void formatTitle(char* buffer, unsigned size, float t, float fps);
