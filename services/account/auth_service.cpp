/*
 * Carries out sign-up, e-mailed codes and links, token grants, password recovery, provider sign-in
 * and profile changes over a shared user store. Codes, links and OAuth states go out in raw form,
 * while the store keeps a hash that the matching step recomputes: verifyCode, verifyLink,
 * pkceGrant or providerCallback. Store calls need a DatabaseLock, but password hashing and the
 * provider exchange run without it, so records are read again once it is retaken. A sign-in ends
 * either in sessions_.open or in a one-time code that pkceGrant later swaps for a session.
 */
#include "account/auth_service.hpp"

#include <algorithm>

#include "account/auth_input.hpp"
#include "account/auth_protocol.hpp"
#include "common/crypto.hpp"
#include "common/http.hpp"

namespace kivora::services {

using nlohmann::json;
using namespace token_kind;

namespace {

ApiError alreadyRegistered() { return ApiError::make(422, "user_already_exists", "User already registered"); }

// Following an e-mailed code or link proves the address.
json verifiedMetadata(json metadata) {
    // The parameter is a copy, so the caller's record keeps its old flag until the store is
    // updated.
    metadata["email_verified"] = true;
    return metadata;
}

// The code and the link travel in one message and stand for one confirmation, so using or
// replacing either must void both.
void deleteSignupTokens(UserStore& users, const DatabaseLock& lock, const std::string& userId) {
    users.deleteTokensOfUser(lock, userId, kSignupCode);
    users.deleteTokensOfUser(lock, userId, kSignupLink);
}

}  // namespace

// Members are initialised in the order the class declares them, not the order written here.
// users_, settings_ and now_ must therefore be declared before sessions_ and signIns_, which are
// built from them. An empty clock falls back to the system clock.
AuthService::AuthService(Database& db, Outbox& outbox, AuthSettings settings,
                         std::vector<std::shared_ptr<OAuthProvider>> providers, Clock clock)
    : outbox_(outbox),
      settings_(std::move(settings)),
      now_(clock ? std::move(clock) : systemClock()),
      users_(db),
      sessions_(users_, settings_, now_),
      signIns_({.failuresPerAccount = settings_.failuresPerEmail,
                .failuresPerAddress = settings_.failuresPerAddress,
                .window = settings_.failureWindow},
               now_) {
    // std::move is only a cast here; the pointer is emptied inside the assignment, after name()
    // has supplied the key. A later provider with the same name replaces the earlier one.
    for (auto& provider : providers) providers_[provider->name()] = std::move(provider);
}

// Matching is by the whole string, so a listed address with an extra path or query does not count.
// An empty or unlisted request yields the first allowed address, or baseUrl when the list is
// empty.
std::string AuthService::redirectOrDefault(const std::string& requested) const {
    const auto& allowed = settings_.allowedRedirects;
    if (!requested.empty() && std::find(allowed.begin(), allowed.end(), requested) != allowed.end()) return requested;
    return allowed.empty() ? settings_.baseUrl : allowed.front();
}

// Mixing in the kind stops a token of one kind from matching another. Signup codes use the user id
// as scope because their few digits can coincide between users; links use an empty scope because
// they are looked up before the user is known. Changing jwtSecret makes outstanding tokens
// unmatchable.
std::string AuthService::tokenHash(const std::string& kind, const std::string& scope, const std::string& token) const {
    return crypto::hex(crypto::hmacSha256(settings_.jwtSecret, kind + ":" + scope + ":" + token));
}

// Returns the raw code for the redirect and stores only its SHA-256 as the row's id, which
// pkceGrant recomputes. authMethod is kept so that the session opened later records how the user
// really signed in.
std::string AuthService::issueAuthCode(const DatabaseLock& lock, const std::string& userId, const std::string& provider,
                                       const std::string& challenge, const std::string& method,
                                       const std::string& redirectTo, const std::string& authMethod) {
    const std::string code = crypto::uuidV4();
    users_.insertFlowState(lock, FlowState{.id = crypto::hex(crypto::sha256(code)),
                                           .userId = userId,
                                           .provider = provider,
                                           .codeChallenge = challenge,
                                           .codeChallengeMethod = method,
                                           .redirectTo = redirectTo,
                                           .authMethod = authMethod,
                                           .createdAt = now_()});
    return code;
}

// ---- sign-up and e-mailed codes -------------------------------------------------------------

// Replaces any earlier code and link of the user.
void AuthService::issueSignupCode(const DatabaseLock& lock, const UserRecord& user, const json& body,
                                  const std::string& redirectTo) {
    const std::int64_t now = now_();
    const std::string code = crypto::randomDigits(kCodeDigits);
    const std::string link = crypto::randomToken(32);
    // The target is resolved before it is stored or mailed, so the row and the message carry an
    // allowed address or the default, not the raw request.
    const std::string redirect = redirectOrDefault(redirectTo);
    const std::string challenge = http::stringField(body, "code_challenge");
    const auto method = normaliseChallengeMethod(http::stringField(body, "code_challenge_method"));
    // Both parts are needed. Without them the row stores neither, and verifyLink answers with a
    // session in the fragment instead of a code.
    const bool pkce = method && !challenge.empty();

    // Done as one transaction so that a failure cannot remove the old code and link without
    // putting the new pair in place.
    users_.transaction(lock, [&] {
        deleteSignupTokens(users_, lock, user.id);
        users_.insertToken(lock, OneTimeToken{.tokenHash = tokenHash(kSignupCode, user.id, code),
                                              .userId = user.id,
                                              .kind = kSignupCode,
                                              .expiresAt = now + kCodeLifetimeMillis});
        users_.insertToken(lock, OneTimeToken{.tokenHash = tokenHash(kSignupLink, "", link),
                                              .userId = user.id,
                                              .kind = kSignupLink,
                                              .expiresAt = now + kLinkLifetimeMillis,
                                              .redirectTo = redirect,
                                              .codeChallenge = pkce ? std::optional(challenge) : std::nullopt,
                                              .codeChallengeMethod = pkce ? method : std::nullopt});
        users_.setConfirmationSentAt(lock, user.id, now);
    });

    const std::string address =
        settings_.baseUrl + "/auth/v1/verify?token=" + link + "&type=signup&redirect_to=" + http::urlEncode(redirect);
    // Sent only after the transaction, so no message goes out for tokens that failed to be stored.
    // The raw code and link exist just in this call and the message; they cannot be recovered from
    // the stored hashes.
    outbox_.send(OutboxMessage{
        .recipient = user.email,
        .subject = "Your Kivora confirmation code",
        .body = "Your Kivora confirmation code is " + code +
                ".\n\nEnter it in Kivora to finish creating your account. It is valid for one hour.\n"
                "You can also confirm by opening this link on this computer:\n" +
                address + "\n\nIf you did not sign up for Kivora, ignore this message.",
        .kind = "signup-code",
        .secret = code,
        .file = {},
    });
}

// Creates an unconfirmed account or refreshes one, then mails a code. The address is looked up
// twice: once to avoid hashing for a registered address, and again after hashing, because another
// request may have created or confirmed the account meanwhile.
AuthService::Result<json> AuthService::signUp(const json& body, const std::string& redirectTo) {
    const std::string email = normaliseEmail(http::stringField(body, "email"));
    const std::string password = http::stringField(body, "password");
    if (email.empty()) return std::unexpected(protocol::validationFailed("To signup, please provide your email"));
    if (!validEmail(email)) return std::unexpected(protocol::invalidEmail());
    if (auto problem = passwordProblem(password)) return std::unexpected(*problem);
    // Data that is not an object is ignored here, whereas updateUser refuses it.
    const json data = body.contains("data") && body["data"].is_object() ? body["data"] : json::object();

    {
        const auto lock = users_.lock();
        const auto existing = users_.findByEmail(lock, email);
        if (existing && existing->emailConfirmedAt) return std::unexpected(alreadyRegistered());
    }
    const auto hash = passwords_.hash(password);  // slow; done without the lock
    if (!hash) return std::unexpected(protocol::hashingFailed());

    const auto lock = users_.lock();
    const auto existing = users_.findByEmail(lock, email);
    if (existing && existing->emailConfirmedAt) return std::unexpected(alreadyRegistered());

    const std::int64_t now = now_();
    // A repeated sign-up keeps the first id, so rows that refer to the user stay valid.
    const std::string id = existing ? existing->id : crypto::uuidV4();
    json metadata = existing ? existing->metadata : json::object();
    // The client's data is merged first and the reserved keys are written after it. In the other
    // order, a client could send email_verified as true in data and have it kept.
    for (const auto& [key, value] : data.items()) metadata[key] = value;
    metadata["email"] = email;
    metadata["email_verified"] = false;
    metadata["phone_verified"] = false;
    metadata["sub"] = id;

    if (existing) {
        // An unconfirmed sign-up may be repeated: the newest password and name count.
        users_.transaction(lock, [&] {
            users_.setPasswordHash(lock, id, *hash);
            users_.setMetadata(lock, id, metadata, now);
        });
    } else {
        users_.insert(lock, UserRecord{.id = id,
                                       .email = email,
                                       .passwordHash = *hash,
                                       .provider = "email",
                                       .metadata = metadata,
                                       .createdAt = now,
                                       .updatedAt = now});
    }
    // Read back from the store so that both branches hand on the saved record.
    issueSignupCode(lock, users_.findById(lock, id).value(), body, redirectTo);
    // Read once more because issueSignupCode has just set the confirmation time, which belongs in
    // the reply.
    return protocol::userJson(users_.findById(lock, id).value());
}

// Accepts the digits from the sign-up message and opens a session. The lock is held from lookup to
// session, so two requests cannot both use one code or lose a failed attempt between reading and
// counting it.
AuthService::Result<json> AuthService::verifyCode(const json& body) {
    const std::string type = http::stringField(body, "type");
    if (type != "signup" && type != "email")
        return std::unexpected(protocol::validationFailed("Verify requires a verification type of signup or email"));
    const std::string email = normaliseEmail(http::stringField(body, "email"));
    const std::string token = http::stringField(body, "token");
    if (email.empty() || token.empty())
        return std::unexpected(protocol::validationFailed("Verify requires an email and a token"));

    const auto lock = users_.lock();
    const auto user = users_.findByEmail(lock, email);
    if (!user) return std::unexpected(protocol::otpExpired());
    const auto stored = users_.findTokenOfUser(lock, user->id, kSignupCode);
    if (!stored) return std::unexpected(protocol::otpExpired());
    const std::int64_t now = now_();

    // A code is already expired at the exact millisecond of expiresAt: with expiresAt 5000 it
    // works at 4999 and fails at 5000.
    if (stored->expiresAt <= now || stored->failedAttempts >= kCodeMaxFailures) {
        users_.deleteToken(lock, stored->tokenHash);
        return std::unexpected(protocol::otpExpired());
    }
    // The submitted token is hashed with this user's id before comparing, so another user's code
    // does not match even when its digits are the same.
    if (!crypto::constantTimeEqual(tokenHash(kSignupCode, user->id, token), stored->tokenHash)) {
        // failedAttempts was read before this try, hence the + 1. With a limit of 5, for instance,
        // a stored count of 4 makes this wrong guess the fifth, and the code is deleted rather
        // than counted again.
        if (stored->failedAttempts + 1 >= kCodeMaxFailures) {
            users_.deleteToken(lock, stored->tokenHash);
        } else {
            users_.countFailedAttempt(lock, stored->tokenHash);
        }
        return std::unexpected(protocol::otpExpired());
    }

    users_.transaction(lock, [&] {
        // The tokens go in the same transaction as the confirmation, so a confirmed address is not
        // left with a usable code, nor a spent code with an unconfirmed address.
        deleteSignupTokens(users_, lock, user->id);
        users_.confirmEmail(lock, user->id, verifiedMetadata(user->metadata), now);
    });
    return sessions_.open(lock, user->id, "otp");
}

AuthService::Result<json> AuthService::resend(const json& body, const std::string& redirectTo) {
    if (http::stringField(body, "type") != "signup")
        return std::unexpected(
            protocol::validationFailed("Missing one of these types: signup, email_change, sms, phone_change"));
    const std::string email = normaliseEmail(http::stringField(body, "email"));
    if (!validEmail(email)) return std::unexpected(protocol::invalidEmail());
    const auto lock = users_.lock();
    const auto user = users_.findByEmail(lock, email);
    // Unknown and already confirmed addresses fall through to the same empty object, so the reply
    // does not reveal which case applied. A message that is sent voids the earlier code and link.
    if (user && !user->emailConfirmedAt) issueSignupCode(lock, *user, body, redirectTo);
    return json::object();
}

// ---- token grants --------------------------------------------------------------------------

AuthService::Result<json> AuthService::passwordGrant(const json& body, const std::string& clientAddress) {
    const std::string email = normaliseEmail(http::stringField(body, "email"));
    const std::string password = http::stringField(body, "password");
    if (email.empty()) return std::unexpected(protocol::validationFailed("missing email or phone"));
    // Checked before any hashing, so a blocked caller does not cost a slow password check.
    if (signIns_.blocked(email, clientAddress)) return std::unexpected(protocol::rateLimited());

    std::optional<UserRecord> user;
    {
        const auto lock = users_.lock();
        // The record is copied out so that the slow verification below runs without holding the
        // lock.
        user = users_.findByEmail(lock, email);
    }
    // An unknown address, or an account that has no password, is checked against a decoy hash, so
    // it costs a verification like any other and does not stand out by answering quickly.
    const std::string& hash = user && user->passwordHash ? *user->passwordHash : passwords_.decoy();
    // verify comes first because && stops at the first false operand; testing user first would
    // skip the hashing. The later operands turn even a match with the decoy into a failure.
    const bool ok = passwords_.verify(hash, password) && user && user->passwordHash;
    if (!ok) {
        signIns_.recordFailure(email, clientAddress);
        return std::unexpected(protocol::invalidCredentials());
    }
    signIns_.recordSuccess(email);
    // Reported only once the password has proved right; a caller with a wrong one gets the general
    // credentials error and learns nothing about confirmation.
    if (!user->emailConfirmedAt)
        return std::unexpected(ApiError::make(400, "email_not_confirmed", "Email not confirmed"));
    const auto lock = users_.lock();
    if (!users_.findById(lock, user->id)) return std::unexpected(protocol::invalidCredentials());  // deleted meanwhile
    return sessions_.open(lock, user->id, "password");
}

AuthService::Result<json> AuthService::refreshGrant(const json& body) {
    return sessions_.refresh(http::stringField(body, "refresh_token"));
}

AuthService::Result<json> AuthService::pkceGrant(const json& body) {
    const std::string code = http::stringField(body, "auth_code");
    const std::string verifier = http::stringField(body, "code_verifier");
    if (code.empty() || verifier.empty())
        return std::unexpected(
            protocol::validationFailed("invalid request: both auth code and code verifier should be non-empty"));
    const auto lock = users_.lock();
    // The row's id is the SHA-256 of the code, as issueAuthCode stored it.
    const auto flow = users_.findAuthCode(lock, crypto::hex(crypto::sha256(code)));
    if (!flow)
        return std::unexpected(
            ApiError::make(404, "flow_state_not_found", "invalid flow state, no valid flow state found"));
    // An authorisation code is good for one attempt, whatever its outcome.
    users_.deleteFlowState(lock, flow->id);
    // The row is already gone at this point, so an expired code or a wrong verifier means starting
    // the sign-in again. With a creation time of 1000 and a lifetime of 500, the code fails from
    // 1500 on.
    if (flow->createdAt + kFlowLifetimeMillis <= now_())
        return std::unexpected(ApiError::make(422, "flow_state_expired", "invalid flow state, flow state has expired"));
    if (!challengeMatches(flow->codeChallenge, flow->codeChallengeMethod, verifier))
        return std::unexpected(
            ApiError::make(400, "bad_code_verifier", "code challenge does not match previously saved code verifier"));
    // userId is dereferenced unchecked: rows written by issueAuthCode carry one, while the state
    // rows from authorize do not, so findAuthCode must not return the latter.
    return sessions_.open(lock, *flow->userId, flow->authMethod);
}

// ---- password recovery and e-mailed links ---------------------------------------------------

AuthService::Result<json> AuthService::recover(const json& body, const std::string& redirectTo) {
    const std::string email = normaliseEmail(http::stringField(body, "email"));
    if (!validEmail(email)) return std::unexpected(protocol::invalidEmail());
    const auto lock = users_.lock();
    const auto user = users_.findByEmail(lock, email);
    if (!user) return json::object();  // the same answer whether or not the address is known

    const std::string token = crypto::randomToken(32);
    const std::string redirect = redirectOrDefault(redirectTo);
    const std::int64_t now = now_();
    users_.transaction(lock, [&] {
        // Only the newest recovery link stays usable, since each request removes the earlier ones
        // in the transaction that adds its own.
        users_.deleteTokensOfUser(lock, user->id, kRecoveryLink);
        users_.insertToken(lock, OneTimeToken{.tokenHash = tokenHash(kRecoveryLink, "", token),
                                              .userId = user->id,
                                              .kind = kRecoveryLink,
                                              .expiresAt = now + kLinkLifetimeMillis,
                                              .redirectTo = redirect});
        users_.setRecoverySentAt(lock, user->id, now);
    });
    const std::string link = settings_.baseUrl + "/auth/v1/verify?token=" + token +
                             "&type=recovery&redirect_to=" + http::urlEncode(redirect);
    // Here secret holds the whole link, whereas the sign-up message puts the bare code there.
    outbox_.send(OutboxMessage{
        .recipient = email,
        .subject = "Reset your Kivora password",
        .body = "Open this link on this computer to choose a new Kivora password:\n" + link +
                "\n\nThe link works once and expires in one hour. If you did not ask for it, ignore this message.",
        .kind = "recovery-link",
        .secret = link,
        .file = {},
    });
    return json::object();
}

// Returns the address to send the browser to, on failure as well as success. A signup link sent
// with a challenge yields a code in the query; other valid links yield a session in the fragment.
std::string AuthService::verifyLink(const std::string& token, const std::string& type, const std::string& redirectTo) {
    // An unrecognised type leaves kind empty, which leaves hash empty and link unset, so it ends
    // in the same error redirect as an expired link.
    const std::string kind = type == "recovery" ? kRecoveryLink : type == "signup" ? kSignupLink : "";
    const std::string hash = kind.empty() || token.empty() ? "" : tokenHash(kind, "", token);
    const auto lock = users_.lock();
    const auto link = hash.empty() ? std::nullopt : users_.findToken(lock, hash, kind);

    // A requested target that is not allowed falls back to the one the link was sent with.
    const std::string requested = redirectOrDefault(redirectTo);
    // requested equals redirectTo only if the caller's target was accepted. If an unlisted target
    // is passed, requested becomes the default and differs, so the target stored with the link
    // wins; without a stored one the default stands.
    const std::string redirect = requested != redirectTo && link && link->redirectTo ? *link->redirectTo : requested;
    const std::int64_t now = now_();
    if (!link || link->expiresAt <= now) {
        if (!hash.empty()) users_.deleteToken(lock, hash);
        return redirect + "#error=access_denied&error_code=otp_expired&error_description=" +
               http::urlEncode("Email link is invalid or has expired");
    }

    // The token's userId must name an existing user, because value() throws on an empty result.
    const auto user = users_.findById(lock, link->userId).value();
    users_.transaction(lock, [&] {
        // A signup link also voids the code mailed with it, while a recovery link removes just its
        // own row. Either kind then confirms the address, so a recovery link also completes a
        // pending sign-up.
        if (kind == kSignupLink) {
            deleteSignupTokens(users_, lock, user.id);
        } else {
            users_.deleteToken(lock, hash);
        }
        users_.confirmEmail(lock, user.id, verifiedMetadata(user.metadata), now);
    });

    // recover stores no challenge, so only signup links can take this path. The client must
    // present its verifier to pkceGrant before it gets any tokens.
    if (kind == kSignupLink && link->codeChallenge && link->codeChallengeMethod) {
        const std::string code = issueAuthCode(lock, user.id, "email", *link->codeChallenge, *link->codeChallengeMethod,
                                               redirect, "email/signup");
        return protocol::withQuery(redirect, "code=" + http::urlEncode(code));
    }
    const json session = sessions_.open(lock, user.id, kind == kRecoveryLink ? "recovery" : "otp");
    // The type goes into the fragment, so the application can tell a recovery, where a new
    // password should be chosen, from a sign-up.
    return redirect + "#" + protocol::sessionFragment(session, type);
}

// ---- external providers --------------------------------------------------------------------

AuthService::Result<std::string> AuthService::authorize(const std::string& provider, const std::string& redirectTo,
                                                        const std::string& scopes, const std::string& codeChallenge,
                                                        const std::string& codeChallengeMethod) {
    const auto it = providers_.find(provider);
    if (it == providers_.end())
        return std::unexpected(
            ApiError::make(400, "validation_failed", "Unsupported provider: provider is not enabled"));
    std::string method;
    // Without a challenge the method stays empty, and providerCallback later takes the empty
    // challenge as the sign to return a session directly. With one, a missing or unknown method is
    // refused.
    if (!codeChallenge.empty()) {
        const auto normalised = normaliseChallengeMethod(codeChallengeMethod);
        if (!normalised) return std::unexpected(protocol::validationFailed("Invalid code challenge method"));
        method = *normalised;
    }
    const std::string state = crypto::randomToken(32);
    {
        const auto lock = users_.lock();
        // The raw state travels through the browser and the provider, and only its hash is stored.
        // The row has no userId because nobody has signed in yet.
        users_.insertFlowState(lock, FlowState{.id = crypto::hex(crypto::sha256(state)),
                                               .userId = std::nullopt,
                                               .provider = provider,
                                               .codeChallenge = codeChallenge,
                                               .codeChallengeMethod = method,
                                               .redirectTo = redirectOrDefault(redirectTo),
                                               .authMethod = "oauth",
                                               .createdAt = now_()});
    }
    return it->second->authorizationUrl(state, scopes, settings_.baseUrl + "/auth/v1/callback");
}

std::string AuthService::providerCallback(const std::string& state, const std::string& code, const std::string& error) {
    std::optional<FlowState> flow;
    {
        const auto lock = users_.lock();
        if (!state.empty()) flow = users_.findProviderState(lock, crypto::hex(crypto::sha256(state)));
        // The state is removed as soon as it is found, before expiry or provider errors are looked
        // at, so a callback cannot be replayed. flow keeps its own copy of the values for the rest
        // of the call.
        if (flow) users_.deleteFlowState(lock, flow->id);
    }
    // An unknown or stale state still sends the browser back to the application, which reports the failure.
    if (!flow || flow->createdAt + kFlowLifetimeMillis <= now_())
        return protocol::withQuery(flow ? flow->redirectTo : redirectOrDefault(""),
                                   "error=invalid_request&error_code=bad_oauth_state&error_description=" +
                                       http::urlEncode("OAuth state is invalid or has expired"));
    // Dereferences flow, so it may only be used after the check above has returned for a missing
    // one.
    const auto failed = [&](const std::string& description) {
        return protocol::withQuery(
            flow->redirectTo,
            "error=server_error&error_code=bad_oauth_callback&error_description=" + http::urlEncode(description));
    };
    const auto it = providers_.find(flow->provider);
    if (it == providers_.end() || !error.empty() || code.empty())
        return failed(error.empty() ? "The provider did not complete the sign-in" : error);
    // Runs without the lock because it waits on another server. The callback address must equal
    // the one given to authorizationUrl, as OAuth requires the two to match.
    const auto identity = it->second->exchange(code, state, settings_.baseUrl + "/auth/v1/callback");
    if (!identity) return failed(identity.error());
    const std::string email = normaliseEmail(identity->email);
    // Accounts are matched by address alone below, so an unverified one must stop here; otherwise
    // it could sign its holder in to somebody else's account.
    if (!validEmail(email) || !identity->emailVerified)
        return failed("The provider did not supply a verified e-mail address");

    const auto lock = users_.lock();
    auto user = users_.findByEmail(lock, email);
    const std::int64_t now = now_();
    if (!user) {
        const std::string id = crypto::uuidV4();
        json metadata = identity->metadata.is_object() ? identity->metadata : json::object();
        metadata["email"] = email;
        metadata["email_verified"] = true;
        metadata["phone_verified"] = false;
        // For provider accounts sub in the metadata is the provider's subject, not the local id
        // that signUp puts there.
        metadata["sub"] = identity->subject;
        metadata["provider_id"] = identity->subject;
        users_.insert(lock, UserRecord{.id = id,
                                       .email = email,
                                       .passwordHash = std::nullopt,
                                       .provider = flow->provider,
                                       .metadata = metadata,
                                       .emailConfirmedAt = now,
                                       .createdAt = now,
                                       .updatedAt = now});
        user = users_.findById(lock, id);
    } else {
        // The provider's profile (name, picture) is refreshed on every sign-in; the user's own keys stay.
        json metadata = user->metadata;
        if (identity->metadata.is_object())
            for (const auto& [key, value] : identity->metadata.items()) metadata[key] = value;
        users_.transaction(lock, [&] {
            // The write is skipped when the merge changed nothing, so an ordinary sign-in does not
            // pass a new update time to the store.
            if (metadata != user->metadata) users_.setMetadata(lock, user->id, metadata, now);
            if (!user->emailConfirmedAt) {
                // The provider vouches for the address; an unconfirmed password sign-up for it is not trusted.
                users_.setPasswordHash(lock, user->id, std::nullopt);
                users_.setEmailConfirmedAt(lock, user->id, now);
            }
        });
    }
    // The target in the flow was already resolved by authorize, so it is used as it stands. The
    // empty type keeps the type parameter out of the fragment.
    if (flow->codeChallenge.empty())
        return flow->redirectTo + "#" + protocol::sessionFragment(sessions_.open(lock, user->id, "oauth"), "");
    const std::string authCode = issueAuthCode(lock, user->id, flow->provider, flow->codeChallenge,
                                               flow->codeChallengeMethod, flow->redirectTo, "oauth");
    return protocol::withQuery(flow->redirectTo, "code=" + http::urlEncode(authCode));
}

// ---- the signed-in user --------------------------------------------------------------------

AuthService::Result<Principal> AuthService::authenticate(const std::optional<std::string>& accessToken) {
    return sessions_.authenticate(accessToken);
}

AuthService::Result<json> AuthService::user(const Principal& principal) {
    const auto lock = users_.lock();
    const auto u = users_.findById(lock, principal.userId);
    // The account may have been deleted after the token was accepted, so a valid principal does
    // not guarantee a record.
    if (!u) return std::unexpected(protocol::userNotFound());
    return protocol::userJson(*u);
}

AuthService::Result<json> AuthService::updateUser(const Principal& principal, const json& body) {
    std::optional<UserRecord> current;
    {
        const auto lock = users_.lock();
        current = users_.findById(lock, principal.userId);
    }
    if (!current) return std::unexpected(protocol::userNotFound());

    // Clients may send the whole profile back: a null address, or one that normalises to the
    // current one, passes, and only a real change is refused.
    if (body.contains("email") && !body["email"].is_null() &&
        normaliseEmail(http::stringField(body, "email")) != current->email)
        return std::unexpected(
            ApiError::make(422, "email_change_not_supported", "Changing the email address is not supported"));

    // Hashing is slow, so it happens before the lock is taken again.
    std::optional<std::string> newHash;
    if (body.contains("password") && !body["password"].is_null()) {
        if (!body["password"].is_string())
            return std::unexpected(protocol::validationFailed("Password must be a string"));
        const std::string password = body["password"].get<std::string>();
        if (auto problem = passwordProblem(password)) return std::unexpected(*problem);
        // An account without a password, such as one created through a provider, skips this
        // comparison and simply gains its first password.
        if (current->passwordHash && passwords_.verify(*current->passwordHash, password))
            return std::unexpected(
                ApiError::make(422, "same_password", "New password should be different from the old password."));
        newHash = passwords_.hash(password);
        if (!newHash) return std::unexpected(protocol::hashingFailed());
    }

    const auto lock = users_.lock();
    // Read again because the metadata may have changed during hashing; merging into the earlier
    // copy would undo that change.
    const auto u = users_.findById(lock, principal.userId);
    if (!u) return std::unexpected(protocol::userNotFound());
    json metadata = u->metadata;
    // Keys are merged, not replaced, and null deletes: {"a":1,"b":2} with {"a":null,"c":3} gives
    // {"b":2,"c":3}. A value that is not an object is refused before anything has been written,
    // the new password included.
    if (body.contains("data")) {
        if (!body["data"].is_object()) return std::unexpected(protocol::validationFailed("data must be an object"));
        for (const auto& [key, value] : body["data"].items()) {
            if (value.is_null()) {
                metadata.erase(key);
            } else {
                metadata[key] = value;
            }
        }
    }

    const std::int64_t now = now_();
    users_.transaction(lock, [&] {
        users_.setMetadata(lock, u->id, metadata, now);
        if (newHash) {
            users_.setPasswordHash(lock, u->id, *newHash);
            // A new password ends every other session and voids outstanding recovery links.
            users_.deleteOtherSessions(lock, u->id, principal.sessionId);
            users_.deleteTokensOfUser(lock, u->id, kRecoveryLink);
        }
    });
    // Read back inside the same lock, so the reply shows the stored state, including the new
    // update time.
    return protocol::userJson(users_.findById(lock, u->id).value());
}

AuthService::Result<void> AuthService::logout(const Principal& principal, const std::string& scope) {
    return sessions_.end(principal, scope);
}

bool AuthService::deleteUser(const std::string& userId) {
    const auto lock = users_.lock();
    return users_.remove(lock, userId);
}

}  // namespace kivora::services
