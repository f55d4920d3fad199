// A window manager just big enough to minimise a window under Xvfb, which has none (and
// without one, a request to minimise reaches nobody). It maps the windows that ask, lets
// them place themselves, and minimises a window that asks with WM_CHANGE_STATE (as
// `xdotool windowminimize` and SDL_MinimizeWindow do) the way ICCCM window managers do:
// _NET_WM_STATE gets _NET_WM_STATE_HIDDEN, WM_STATE becomes Iconic and the window is
// unmapped. Mapping it again restores it. Prints "ready" once it holds the display.
//   DISPLAY=:99 minimising_window_manager &
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

namespace {

bool refused = false;

int noteRefusal(Display*, XErrorEvent* e) {
  if (e->error_code == BadAccess) refused = true;
  return 0;
}

struct Atoms {
  Atom wmState, wmChangeState, netWmState, netWmStateHidden;
};

void setState(Display* d, const Atoms& a, Window w, long state) {
  const long wmState[] = {state, None};
  XChangeProperty(d, w, a.wmState, a.wmState, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(wmState), 2);
  if (state == IconicState)
    XChangeProperty(d, w, a.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&a.netWmStateHidden), 1);
  else
    XDeleteProperty(d, w, a.netWmState);
}

}  // namespace

int main() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "minimising_window_manager: cannot open the display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(d);
  // Only one client may redirect the root's children: the window manager.
  XSetErrorHandler(noteRefusal);
  XSelectInput(d, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(d, False);
  if (refused) {
    std::fprintf(stderr, "minimising_window_manager: another window manager holds the display\n");
    return 1;
  }
  const Atoms atoms{XInternAtom(d, "WM_STATE", False), XInternAtom(d, "WM_CHANGE_STATE", False),
                    XInternAtom(d, "_NET_WM_STATE", False), XInternAtom(d, "_NET_WM_STATE_HIDDEN", False)};
  std::printf("ready\n");
  std::fflush(stdout);

  for (;;) {
    XEvent e;
    XNextEvent(d, &e);  // ends the process when the display goes
    switch (e.type) {
      case MapRequest:
        setState(d, atoms, e.xmaprequest.window, NormalState);
        XMapWindow(d, e.xmaprequest.window);
        break;
      case ConfigureRequest: {
        const XConfigureRequestEvent& r = e.xconfigurerequest;
        XWindowChanges c{r.x, r.y, r.width, r.height, r.border_width, r.above, r.detail};
        XConfigureWindow(d, r.window, unsigned(r.value_mask), &c);
        break;
      }
      case ClientMessage:
        if (e.xclient.message_type == atoms.wmChangeState && e.xclient.data.l[0] == IconicState) {
          setState(d, atoms, e.xclient.window, IconicState);
          XUnmapWindow(d, e.xclient.window);
        }
        break;
      default:
        break;
    }
    XFlush(d);
  }
}
