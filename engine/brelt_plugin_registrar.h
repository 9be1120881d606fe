// What a native plug-in sees of the engine: named message channels and the view's window.
// A message is an encoded method call (see MethodCodec.h); every message gets exactly one reply.
#ifndef BRELT_PLUGIN_REGISTRAR_H
#define BRELT_PLUGIN_REGISTRAR_H

#include "brelt_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BreltMessageResponse* BreltMessageResponseRef;

typedef void (*BreltMessageHandler)(const uint8_t* message, size_t size, BreltMessageResponseRef response,
                                    void* user_data);
typedef void (*BreltReplyHandler)(const uint8_t* reply, size_t size, void* user_data);

// Replaces the handler of a channel; a null handler removes it.
BRELT_ENGINE_API void brelt_registrar_set_message_handler(BreltPluginRegistrarRef registrar, const char* channel,
                                                          BreltMessageHandler handler, void* user_data);
BRELT_ENGINE_API BreltNativeWindow brelt_registrar_get_window(BreltPluginRegistrarRef registrar);

// Sends the reply and frees the response. An empty reply means the method is not implemented.
// May be called later than the handler's return, but only on the engine's thread.
// A response still open when the engine is destroyed is answered empty and freed then; it must not
// be sent afterwards.
BRELT_ENGINE_API void brelt_message_response_send(BreltMessageResponseRef response, const uint8_t* reply,
                                                  size_t size);

// Sends a message to the handler of a channel. The reply handler always runs exactly once, later on
// the engine's thread; with an empty reply when nobody handles the channel.
BRELT_ENGINE_API void brelt_engine_send_message(BreltEngineRef engine, const char* channel, const uint8_t* message,
                                                size_t size, BreltReplyHandler reply_handler, void* user_data);

#ifdef __cplusplus
}
#endif

#endif
