"""A fast key sender: real key events through the X server's XTEST extension, the way an input
tool or a very fast typist makes them, at a rate of our choosing. xdotool forks once per call and
waits after each key; a burst of thousands of keys a second needs one open connection.

    with KeySender(display) as keys:
        first = keys.burst("the quick brown fox ", count=20000, seconds=45)

Only the characters a-z, 0-9 and the space are sent (each as a press and a release of its key,
no modifier), which is all a word-count burst needs.
"""

from __future__ import annotations

import ctypes
import ctypes.util
import time

from e2e_types import Skip


class KeySender:
    def __init__(self, display: str):
        x11 = ctypes.util.find_library("X11")
        xtst = ctypes.util.find_library("Xtst")
        if not x11 or not xtst:
            raise Skip("libX11 or libXtst is not installed")
        self._x = ctypes.CDLL(x11)
        self._t = ctypes.CDLL(xtst)
        self._x.XOpenDisplay.restype = ctypes.c_void_p
        self._x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self._x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self._x.XFlush.argtypes = [ctypes.c_void_p]
        self._x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self._x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self._t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                              ctypes.c_ulong]
        self._display = self._x.XOpenDisplay(display.encode())
        if not self._display:
            raise Skip(f"cannot open the display {display}")
        self._codes: dict[str, int] = {}

    def __enter__(self) -> "KeySender":
        return self

    def __exit__(self, *exc) -> None:
        self.close()

    def close(self) -> None:
        if self._display:
            self._x.XCloseDisplay(self._display)
            self._display = None

    def _code(self, char: str) -> int:
        if char not in self._codes:
            code = self._x.XKeysymToKeycode(self._display, ord(char))
            if code == 0:
                raise Skip(f"no key for {char!r} in this keyboard map")
            self._codes[char] = code
        return self._codes[char]

    def key(self, char: str) -> None:
        code = self._code(char)
        self._t.XTestFakeKeyEvent(self._display, code, 1, 0)
        self._t.XTestFakeKeyEvent(self._display, code, 0, 0)

    def burst(self, text: str, count: int, seconds: float) -> float:
        """Types count keys, cycling through text, spread evenly over seconds. Returns the
        monotonic time at which the first key went to the server."""
        period = seconds / count
        first = 0.0
        for i in range(count):
            self.key(text[i % len(text)])
            if i == 0:
                self._x.XSync(self._display, 0)
                first = time.monotonic()
            # Flushed in small groups, each group sent when it falls due.
            if i % 8 == 7:
                self._x.XFlush(self._display)
                delay = first + (i + 1) * period - time.monotonic()
                if delay > 0:
                    time.sleep(delay)
        self._x.XSync(self._display, 0)
        return first
