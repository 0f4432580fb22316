// xclose TITLE: asks the top-level window whose name is TITLE to close, as its close box would
// (WM_DELETE_WINDOW). Exits 1 when no such window is shown.
// xclose --maximise TITLE: asks the window manager to maximise that window, as its maximise box or a
// double click on its title would (_NET_WM_STATE); --fullscreen TITLE: to show it full screen.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  XcbReply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name),
                            nullptr),
      &std::free);
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::string Property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
  XcbReply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 1024), nullptr), &std::free);
  if (!reply) {
    return {};
  }
  return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                     static_cast<size_t>(xcb_get_property_value_length(reply.get())));
}

// Qt's hidden client-leader window carries the application's name too; only a shown window counts.
bool Viewable(xcb_connection_t* c, xcb_window_t w) {
  XcbReply<xcb_get_window_attributes_reply_t> reply(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr), &std::free);
  return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Depth-first: a window manager may have put the client window inside a frame.
xcb_window_t Find(xcb_connection_t* c, xcb_window_t parent, const std::string& title, xcb_atom_t netName,
                  xcb_atom_t utf8) {
  XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr),
                                        &std::free);
  if (!tree) {
    return XCB_WINDOW_NONE;
  }
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    if (Viewable(c, children[i]) && (Property(c, children[i], netName, utf8) == title ||
                                     Property(c, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING) == title)) {
      return children[i];
    }
    if (const xcb_window_t found = Find(c, children[i], title, netName, utf8); found != XCB_WINDOW_NONE) {
      return found;
    }
  }
  return XCB_WINDOW_NONE;
}

}  // namespace

int main(int argc, char* argv[]) {
  const bool maximise = argc == 3 && std::strcmp(argv[1], "--maximise") == 0;
  const bool fullScreen = argc == 3 && std::strcmp(argv[1], "--fullscreen") == 0;
  if (argc != 2 && !maximise && !fullScreen) {
    std::fprintf(stderr, "usage: xclose [--maximise | --fullscreen] TITLE\n");
    return 2;
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "xclose: no display\n");
    return 2;
  }
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  const xcb_window_t window = Find(c, root, argv[argc - 1], Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING"));
  if (window == XCB_WINDOW_NONE) {
    xcb_disconnect(c);
    return 1;
  }
  xcb_client_message_event_t event{};
  event.response_type = XCB_CLIENT_MESSAGE;
  event.format = 32;
  event.window = window;
  if (maximise || fullScreen) {
    constexpr uint32_t kAdd = 1;
    event.type = Atom(c, "_NET_WM_STATE");
    event.data.data32[0] = kAdd;
    event.data.data32[1] = Atom(c, maximise ? "_NET_WM_STATE_MAXIMIZED_VERT" : "_NET_WM_STATE_FULLSCREEN");
    event.data.data32[2] = maximise ? Atom(c, "_NET_WM_STATE_MAXIMIZED_HORZ") : xcb_atom_t{XCB_ATOM_NONE};
    event.data.data32[3] = 1;  // from a normal program
    xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
  } else {
    event.type = Atom(c, "WM_PROTOCOLS");
    event.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
  }
  // A round trip, not a mere flush: a request still unread when the connection closes can be lost.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  xcb_disconnect(c);
  return 0;
}
