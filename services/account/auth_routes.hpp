// The /auth/v1 route table.
#pragma once

#include <httplib.h>

#include "account/auth_service.hpp"

namespace kivora::services {

void registerAuthRoutes(httplib::Server& server, AuthService& auth);

}  // namespace kivora::services
