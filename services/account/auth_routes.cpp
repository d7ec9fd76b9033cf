/*
 * Maps HTTP requests under one base path onto AuthService calls and turns the results into JSON,
 * redirects or errors. JSON endpoints parse the body first and pass the result to answer, while
 * the endpoints for a signed-in user authenticate the bearer token before anything else. Endpoints
 * a browser navigates to reply with a Location header instead, and for verify and callback the
 * service folds failures into that address. The handlers keep no state except a reference to the
 * service.
 */
#include "account/auth_routes.hpp"

#include "common/http.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

constexpr const char* kBase = "/auth/v1";

std::string path(const char* suffix) { return std::string(kBase) + suffix; }

// Result must hold a JSON value when it succeeds and an ApiError when it fails. A Result<void> has
// no value to send, which is why logout writes its own reply.
template <typename Result>
void answer(const httplib::Request& req, httplib::Response& res, const Result& result) {
    if (result) {
        http::sendJson(res, 200, *result);
    } else {
        http::sendAuthError(req, res, result.error());
    }
}

// The location is sent as given, so whoever builds it must already have encoded the values inside
// it.
void redirect(httplib::Response& res, int status, const std::string& location) {
    res.status = status;
    res.set_header("Location", location);
}

}  // namespace

// The handlers capture auth by reference, so it must outlive the server. httplib runs handlers on
// worker threads, so calls into auth can overlap.
void registerAuthRoutes(httplib::Server& server, AuthService& auth) {
    server.Post(path("/signup"), [&auth](const httplib::Request& req, httplib::Response& res) {
        if (auto body = http::jsonObjectBody(req, res))
            answer(req, res, auth.signUp(*body, req.get_param_value("redirect_to")));
    });

    server.Post(path("/verify"), [&auth](const httplib::Request& req, httplib::Response& res) {
        if (auto body = http::jsonObjectBody(req, res)) answer(req, res, auth.verifyCode(*body));
    });

    server.Get(path("/verify"), [&auth](const httplib::Request& req, httplib::Response& res) {
        // 303 makes the browser fetch the target with GET. verifyLink returns an address for
        // failures too, so there is no error branch.
        redirect(res, 303,
                 auth.verifyLink(req.get_param_value("token"), req.get_param_value("type"),
                                 req.get_param_value("redirect_to")));
    });

    server.Post(path("/resend"), [&auth](const httplib::Request& req, httplib::Response& res) {
        if (auto body = http::jsonObjectBody(req, res))
            answer(req, res, auth.resend(*body, req.get_param_value("redirect_to")));
    });

    server.Post(path("/recover"), [&auth](const httplib::Request& req, httplib::Response& res) {
        if (auto body = http::jsonObjectBody(req, res))
            answer(req, res, auth.recover(*body, req.get_param_value("redirect_to")));
    });

    server.Post(path("/token"), [&auth](const httplib::Request& req, httplib::Response& res) {
        auto body = http::jsonObjectBody(req, res);
        if (!body) return;
        // The grant type comes from the request parameters, not from the JSON body. The body is
        // checked first, so a malformed one is answered before an unknown grant type is.
        const std::string grant = req.get_param_value("grant_type");
        if (grant == "password") {
            // The peer address is passed along because passwordGrant counts failures per address
            // as well as per e-mail.
            answer(req, res, auth.passwordGrant(*body, req.remote_addr));
        } else if (grant == "refresh_token") {
            answer(req, res, auth.refreshGrant(*body));
        } else if (grant == "pkce") {
            answer(req, res, auth.pkceGrant(*body));
        } else {
            http::sendAuthError(req, res, ApiError::make(400, "unsupported_grant_type", "unsupported_grant_type"));
        }
    });

    server.Get(path("/user"), [&auth](const httplib::Request& req, httplib::Response& res) {
        const auto principal = auth.authenticate(http::bearerToken(req));
        if (!principal) return http::sendAuthError(req, res, principal.error());
        answer(req, res, auth.user(*principal));
    });

    server.Put(path("/user"), [&auth](const httplib::Request& req, httplib::Response& res) {
        const auto principal = auth.authenticate(http::bearerToken(req));
        if (!principal) return http::sendAuthError(req, res, principal.error());
        // The body is parsed only after the token has been accepted, so an unauthenticated caller
        // gets the authentication error whatever was sent.
        if (auto body = http::jsonObjectBody(req, res)) answer(req, res, auth.updateUser(*principal, *body));
    });

    server.Post(path("/logout"), [&auth](const httplib::Request& req, httplib::Response& res) {
        const auto principal = auth.authenticate(http::bearerToken(req));
        if (!principal) return http::sendAuthError(req, res, principal.error());
        // A missing scope parameter arrives as an empty string, and its meaning is left to the
        // session code.
        const auto result = auth.logout(*principal, req.get_param_value("scope"));
        if (!result) return http::sendAuthError(req, res, result.error());
        res.status = 204;
    });

    // A browser navigation: errors go back to the application as a redirect when the target is one of ours.
    server.Get(path("/authorize"), [&auth](const httplib::Request& req, httplib::Response& res) {
        const std::string redirectTo = req.get_param_value("redirect_to");
        const auto result =
            auth.authorize(req.get_param_value("provider"), redirectTo, req.get_param_value("scopes"),
                           req.get_param_value("code_challenge"), req.get_param_value("code_challenge_method"));
        if (result) return redirect(res, 302, *result);
        // redirectOrDefault hands its argument back only when it is on the allow list or equals
        // the default, so equality is the permission test. An unlisted target comes back as a
        // different address, and the error is then sent as a plain response.
        if (!redirectTo.empty() && auth.redirectOrDefault(redirectTo) == redirectTo) {
            const std::string separator = redirectTo.find('?') == std::string::npos ? "?" : "&";
            return redirect(res, 302,
                            redirectTo + separator +
                                "error=invalid_request&error_code=" + http::urlEncode(result.error().code) +
                                "&error_description=" + http::urlEncode(result.error().message));
        }
        http::sendAuthError(req, res, result.error());
    });

    server.Get(path("/callback"), [&auth](const httplib::Request& req, httplib::Response& res) {
        std::string error = req.get_param_value("error_description");
        // The description is preferred as the fuller text. If both parameters are absent the
        // string stays empty, which providerCallback reads as no error from the provider.
        if (error.empty()) error = req.get_param_value("error");
        redirect(res, 302, auth.providerCallback(req.get_param_value("state"), req.get_param_value("code"), error));
    });

    server.Get(path("/health"), [](const httplib::Request&, httplib::Response& res) {
        http::sendJson(res, 200, {{"name", "kivora-services"}, {"description", "Kivora's local account service"}});
    });

    server.Get(path("/settings"), [&auth](const httplib::Request&, httplib::Response& res) {
        // Only the google flag depends on the configured providers; the other values are fixed and
        // have to be edited here if those features change.
        http::sendJson(res, 200,
                       {{"external", {{"email", true}, {"google", auth.hasProvider("google")}, {"phone", false}}},
                        {"disable_signup", false},
                        {"mailer_autoconfirm", false},
                        {"phone_autoconfirm", false}});
    });
}

}  // namespace kivora::services
