/* What the hostile X peers of the end-to-end tests (selection_owner.c, drag_peer.c) share: atoms,
 * the answer to a selection request, and the cover.
 *
 * The cover is a magenta window laid once over part of the screen for 150 ms, then "uncovered" on
 * a line of its own once the window is gone. What lay below shows again only if its program
 * repaints while the peer keeps it waiting. */
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <xcb/xcb.h>

static inline xcb_atom_t peer_intern(xcb_connection_t* connection, const char* name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, (uint16_t)strlen(name), name), NULL);
  xcb_atom_t atom = reply ? reply->atom : XCB_ATOM_NONE;
  free(reply);
  return atom;
}

/* Tells the requestor that its request is answered in the property (XCB_ATOM_NONE: refused). */
static inline void peer_notify(xcb_connection_t* connection,
                               const xcb_selection_request_event_t* request,
                               xcb_atom_t property) {
  xcb_selection_notify_event_t event;
  memset(&event, 0, sizeof event);
  event.response_type = XCB_SELECTION_NOTIFY;
  event.time = request->time;
  event.requestor = request->requestor;
  event.selection = request->selection;
  event.target = request->target;
  event.property = property;
  xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT, (const char*)&event);
  xcb_flush(connection);
}

/* Where the cover goes; no cover when its width is zero. */
struct peer_cover {
  int x, y, width, height;
};

/* Reads "X,Y,W,H"; false when the text is not that. */
static inline int peer_cover_parse(const char* text, struct peer_cover* cover) {
  return sscanf(text, "%d,%d,%d,%d", &cover->x, &cover->y, &cover->width, &cover->height) == 4;
}

/* Lays the cover the first time it is called, and never again. */
static inline void peer_cover_once(xcb_connection_t* connection, xcb_window_t root,
                                   struct peer_cover* cover) {
  if (cover->width <= 0) return;
  xcb_window_t window = xcb_generate_id(connection);
  uint32_t values[2] = {0xFF00FF, 1}; /* background pixel, override-redirect */
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, (int16_t)cover->x,
                    (int16_t)cover->y, (uint16_t)cover->width, (uint16_t)cover->height, 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(connection, window);
  xcb_flush(connection);
  struct timespec shown = {0, 150 * 1000 * 1000};
  nanosleep(&shown, NULL);
  xcb_destroy_window(connection, window);
  free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), NULL));
  printf("uncovered\n");
  fflush(stdout);
  cover->width = 0;
}
