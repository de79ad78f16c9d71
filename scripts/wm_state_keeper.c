/* Keeps the ICCCM WM_STATE property of the test display's top-level windows, as a window manager would, and
 * does nothing else: it moves, stacks, decorates and focuses nothing.
 *
 * Why: the test display runs no window manager, so no one sets WM_STATE. Wine, before it hides a window it
 * handed to the window manager, waits for that window to have left the withdrawn state, and gives up only
 * after two seconds; every hidden window (the opening animation's, a closed dialog's) then costs two seconds.
 * With WM_STATE kept, Wine sees the state it waits for at once.
 *
 *   wm_state_keeper        (on $DISPLAY; prints "ready" once it watches the display)
 */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

static Atom wm_state;

static void set_state(Display* display, Window window, long state) {
  long value[2] = {state, None};
  XChangeProperty(display, window, wm_state, wm_state, 32, PropModeReplace, (unsigned char*)value, 2);
}

static int has_state(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, wm_state, 0, 2, False, wm_state, &type, &format, &count, &left,
                         &data) != Success)
    return 0;
  if (data) XFree(data);
  return type == wm_state;
}

/* A window may be gone by the time its event is read: such errors are expected, not fatal. */
static int ignore_error(Display* display, XErrorEvent* error) {
  (void)display;
  (void)error;
  return 0;
}

int main(void) {
  Display* display = XOpenDisplay(NULL);
  if (!display) return 1;
  XSetErrorHandler(ignore_error);
  wm_state = XInternAtom(display, "WM_STATE", False);
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);
  printf("ready\n");
  fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
      /* Normal, or Iconic for a window mapped minimized (its hints ask for that). */
      long state = NormalState;
      XWMHints* hints = XGetWMHints(display, event.xmap.window);
      if (hints) {
        if ((hints->flags & StateHint) && hints->initial_state == IconicState) state = IconicState;
        XFree(hints);
      }
      set_state(display, event.xmap.window, state);
    } else if (event.type == UnmapNotify && event.xunmap.event == root &&
               has_state(display, event.xunmap.window)) {
      set_state(display, event.xunmap.window, WithdrawnState);
    }
  }
}
