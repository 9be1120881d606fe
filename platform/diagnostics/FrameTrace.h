#pragma once

class QQuickWindow;

// The moments a window shows its frames, for finding what holds the event loop. Off unless the
// environment variable BRELT_FRAME_TRACE names a file (a path starting with "/"); then the window
// is asked for a new frame as soon as one is shown, so it draws without pause, and every frame
// shown appends one line "frame <ms>" to the file: milliseconds since the process began, on the
// start-up trace's clock. A gap between two frames is a time the window could not draw. Beside
// them, a line "beat <ms>" every 10 ms from the event loop: where the beats go on through a frame
// gap, the event loop was free and the drawing itself was held up; where they stop too, the event
// loop was held, by its own work or waiting for the render thread to take a frame.
namespace FrameTrace {

bool isEnabled();
// Starts following the window's frames when the trace is on; once per window.
void follow(QQuickWindow* window);

} // namespace FrameTrace
