// The backend API under /api: card generation and account deletion.
#pragma once

#include <memory>

#include <httplib.h>

#include "account/auth_service.hpp"
#include "account/table_store.hpp"
#include "services.hpp"

namespace kivora::services {

void registerBackendRoutes(httplib::Server& server, AuthService& auth, TableStore& tables,
                           std::shared_ptr<CardGenerator> generator);

}  // namespace kivora::services
