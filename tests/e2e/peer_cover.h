/* The cover a hostile X peer of the end-to-end tests lays once over part of the screen: a magenta
 * window for 150 ms, then "uncovered" on a line of its own once the window is gone. What lay
 * below shows again only if its program repaints while the peer keeps it waiting.
 *
 * Shared by selection_owner.c and drag_peer.c; each has one connection and one cover. */
#pragma once

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <xcb/xcb.h>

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
