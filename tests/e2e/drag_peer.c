/* A drag source for the end-to-end tests that starts a drag onto a window of another program
 * through the drag-and-drop protocol of X and then behaves as a hung or badly written program
 * might when the drop's data is asked for:
 *
 *   drag_peer [options] WINDOW X,Y silent      answers nothing, not even TARGETS
 *   drag_peer [options] WINDOW X,Y targets     answers TARGETS, never the data
 *   drag_peer [options] WINDOW X,Y stall-incr  starts an INCR transfer and stops after one chunk
 *   drag_peer [options] WINDOW X,Y trickle     an INCR transfer of one byte every 50 ms, for ever
 *   drag_peer [options] WINDOW X,Y serve TEXT  answers with TEXT at once, as a sound program does
 *
 * WINDOW is the target's top-level window (decimal or 0x hex) and X,Y the point of the screen the
 * drag is over. It enters the window offering the types of "--type TYPE" (up to three, given one
 * by one; UTF8_STRING when none is), moves over the point, prints "status accepted=N" once the
 * target answered, drops, and prints "finished accepted=N" once the target says the drop is over,
 * then ends. It drops also where the target refused the drag, as a careless program may. With
 * "--cover X,Y,W,H" the first request for the data also lays a magenta window over that part of
 * the screen for 150 ms and prints "uncovered" once it is gone: what lay below shows again only
 * when its program repaints. */
#include <poll.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

#include "x_peer.h"

#define CHUNK_BYTES 65536
#define MAX_TYPES 3
#define XDND_VERSION 5

enum mode { SILENT, TARGETS_ONLY, STALL_INCR, TRICKLE, SERVE };

static xcb_connection_t* connection;
static xcb_window_t source, target;
static xcb_atom_t targets_atom, incr_atom, selection_atom;
static xcb_atom_t types[MAX_TYPES];
static int type_count;

static void send_message(const char* type, uint32_t d1, uint32_t d2, uint32_t d3, uint32_t d4) {
  xcb_client_message_event_t event;
  memset(&event, 0, sizeof event);
  event.response_type = XCB_CLIENT_MESSAGE;
  event.window = target;
  event.format = 32;
  event.type = peer_intern(connection, type);
  event.data.data32[0] = source;
  event.data.data32[1] = d1;
  event.data.data32[2] = d2;
  event.data.data32[3] = d3;
  event.data.data32[4] = d4;
  xcb_send_event(connection, 0, target, XCB_EVENT_MASK_NO_EVENT, (const char*)&event);
  xcb_flush(connection);
}

/* The one INCR transfer, which never finishes. */
static struct {
  int active;
  xcb_window_t requestor;
  xcb_atom_t property, type;
  int sent;
} incr;

static const unsigned char filler[CHUNK_BYTES] = {'x'};

static void next_chunk(enum mode mode) {
  if (!incr.active || (mode == STALL_INCR && incr.sent > 0)) return;
  uint32_t count = CHUNK_BYTES;
  if (mode == TRICKLE) {
    struct timespec pause = {0, 50 * 1000 * 1000};
    nanosleep(&pause, NULL);
    count = 1;
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, incr.requestor, incr.property, incr.type,
                      8, count, filler);
  xcb_flush(connection);
  incr.sent = 1;
}

static struct peer_cover cover;

static int offered(xcb_atom_t atom) {
  for (int i = 0; i < type_count; ++i) {
    if (types[i] == atom) return 1;
  }
  return 0;
}

static void answer(enum mode mode, const xcb_selection_request_event_t* request, const char* text) {
  if (mode == SILENT) return;
  if (request->target == targets_atom) {
    xcb_atom_t list[MAX_TYPES + 1];
    list[0] = targets_atom;
    memcpy(list + 1, types, sizeof(xcb_atom_t) * (size_t)type_count);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                        XCB_ATOM_ATOM, 32, (uint32_t)type_count + 1, list);
    peer_notify(connection, request, request->property);
    return;
  }
  if (mode == TARGETS_ONLY) return;
  if (!offered(request->target)) {
    peer_notify(connection, request, XCB_ATOM_NONE);
    return;
  }
  if (mode == SERVE) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                        request->target, 8, (uint32_t)strlen(text), text);
    peer_notify(connection, request, request->property);
    return;
  }
  uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
  uint32_t announced = 1u << 20;
  xcb_change_window_attributes(connection, request->requestor, XCB_CW_EVENT_MASK, &mask);
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request->requestor, request->property,
                      incr_atom, 32, 1, &announced);
  incr.active = 1;
  incr.requestor = request->requestor;
  incr.property = request->property;
  incr.type = request->target;
  incr.sent = 0;
  peer_notify(connection, request, request->property);
}

static long long now_ms(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

/* The next event, or null once the milliseconds given have passed without one (or the
 * connection broke). */
static xcb_generic_event_t* next_event(int milliseconds) {
  const long long deadline = now_ms() + milliseconds;
  for (;;) {
    xcb_generic_event_t* event = xcb_poll_for_event(connection);
    if (event) return event;
    const long long left = deadline - now_ms();
    if (left <= 0 || xcb_connection_has_error(connection)) return NULL;
    struct pollfd fd = {xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&fd, 1, (int)left);
  }
}

static enum mode parse_mode(const char* name, int* ok) {
  static const struct {
    const char* name;
    enum mode mode;
  } modes[] = {{"silent", SILENT},
               {"targets", TARGETS_ONLY},
               {"stall-incr", STALL_INCR},
               {"trickle", TRICKLE},
               {"serve", SERVE}};
  for (size_t i = 0; i < sizeof modes / sizeof modes[0]; ++i) {
    if (strcmp(name, modes[i].name) == 0) {
      *ok = 1;
      return modes[i].mode;
    }
  }
  *ok = 0;
  return SILENT;
}

int main(int argc, char** argv) {
  const char* type_names[MAX_TYPES];
  while (argc >= 3 && strncmp(argv[1], "--", 2) == 0) {
    if (strcmp(argv[1], "--cover") == 0) {
      if (!peer_cover_parse(argv[2], &cover)) {
        fprintf(stderr, "--cover takes X,Y,W,H\n");
        return 2;
      }
    } else if (strcmp(argv[1], "--type") == 0 && type_count < MAX_TYPES) {
      type_names[type_count++] = argv[2];
    } else {
      fprintf(stderr, "unknown option %s (or more than %d types)\n", argv[1], MAX_TYPES);
      return 2;
    }
    argv += 2;
    argc -= 2;
  }
  int ok = 0;
  int x = 0, y = 0;
  const enum mode mode = argc >= 4 ? parse_mode(argv[3], &ok) : SILENT;
  if (!ok || sscanf(argv[2], "%d,%d", &x, &y) != 2 || (mode == SERVE) != (argc == 5)) {
    fprintf(stderr,
            "usage: drag_peer [--cover X,Y,W,H] [--type TYPE]... WINDOW X,Y "
            "silent|targets|stall-incr|trickle|serve TEXT\n");
    return 2;
  }
  target = (xcb_window_t)strtoul(argv[1], NULL, 0);
  const char* text = mode == SERVE ? argv[4] : "";
  if (type_count == 0) type_names[type_count++] = "UTF8_STRING";

  connection = xcb_connect(NULL, NULL);
  if (xcb_connection_has_error(connection)) {
    fprintf(stderr, "no display\n");
    return 2;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  source = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, source, screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, NULL);
  for (int i = 0; i < type_count; ++i) types[i] = peer_intern(connection, type_names[i]);
  targets_atom = peer_intern(connection, "TARGETS");
  incr_atom = peer_intern(connection, "INCR");
  selection_atom = peer_intern(connection, "XdndSelection");
  const xcb_atom_t status_atom = peer_intern(connection, "XdndStatus");
  const xcb_atom_t finished_atom = peer_intern(connection, "XdndFinished");
  xcb_set_selection_owner(connection, source, selection_atom, XCB_CURRENT_TIME);

  /* Enter with the types in the message, then a move over the point with a copy proposed. */
  send_message("XdndEnter", (uint32_t)XDND_VERSION << 24, types[0],
               type_count > 1 ? types[1] : XCB_ATOM_NONE,
               type_count > 2 ? types[2] : XCB_ATOM_NONE);
  send_message("XdndPosition", 0, ((uint32_t)x << 16) | (uint32_t)y, XCB_CURRENT_TIME,
               peer_intern(connection, "XdndActionCopy"));

  int dropped = 0;
  for (;;) {
    /* No answer to the move within 5 s, or to the drop within 30 s, is a target that hangs. */
    xcb_generic_event_t* event = next_event(dropped ? 30000 : 5000);
    if (!event) {
      printf(dropped ? "no finish\n" : "no status\n");
      fflush(stdout);
      return 1;
    }
    switch (event->response_type & 0x7f) {
      case XCB_CLIENT_MESSAGE: {
        const xcb_client_message_event_t* message = (const xcb_client_message_event_t*)event;
        if (message->type == status_atom && !dropped) {
          const int accepted = (int)(message->data.data32[1] & 1);
          printf("status accepted=%d\n", accepted);
          fflush(stdout);
          send_message("XdndDrop", 0, XCB_CURRENT_TIME, 0, 0);
          dropped = 1;
        } else if (message->type == finished_atom) {
          printf("finished accepted=%d\n", (int)(message->data.data32[1] & 1));
          fflush(stdout);
          free(event);
          return 0;
        }
        break;
      }
      case XCB_SELECTION_REQUEST:
        peer_cover_once(connection, screen->root, &cover);
        answer(mode, (const xcb_selection_request_event_t*)event, text);
        break;
      case XCB_PROPERTY_NOTIFY: {
        const xcb_property_notify_event_t* change = (const xcb_property_notify_event_t*)event;
        if (incr.active && change->window == incr.requestor && change->atom == incr.property &&
            change->state == XCB_PROPERTY_DELETE) {
          next_chunk(mode);
        }
        break;
      }
      default:
        break;
    }
    free(event);
  }
}
