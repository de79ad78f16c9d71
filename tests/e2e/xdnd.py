"""A file manager's drag on the test display: an X drag-and-drop source (the XDND protocol) that offers files as
text/uri-list to the window under a screen point and drops them there. Wine turns such a drop on one of its
windows into the WM_DROPFILES that a drag from Explorer gives on Windows, to the window there that accepts files
(or its nearest ancestor that does)."""
import ctypes
import ctypes.util
import time
import urllib.parse

X = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
Atom = ctypes.c_ulong
Window = ctypes.c_ulong
X.XOpenDisplay.restype = ctypes.c_void_p
X.XOpenDisplay.argtypes = [ctypes.c_char_p]
X.XDefaultRootWindow.restype = Window
X.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
X.XInternAtom.restype = Atom
X.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
X.XCreateSimpleWindow.restype = Window
X.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                  ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
X.XTranslateCoordinates.argtypes = [ctypes.c_void_p, Window, Window, ctypes.c_int, ctypes.c_int,
                                    ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(Window)]
X.XGetWindowProperty.argtypes = [ctypes.c_void_p, Window, Atom, ctypes.c_long, ctypes.c_long, ctypes.c_int, Atom,
                                 ctypes.POINTER(Atom), ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
                                 ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
X.XSetSelectionOwner.argtypes = [ctypes.c_void_p, Atom, Window, ctypes.c_ulong]
X.XSendEvent.argtypes = [ctypes.c_void_p, Window, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
X.XChangeProperty.argtypes = [ctypes.c_void_p, Window, Atom, Atom, ctypes.c_int, ctypes.c_int, ctypes.c_char_p,
                              ctypes.c_int]
X.XPending.argtypes = [ctypes.c_void_p]
X.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
X.XFlush.argtypes = [ctypes.c_void_p]
X.XFree.argtypes = [ctypes.c_void_p]
X.XDestroyWindow.argtypes = [ctypes.c_void_p, Window]
X.XCloseDisplay.argtypes = [ctypes.c_void_p]

ClientMessage, SelectionRequest, SelectionNotify = 33, 30, 31


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", Window), ("message_type", Atom), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class SelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", Window), ("requestor", Window), ("selection", Atom),
                ("target", Atom), ("property", Atom), ("time", ctypes.c_ulong)]


class SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", Window), ("selection", Atom), ("target", Atom),
                ("property", Atom), ("time", ctypes.c_ulong)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("client", ClientMessageEvent), ("request", SelectionRequestEvent),
                ("selection", SelectionEvent), ("pad", ctypes.c_long * 24)]


def drop_files(paths, x, y, timeout=10):
    """Drags `paths` (Linux paths) from a source of our own onto screen point x, y and drops them. Returns what the
    target answered: "accepted" once it finished taking the drop, else a reason."""
    dpy = X.XOpenDisplay(None)
    if not dpy:
        return "no display"
    atom = lambda name: X.XInternAtom(dpy, name.encode(), 0)
    root = X.XDefaultRootWindow(dpy)
    src = X.XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0)
    aware = atom("XdndAware")
    target, w = 0, root
    while True:
        dx, dy, child = ctypes.c_int(), ctypes.c_int(), Window()
        X.XTranslateCoordinates(dpy, root, w, x, y, ctypes.byref(dx), ctypes.byref(dy), ctypes.byref(child))
        if not child.value:
            break
        w = child.value
        kind, fmt, n, after, data = Atom(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        X.XGetWindowProperty(dpy, w, aware, 0, 1, 0, 0, ctypes.byref(kind), ctypes.byref(fmt), ctypes.byref(n),
                             ctypes.byref(after), ctypes.byref(data))
        if data.value:
            X.XFree(data)
        if n.value:
            target = w
            break
    if not target:
        return "no XDND-aware window there"
    uri_list = atom("text/uri-list")
    payload = "".join("file://" + urllib.parse.quote(p) + "\r\n" for p in paths).encode()
    X.XSetSelectionOwner(dpy, atom("XdndSelection"), src, 0)

    def send(kind, *longs):
        e = XEvent()
        e.client.type = ClientMessage
        e.client.window = target
        e.client.message_type = atom(kind)
        e.client.format = 32
        for i, v in enumerate(longs):
            e.client.l[i] = v
        X.XSendEvent(dpy, target, 0, 0, ctypes.byref(e))
        X.XFlush(dpy)

    def wait(kind):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            while X.XPending(dpy):
                e = XEvent()
                X.XNextEvent(dpy, ctypes.byref(e))
                if e.type == ClientMessage and e.client.message_type == atom(kind):
                    return e
                if e.type == SelectionRequest:
                    r = e.request
                    X.XChangeProperty(dpy, r.requestor, r.property, r.target, 8, 0, payload, len(payload))
                    n = XEvent()
                    n.selection.type = SelectionNotify
                    n.selection.requestor, n.selection.selection = r.requestor, r.selection
                    n.selection.target, n.selection.property, n.selection.time = r.target, r.property, r.time
                    X.XSendEvent(dpy, r.requestor, 0, 0, ctypes.byref(n))
                    X.XFlush(dpy)
            time.sleep(0.01)
        return None

    try:
        send("XdndEnter", src, 5 << 24, uri_list, 0, 0)
        send("XdndPosition", src, 0, (x << 16) | y, 0, atom("XdndActionCopy"))
        status = wait("XdndStatus")
        if status is None:
            return "no status"
        if not status.client.l[1] & 1:
            send("XdndLeave", src, 0, 0, 0, 0)
            return "refused"
        send("XdndDrop", src, 0, 0, 0, 0)
        return "accepted" if wait("XdndFinished") is not None else "not finished"
    finally:
        X.XDestroyWindow(dpy, src)
        X.XCloseDisplay(dpy)
