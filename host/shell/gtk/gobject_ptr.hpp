/*
 * Pairs each kind of GLib handle with its matching release function. std::unique_ptr skips the
 * deleter for null, so the result of a failed call or an unset GError can be wrapped unchecked.
 */
#pragma once
// Owning pointers for GLib and GObject handles.

#include <memory>

#include <glib-object.h>

namespace kivora {

// Gives up one reference; wrapping a pointer adds none.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
    void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

struct GBytesUnref {
    void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

struct GErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

}  // namespace kivora
