#pragma once
// Commands that take a file's bytes (a package dropped on the page), sent to
// the application's own scheme rather than to the script message handler,
// which cannot carry bytes: the page's
//   fetch("/ipc/<command>?args=<JSON of the other arguments>", {method: "POST", body: bytes})
// reaches the host as a request for kivora-app://app/ipc/<command>, whose body
// is the command's byte argument taken as it is. The reply is the command's
// JSON result (200), or {"error": message} when the command could not run.
// Browser mode's bridge answers the same request.

#include <webkit2/webkit2.h>

#include "dispatcher.hpp"

namespace kivora {

inline constexpr const char* kCommandPathPrefix = "/ipc/";

// Answers a POST to the scheme (main thread; the reply follows once the command ran).
void answerCommandRequest(WebKitURISchemeRequest* request, CommandDispatcher* commands);

}  // namespace kivora
