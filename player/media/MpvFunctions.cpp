// The mpv functions this program calls, each forwarding to the library opened at run time (see
// MpvLibrary). Without the library a call ends the program with the reason: the start checks the
// library before anything can call it, so only a library that vanished since gets here.
#include "player/media/MpvLibrary.h"

#include "platform/diagnostics/LogCategories.h"

#include <mpv/client.h>
#include <mpv/render.h>
#include <mpv/render_gl.h>

#include <cstdlib>

namespace {
// Finds a library function by name and gives it the pointer type of its declaration; it never
// returns null. Each forwarder keeps the result in a static local, so the lookup runs once, at
// that forwarder's first call, and other threads arriving meanwhile wait for it.
template <typename Function> Function call(const char* name)
{
    auto function = reinterpret_cast<Function>(MpvLibrary::symbol(name));
    if (!function) {
        qCCritical(lcPlayer, "The mpv media library has no %s: %s", name, MpvLibrary::error().c_str());
        std::abort();
    }
    return function;
}
} // namespace

extern "C" {

// Inside a forwarder, its own name in decltype only supplies the type, so the pointer and the
// forwarder share one signature. The string has to repeat the name exactly, since it is what the
// library is searched for. The number returned holds the major version above the low 16 bits:
// 0x20001 is 2.1.
unsigned long mpv_client_api_version(void)
{
    static const auto function = call<decltype(&mpv_client_api_version)>("mpv_client_api_version");
    return function();
}

// The text belongs to mpv and must not be freed.
const char* mpv_error_string(int error)
{
    static const auto function = call<decltype(&mpv_error_string)>("mpv_error_string");
    return function(error);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data)
{
    static const auto function = call<decltype(&mpv_set_option_string)>("mpv_set_option_string");
    return function(ctx, name, data);
}

// mpv may run the callback on any of its threads, so it should do no more than wake the thread
// that reads the events.
void mpv_set_wakeup_callback(mpv_handle* ctx, void (*cb)(void* d), void* d)
{
    static const auto function = call<decltype(&mpv_set_wakeup_callback)>("mpv_set_wakeup_callback");
    function(ctx, cb, d);
}

// Blocks until the player core has shut down, and the handle is invalid afterwards. A render
// context made from it has to be freed first.
void mpv_terminate_destroy(mpv_handle* ctx)
{
    static const auto function = call<decltype(&mpv_terminate_destroy)>("mpv_terminate_destroy");
    function(ctx);
}

// Data points to a value of the given format, so for a string it is the address of a char pointer.
// The result comes later as an event carrying reply_userdata.
int mpv_set_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format,
                           void* data)
{
    static const auto function = call<decltype(&mpv_set_property_async)>("mpv_set_property_async");
    return function(ctx, reply_userdata, name, format, data);
}

// Has to come before the end of the mpv handle that the context was created from.
void mpv_render_context_free(mpv_render_context* ctx)
{
    static const auto function = call<decltype(&mpv_render_context_free)>("mpv_render_context_free");
    function(ctx);
}

int mpv_initialize(mpv_handle* ctx)
{
    static const auto function = call<decltype(&mpv_initialize)>("mpv_initialize");
    return function(ctx);
}

// The result can be null, for one when the LC_NUMERIC locale is not "C", which a Qt application
// may have changed at its start.
mpv_handle* mpv_create(void)
{
    static const auto function = call<decltype(&mpv_create)>("mpv_create");
    return function();
}

// The event returned stays valid only until the next call on the same handle. A timeout of 0
// polls, and a negative one waits without limit.
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout)
{
    static const auto function = call<decltype(&mpv_wait_event)>("mpv_wait_event");
    return function(ctx, timeout);
}

int mpv_set_option(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    static const auto function = call<decltype(&mpv_set_option)>("mpv_set_option");
    return function(ctx, name, format, data);
}

int mpv_request_log_messages(mpv_handle* ctx, const char* min_level)
{
    static const auto function = call<decltype(&mpv_request_log_messages)>("mpv_request_log_messages");
    return function(ctx, min_level);
}

// Like the wakeup callback, this one may run on a foreign thread and must not call mpv itself; it
// can only schedule the drawing.
void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback,
                                            void* callback_ctx)
{
    static const auto function =
        call<decltype(&mpv_render_context_set_update_callback)>("mpv_render_context_set_update_callback");
    function(ctx, callback, callback_ctx);
}

// The parameter list has no length and ends at an entry of type 0.
int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params)
{
    static const auto function = call<decltype(&mpv_render_context_render)>("mpv_render_context_render");
    return function(ctx, params);
}

// On success the caller owns the context left in res and gives it back through
// mpv_render_context_free().
int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params)
{
    static const auto function = call<decltype(&mpv_render_context_create)>("mpv_render_context_create");
    return function(res, mpv, params);
}

// Changes arrive as events carrying reply_userdata, which is how the receiver tells its observed
// properties apart.
int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format)
{
    static const auto function = call<decltype(&mpv_observe_property)>("mpv_observe_property");
    return function(mpv, reply_userdata, name, format);
}

// A negative result means the request was not accepted and no reply event follows.
int mpv_get_property_async(mpv_handle* ctx, uint64_t reply_userdata, const char* name, mpv_format format)
{
    static const auto function = call<decltype(&mpv_get_property_async)>("mpv_get_property_async");
    return function(ctx, reply_userdata, name, format);
}

int mpv_command_node_async(mpv_handle* ctx, uint64_t reply_userdata, mpv_node* args)
{
    static const auto function = call<decltype(&mpv_command_node_async)>("mpv_command_node_async");
    return function(ctx, reply_userdata, args);
}

// For memory that mpv allocated; free() or delete must not be used on it.
void mpv_free(void* data)
{
    static const auto function = call<decltype(&mpv_free)>("mpv_free");
    function(data);
}

// Releases what the node refers to, not the node structure itself, which stays with the caller.
void mpv_free_node_contents(mpv_node* node)
{
    static const auto function = call<decltype(&mpv_free_node_contents)>("mpv_free_node_contents");
    function(node);
}

} // extern "C"
