// The /rest/v1 route table: the ai_generations table with row-level security.
#pragma once

#include <string>

#include <httplib.h>

#include "account/auth_service.hpp"
#include "account/table_store.hpp"

namespace kivora::services {

void registerTableRoutes(httplib::Server& server, AuthService& auth, TableStore& tables, std::string publishableKey);

}  // namespace kivora::services
