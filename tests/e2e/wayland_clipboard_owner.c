/* A Wayland clipboard owner for the end-to-end tests, which behaves as a badly written or hung
 * program might, or serves a text of its own choosing.
 *
 *   wayland_clipboard_owner silent       offers text/plain and image/png and never writes
 *   wayland_clipboard_owner trickle      writes one byte every 0.5 s and never ends
 *   wayland_clipboard_owner stall        writes 1 KB and stops
 *   wayland_clipboard_owner serve TEXT   offers the text (text/plain, UTF-8) and writes it
 *
 * A client sets the clipboard only with the serial of an input event it was given, so the owner
 * shows a small window, takes the serial of the keyboard's arrival there, sets the clipboard and
 * closes the window again: the compositor gives the keyboard back to the window that had it. It
 * prints "ready" then, and ends when another program takes the clipboard over. Each request for
 * its data is told on standard error ("asked for TYPE"); weston itself asks once, when the
 * clipboard is set, to keep a copy of the text. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "xdg-shell-client-protocol.h"

enum mode { SILENT, TRICKLE, STALL, SERVE };

/* Each a window of the owner's size. */
#define SIDE 16
#define MAX_HELD 64

static enum mode mode;
static const char* served;
static struct wl_compositor* compositor;
static struct wl_shm* shm;
static struct wl_seat* seat;
static struct wl_data_device_manager* manager;
static struct xdg_wm_base* wm_base;
static uint32_t focus_serial;
static int have_focus, configured, cancelled;
/* The pipes of the requests that are never finished. */
static int held[MAX_HELD];
static int held_count;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version) {
  (void)data;
  (void)version;
  if (strcmp(interface, wl_compositor_interface.name) == 0) {
    compositor = wl_registry_bind(registry, name, &wl_compositor_interface, 1);
  } else if (strcmp(interface, wl_shm_interface.name) == 0) {
    shm = wl_registry_bind(registry, name, &wl_shm_interface, 1);
  } else if (strcmp(interface, wl_seat_interface.name) == 0 && seat == NULL) {
    seat = wl_registry_bind(registry, name, &wl_seat_interface, 1);
  } else if (strcmp(interface, wl_data_device_manager_interface.name) == 0) {
    manager = wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1);
  } else if (strcmp(interface, xdg_wm_base_interface.name) == 0) {
    wm_base = wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
  }
}
static void global_remove(void* data, struct wl_registry* registry, uint32_t name) {
  (void)data;
  (void)registry;
  (void)name;
}
static const struct wl_registry_listener registry_listener = {global, global_remove};

static void ping(void* data, struct xdg_wm_base* base, uint32_t serial) {
  (void)data;
  xdg_wm_base_pong(base, serial);
}
static const struct xdg_wm_base_listener wm_base_listener = {ping};

static void surface_configure(void* data, struct xdg_surface* surface, uint32_t serial) {
  (void)data;
  xdg_surface_ack_configure(surface, serial);
  configured = 1;
}
static const struct xdg_surface_listener surface_listener = {surface_configure};

static void toplevel_configure(void* data, struct xdg_toplevel* toplevel, int32_t width,
                               int32_t height, struct wl_array* states) {
  (void)data;
  (void)toplevel;
  (void)width;
  (void)height;
  (void)states;
}
static void toplevel_close(void* data, struct xdg_toplevel* toplevel) {
  (void)data;
  (void)toplevel;
}
/* The events of later versions (bounds, capabilities) are not asked for: version 1 is bound. */
static const struct xdg_toplevel_listener toplevel_listener = {toplevel_configure, toplevel_close,
                                                               NULL, NULL};

static void keymap(void* data, struct wl_keyboard* keyboard, uint32_t format, int32_t fd,
                   uint32_t size) {
  (void)data;
  (void)keyboard;
  (void)format;
  (void)size;
  close(fd);
}
static void enter(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                  struct wl_surface* surface, struct wl_array* keys) {
  (void)data;
  (void)keyboard;
  (void)surface;
  (void)keys;
  focus_serial = serial;
  have_focus = 1;
}
static void leave(void* data, struct wl_keyboard* keyboard, uint32_t serial,
                  struct wl_surface* surface) {
  (void)data;
  (void)keyboard;
  (void)serial;
  (void)surface;
}
static void key(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t time,
                uint32_t key_code, uint32_t state) {
  (void)data;
  (void)keyboard;
  (void)serial;
  (void)time;
  (void)key_code;
  (void)state;
}
static void modifiers(void* data, struct wl_keyboard* keyboard, uint32_t serial, uint32_t depressed,
                      uint32_t latched, uint32_t locked, uint32_t group) {
  (void)data;
  (void)keyboard;
  (void)serial;
  (void)depressed;
  (void)latched;
  (void)locked;
  (void)group;
}
static const struct wl_keyboard_listener keyboard_listener = {keymap, enter,     leave,
                                                              key,    modifiers, NULL};

static void write_all(int fd, const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t done = write(fd, bytes, length);
    if (done <= 0) return;
    bytes += done;
    length -= (size_t)done;
  }
}

static void target(void* data, struct wl_data_source* source, const char* type) {
  (void)data;
  (void)source;
  (void)type;
}
static void send(void* data, struct wl_data_source* source, const char* type, int32_t fd) {
  (void)data;
  (void)source;
  (void)type;
  fprintf(stderr, "asked for %s\n", type);
  if (mode == SERVE) {
    write_all(fd, served, strlen(served));
    close(fd);
    return;
  }
  if (mode == STALL) {
    char kilobyte[1024];
    memset(kilobyte, 'x', sizeof kilobyte);
    write_all(fd, kilobyte, sizeof kilobyte);
  }
  if (held_count < MAX_HELD) {
    held[held_count++] = fd;
  } else {
    close(fd);
  }
}
static void cancel(void* data, struct wl_data_source* source) {
  (void)data;
  (void)source;
  cancelled = 1;
}
static const struct wl_data_source_listener source_listener = {target, send, cancel,
                                                               NULL,   NULL, NULL};

/* A white buffer for the window, which the compositor shows only once it has one. */
static struct wl_buffer* white_buffer(void) {
  const int stride = SIDE * 4, size = stride * SIDE;
  int fd = memfd_create("owner", MFD_CLOEXEC);
  if (fd < 0 || ftruncate(fd, size) != 0) return NULL;
  void* pixels = mmap(NULL, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (pixels == MAP_FAILED) return NULL;
  memset(pixels, 0xff, size);
  struct wl_shm_pool* pool = wl_shm_create_pool(shm, fd, size);
  struct wl_buffer* buffer =
      wl_shm_pool_create_buffer(pool, 0, SIDE, SIDE, stride, WL_SHM_FORMAT_XRGB8888);
  wl_shm_pool_destroy(pool);
  close(fd);
  return buffer;
}

int main(int argc, char** argv) {
  if (argc >= 2 && strcmp(argv[1], "silent") == 0) {
    mode = SILENT;
  } else if (argc >= 2 && strcmp(argv[1], "trickle") == 0) {
    mode = TRICKLE;
  } else if (argc >= 2 && strcmp(argv[1], "stall") == 0) {
    mode = STALL;
  } else if (argc >= 3 && strcmp(argv[1], "serve") == 0) {
    mode = SERVE;
    served = argv[2];
  } else {
    fprintf(stderr, "usage: %s silent|trickle|stall|serve TEXT\n", argv[0]);
    return 2;
  }
  /* A reader that gives up closes its end; the owner goes on. */
  signal(SIGPIPE, SIG_IGN);
  struct wl_display* display = wl_display_connect(NULL);
  if (display == NULL) {
    fprintf(stderr, "no Wayland display\n");
    return 1;
  }
  struct wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &registry_listener, NULL);
  wl_display_roundtrip(display);
  if (!compositor || !shm || !seat || !manager || !wm_base) {
    fprintf(stderr, "the compositor lacks what the owner needs\n");
    return 1;
  }
  xdg_wm_base_add_listener(wm_base, &wm_base_listener, NULL);
  struct wl_keyboard* keyboard = wl_seat_get_keyboard(seat);
  wl_keyboard_add_listener(keyboard, &keyboard_listener, NULL);
  struct wl_data_device* device = wl_data_device_manager_get_data_device(manager, seat);

  struct wl_surface* surface = wl_compositor_create_surface(compositor);
  struct xdg_surface* xdg = xdg_wm_base_get_xdg_surface(wm_base, surface);
  xdg_surface_add_listener(xdg, &surface_listener, NULL);
  struct xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdg);
  xdg_toplevel_add_listener(toplevel, &toplevel_listener, NULL);
  xdg_toplevel_set_title(toplevel, "clipboard owner");
  wl_surface_commit(surface);
  while (!configured && wl_display_dispatch(display) >= 0) {
  }
  wl_surface_attach(surface, white_buffer(), 0, 0);
  wl_surface_commit(surface);
  while (!have_focus && wl_display_dispatch(display) >= 0) {
  }

  struct wl_data_source* source = wl_data_device_manager_create_data_source(manager);
  wl_data_source_add_listener(source, &source_listener, NULL);
  wl_data_source_offer(source, "text/plain;charset=utf-8");
  wl_data_source_offer(source, "text/plain");
  if (mode != SERVE) wl_data_source_offer(source, "image/png");
  wl_data_device_set_selection(device, source, focus_serial);
  xdg_toplevel_destroy(toplevel);
  xdg_surface_destroy(xdg);
  wl_surface_destroy(surface);
  wl_display_roundtrip(display);
  printf("ready\n");
  fflush(stdout);

  while (!cancelled) {
    wl_display_flush(display);
    struct pollfd ready = {wl_display_get_fd(display), POLLIN, 0};
    int polled = poll(&ready, 1, mode == TRICKLE ? 500 : -1);
    if (polled > 0 && wl_display_dispatch(display) < 0) break;
    if (polled == 0) {
      for (int i = 0; i < held_count; ++i) write_all(held[i], "x", 1);
    }
  }
  return 0;
}
