/* A clipboard owner for the end-to-end tests, which behaves as a badly written or hung program
 * on the desktop might, or serves a file of its own choosing.
 *
 *   selection_owner silent              owns the clipboard and answers nothing, not even TARGETS
 *   selection_owner targets             answers TARGETS (image/png, image/bmp), never the data
 *   selection_owner stall-incr          starts an INCR transfer of image/png and stops after one
 *                                       chunk
 *   selection_owner trickle             an INCR transfer of image/png, one byte every 50 ms
 *   selection_owner file TYPE PATH      serves the file's bytes as TYPE, in INCR chunks when large
 *
 * With "--cover X,Y,W,H" first, the first request that reaches it also lays a magenta window over
 * that part of the screen for 150 ms and prints "uncovered" once the window is gone: what lay
 * below shows again only when its program repaints. With "--type TYPE" the owners that never
 * finish offer that type in place of image/png (UTF8_STRING: a text that never comes), and with
 * "--selection NAME" they own that selection (PRIMARY: what a middle click pastes) in place of
 * CLIPBOARD.
 *
 * It prints "ready" once it owns the clipboard and ends when another program takes it over. */
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include "x_peer.h"

/* Chunks of an INCR transfer, and the size above which a file goes by INCR. */
#define CHUNK_BYTES 65536

enum mode { SILENT, TARGETS_ONLY, STALL_INCR, TRICKLE, FILE_DATA };

static xcb_connection_t* connection;
static xcb_atom_t selection_atom, targets_atom, incr_atom, type_atom;

/* The one transfer by INCR that runs at a time. */
static struct {
  int active;
  xcb_window_t requestor;
  xcb_atom_t property;
  const unsigned char* data;
  size_t size, sent;
  int finished; /* the closing empty chunk was written */
} incr;

static void start_incr(const xcb_selection_request_event_t* request, const unsigned char* data,
                       size_t size, uint32_t announced) {
  uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &mask);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                      incr_atom, 32, 1, &announced);
  incr.active = 1;
  incr.requestor = request->requestor;
  incr.property = request->property;
  incr.data = data;
  incr.size = size;
  incr.sent = 0;
  incr.finished = 0;
  peer_notify(connection, request, request->property);
}

/* The next chunk, once the requestor deleted the last one. */
static void next_chunk(enum mode mode) {
  if (!incr.active || incr.finished) return;
  size_t count = incr.size - incr.sent;
  if (mode == STALL_INCR && incr.sent > 0) return; /* one chunk, then nothing */
  if (mode == TRICKLE) {
    struct timespec pause = {0, 50 * 1000 * 1000};
    nanosleep(&pause, NULL);
    count = 1;
    incr.sent = 0; /* the same byte for ever */
  }
  if (count > CHUNK_BYTES) count = CHUNK_BYTES;
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, incr.requestor, incr.property, type_atom,
                      8, (uint32_t)count, incr.data + incr.sent);
  xcb_flush(connection);
  incr.sent += count;
  if (count == 0) {
    incr.finished = 1;
    incr.active = 0;
  }
}

static unsigned char* read_file(const char* path, size_t* size) {
  FILE* f = fopen(path, "rb");
  if (!f) return NULL;
  fseek(f, 0, SEEK_END);
  long length = ftell(f);
  fseek(f, 0, SEEK_SET);
  unsigned char* bytes = malloc(length > 0 ? (size_t)length : 1);
  *size = fread(bytes, 1, (size_t)length, f);
  fclose(f);
  return bytes;
}

static struct peer_cover cover;

static void answer(enum mode mode, const xcb_selection_request_event_t* request,
                   const unsigned char* data, size_t size) {
  if (mode == SILENT) return;
  if (request->target == targets_atom) {
    xcb_atom_t offered[3] = {targets_atom, type_atom, peer_intern(connection, "image/bmp")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                        XCB_ATOM_ATOM, 32, mode == FILE_DATA ? 2 : 3, offered);
    peer_notify(connection, request, request->property);
    return;
  }
  if (request->target != type_atom || mode == TARGETS_ONLY) return;
  if (mode == STALL_INCR || mode == TRICKLE) {
    start_incr(request, data, size, 1u << 20);
    return;
  }
  if (size > CHUNK_BYTES) {
    start_incr(request, data, size, (uint32_t)size);
    return;
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                      type_atom, 8, (uint32_t)size, data);
  peer_notify(connection, request, request->property);
}

int main(int argc, char** argv) {
  const char* type = "image/png";
  const char* selection = "CLIPBOARD";
  while (argc >= 3 && strncmp(argv[1], "--", 2) == 0) {
    if (strcmp(argv[1], "--cover") == 0) {
      if (!peer_cover_parse(argv[2], &cover)) {
        fprintf(stderr, "--cover takes X,Y,W,H\n");
        return 2;
      }
    } else if (strcmp(argv[1], "--type") == 0) {
      type = argv[2];
    } else if (strcmp(argv[1], "--selection") == 0) {
      selection = argv[2];
    } else {
      fprintf(stderr, "unknown option %s\n", argv[1]);
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  if (argc < 2) {
    fprintf(stderr,
            "usage: selection_owner [--cover X,Y,W,H] [--type TYPE] [--selection NAME] "
            "silent|targets|stall-incr|trickle|file TYPE PATH\n");
    return 2;
  }
  enum mode mode;
  unsigned char* data = NULL;
  size_t size = 0;
  static unsigned char filler[CHUNK_BYTES];
  if (strcmp(argv[1], "silent") == 0)
    mode = SILENT;
  else if (strcmp(argv[1], "targets") == 0)
    mode = TARGETS_ONLY;
  else if (strcmp(argv[1], "stall-incr") == 0)
    mode = STALL_INCR;
  else if (strcmp(argv[1], "trickle") == 0)
    mode = TRICKLE;
  else if (strcmp(argv[1], "file") == 0 && argc == 4) {
    mode = FILE_DATA;
    type = argv[2];
    data = read_file(argv[3], &size);
    if (!data) {
      perror(argv[3]);
      return 2;
    }
  } else {
    fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
  }
  if (!data) {
    memset(filler, 0x89, sizeof filler);
    data = filler;
    size = sizeof filler;
  }

  connection = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(connection)) {
    fprintf(stderr, "no display\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, NULL);
  selection_atom = peer_intern(connection, selection);
  targets_atom = peer_intern(connection, "TARGETS");
  incr_atom = peer_intern(connection, "INCR");
  type_atom = peer_intern(connection, type);
  xcb_set_selection_owner(connection, window, selection_atom, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, selection_atom), NULL);
  if (!owner || owner->owner != window) {
    fprintf(stderr, "could not take the %s selection\n", selection);
    return 1;
  }
  free(owner);
  printf("ready\n");
  fflush(stdout);

  xcb_generic_event_t* event;
  while ((event = xcb_wait_for_event(connection)) != NULL) {
    switch (event->response_type & 0x7f) {
      case XCB_SELECTION_REQUEST:
        peer_cover_once(connection, screen->root, &cover);
        answer(mode, (const xcb_selection_request_event_t*)event, data, size);
        break;
      case XCB_PROPERTY_NOTIFY: {
        const xcb_property_notify_event_t* change = (const xcb_property_notify_event_t*)event;
        if (incr.active && change->window == incr.requestor && change->atom == incr.property &&
            change->state == XCB_PROPERTY_DELETE) {
          next_chunk(mode);
        }
        break;
      }
      case XCB_SELECTION_CLEAR:
        free(event);
        return 0;
      default:
        break;
    }
    free(event);
  }
  return 0;
}
