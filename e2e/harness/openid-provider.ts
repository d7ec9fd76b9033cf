// A small OpenID provider on loopback with Google's three endpoints: /authorize approves at once
// (no consent page) and sends the browser back with a code, /token redeems the code when the
// client's id, secret, redirect address and PKCE verifier match, /userinfo answers with the
// profile of the user the code was issued for. `next` steers how the next sign-in goes.
import { createHash, randomUUID } from "node:crypto";
import { createServer, type IncomingMessage, type ServerResponse } from "node:http";
import type { AddressInfo } from "node:net";

export interface ProviderUser {
  sub: string;
  email: string;
  email_verified: boolean;
  name: string;
  picture: string;
}

export type SignInOutcome = "approve" | "deny" | "refuse-token";

export interface OpenIdProvider {
  /** The environment that points the services at this provider. */
  env: Record<string, string>;
  clientId: string;
  clientSecret: string;
  /** Who signs in next, and how it ends. */
  next: { user: ProviderUser; outcome: SignInOutcome };
  /** Token requests seen, with the reason each was refused (null when granted). */
  tokenRequests: { params: URLSearchParams; refused: string | null }[];
  close(): Promise<void>;
}

interface IssuedCode {
  user: ProviderUser;
  challenge: string;
  redirectUri: string;
  refuse: boolean;
}

function readBody(request: IncomingMessage): Promise<string> {
  return new Promise((resolve, reject) => {
    let body = "";
    request.setEncoding("utf8");
    request.on("data", (chunk: string) => (body += chunk));
    request.on("end", () => resolve(body));
    request.on("error", reject);
  });
}

function json(response: ServerResponse, status: number, body: unknown): void {
  response.writeHead(status, { "Content-Type": "application/json" });
  response.end(JSON.stringify(body));
}

const challengeOf = (verifier: string) => createHash("sha256").update(verifier).digest("base64url");

export async function startOpenIdProvider(user: ProviderUser): Promise<OpenIdProvider> {
  const clientId = "kivora-test.apps.example";
  const clientSecret = `secret-${randomUUID()}`;
  const codes = new Map<string, IssuedCode>();
  const accessTokens = new Map<string, ProviderUser>();
  const provider: OpenIdProvider = {
    env: {},
    clientId,
    clientSecret,
    next: { user, outcome: "approve" },
    tokenRequests: [],
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };

  const tokenRefusal = (params: URLSearchParams, issued: IssuedCode | undefined): string | null => {
    if (params.get("grant_type") !== "authorization_code") return "unsupported_grant_type";
    if (params.get("client_id") !== clientId || params.get("client_secret") !== clientSecret) return "invalid_client";
    if (!issued || issued.refuse) return "invalid_grant";
    if (params.get("redirect_uri") !== issued.redirectUri) return "invalid_grant";
    if (challengeOf(params.get("code_verifier") ?? "") !== issued.challenge) return "invalid_grant";
    return null;
  };

  const server = createServer(async (request, response) => {
    const url = new URL(request.url ?? "/", "http://127.0.0.1");
    if (request.method === "GET" && url.pathname === "/authorize") {
      const redirect = new URL(url.searchParams.get("redirect_uri") ?? "");
      const state = url.searchParams.get("state") ?? "";
      if (url.searchParams.get("client_id") !== clientId || url.searchParams.get("code_challenge_method") !== "S256") {
        redirect.search = new URLSearchParams({ error: "invalid_request", state }).toString();
      } else if (provider.next.outcome === "deny") {
        redirect.search = new URLSearchParams({ error: "access_denied", error_description: "The user said no", state }).toString();
      } else {
        const code = randomUUID();
        codes.set(code, {
          user: { ...provider.next.user },
          challenge: url.searchParams.get("code_challenge") ?? "",
          redirectUri: url.searchParams.get("redirect_uri") ?? "",
          refuse: provider.next.outcome === "refuse-token",
        });
        redirect.search = new URLSearchParams({ code, state }).toString();
      }
      response.writeHead(302, { Location: redirect.href });
      response.end();
    } else if (request.method === "POST" && url.pathname === "/token") {
      const params = new URLSearchParams(await readBody(request));
      const code = params.get("code") ?? "";
      const issued = codes.get(code);
      codes.delete(code);
      const refused = tokenRefusal(params, issued);
      provider.tokenRequests.push({ params, refused });
      if (refused) return json(response, 400, { error: refused, error_description: "Bad Request" });
      const accessToken = randomUUID();
      accessTokens.set(accessToken, issued!.user);
      json(response, 200, { access_token: accessToken, token_type: "Bearer", expires_in: 3599, scope: "openid email profile" });
    } else if (request.method === "GET" && url.pathname === "/userinfo") {
      const profile = accessTokens.get((request.headers.authorization ?? "").replace(/^Bearer /, ""));
      if (!profile) return json(response, 401, { error: "invalid_token" });
      json(response, 200, profile);
    } else {
      json(response, 404, { error: "not_found" });
    }
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const base = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  provider.env = {
    KIVORA_GOOGLE_CLIENT_ID: clientId,
    KIVORA_GOOGLE_CLIENT_SECRET: clientSecret,
    KIVORA_GOOGLE_AUTH_URL: `${base}/authorize`,
    KIVORA_GOOGLE_TOKEN_URL: `${base}/token`,
    KIVORA_GOOGLE_USERINFO_URL: `${base}/userinfo`,
  };
  return provider;
}

/**
 * Follows redirects from `address` as a browser would, until one leaves http (the
 * application's kivora:// callback), and returns that last address.
 */
export async function followToApplication(address: string): Promise<string> {
  let current = address;
  for (let hops = 0; hops < 10; hops++) {
    if (!current.startsWith("http")) return current;
    const response = await fetch(current, { redirect: "manual" });
    const location = response.headers.get("location");
    if (!location) throw new Error(`${current} answered ${response.status} without a redirect: ${await response.text()}`);
    current = new URL(location, current).href;
  }
  throw new Error(`too many redirects from ${address}`);
}
