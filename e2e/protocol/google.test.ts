// Google sign-in through the official client against kivora-services configured for a small
// OpenID provider on loopback: the service's own PKCE and state, the server-side code exchange,
// the profile from userinfo, and the error redirect whenever the round trip goes wrong.
import { readdirSync } from 'node:fs'
import { join } from 'node:path'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { followToApplication, startOpenIdProvider, type OpenIdProvider, type ProviderUser } from '../harness/openid-provider'
import { client, MemoryStorage, sql, startServices, type Services } from './services'

const grace: ProviderUser = {
  sub: '110248495921238986420',
  email: 'grace@gmail.example',
  email_verified: true,
  name: 'Grace Hopper',
  picture: 'https://lh3.example/a/grace.png',
}

let provider: OpenIdProvider
let services: Services

beforeAll(async () => {
  provider = await startOpenIdProvider(grace)
  services = await startServices([], undefined, provider.env)
})
afterAll(async () => {
  await services?.stop()
  await provider?.close()
})

const usersWithEmail = (email: string) => sql(services, 'SELECT id FROM users WHERE email = ?', [[email]]).length

/** What the interface does: asks the client for the address and hands it to the browser. */
async function startSignIn(storage = new MemoryStorage()) {
  const supabase = client(services, storage)
  const { data, error } = await supabase.auth.signInWithOAuth({
    provider: 'google',
    options: { redirectTo: 'kivora://auth/callback', skipBrowserRedirect: true, scopes: 'openid email profile' },
  })
  expect(error).toBeNull()
  return { supabase, address: data.url! }
}

async function signIn(user: ProviderUser) {
  provider.next = { user, outcome: 'approve' }
  const { supabase, address } = await startSignIn()
  const callback = await followToApplication(address)
  expect(callback).toMatch(/^kivora:\/\/auth\/callback\?code=/)
  const code = new URL(callback).searchParams.get('code')!
  const { data, error } = await supabase.auth.exchangeCodeForSession(code)
  expect(error).toBeNull()
  return data.session!
}

describe('Google sign-in with a configured provider', () => {
  it('creates the user from the provider profile, then finds the same user again', async () => {
    const first = await signIn(grace)
    const user = first.user
    expect(user.email).toBe(grace.email)
    expect(user.app_metadata.provider).toBe('google')
    expect(user.user_metadata).toMatchObject({
      full_name: 'Grace Hopper',
      name: 'Grace Hopper',
      avatar_url: grace.picture,
      email_verified: true,
    })
    // The interface greets a new account by a first sign-in equal to the creation time.
    expect(user.last_sign_in_at).toBe(user.created_at)

    const granted = provider.tokenRequests.at(-1)!
    expect(granted.refused).toBeNull()
    expect(granted.params.get('redirect_uri')).toBe(`${services.url}/auth/v1/callback`)

    const second = await signIn({ ...grace, name: 'Grace B. Hopper' })
    expect(second.user.id).toBe(user.id)
    expect(second.user.last_sign_in_at).not.toBe(second.user.created_at)
    expect(second.user.user_metadata.full_name).toBe('Grace B. Hopper')
    expect(usersWithEmail(grace.email)).toBe(1)
  })

  it('keeps the client secret between the service and the provider', async () => {
    const { address } = await startSignIn()
    const consent = await fetch(address, { redirect: 'manual' })
    const location = consent.headers.get('location')!
    expect(location.startsWith(provider.env.KIVORA_GOOGLE_AUTH_URL)).toBe(true)
    expect(location).not.toContain(provider.clientSecret)
    const settings = await (await fetch(`${services.url}/auth/v1/settings`, { headers: { apikey: services.key } })).json()
    expect(settings.external.google).toBe(true)
    expect(JSON.stringify(settings)).not.toContain(provider.clientSecret)
    expect(services.output()).not.toContain(provider.clientSecret)
    for (const name of readdirSync(services.dataDir)) expect(name).not.toContain(provider.clientSecret)
    expect(readdirSync(join(services.dataDir, 'outbox'))).toEqual([])
  })

  const failures: { name: string; email: string; setUp(): void; tamper?: (callback: URL) => void; code: string }[] = [
    {
      name: 'a callback with a state the service never issued',
      email: 'mallory@gmail.example',
      setUp: () => (provider.next = { user: { ...grace, email: 'mallory@gmail.example' }, outcome: 'approve' }),
      tamper: (callback) => callback.searchParams.set('state', 'forged-state'),
      code: 'bad_oauth_state',
    },
    {
      name: 'a code the provider refuses to redeem',
      email: 'refused@gmail.example',
      setUp: () => (provider.next = { user: { ...grace, email: 'refused@gmail.example' }, outcome: 'refuse-token' }),
      code: 'bad_oauth_callback',
    },
    {
      name: 'an address the provider has not verified',
      email: 'unverified@gmail.example',
      setUp: () =>
        (provider.next = { user: { ...grace, email: 'unverified@gmail.example', email_verified: false }, outcome: 'approve' }),
      code: 'bad_oauth_callback',
    },
    {
      name: 'the user turning the provider down',
      email: 'declined@gmail.example',
      setUp: () => (provider.next = { user: { ...grace, email: 'declined@gmail.example' }, outcome: 'deny' }),
      code: 'bad_oauth_callback',
    },
  ]

  it.each(failures)('sends $name back to the application as an error and creates no user', async (failure) => {
    failure.setUp()
    const { address } = await startSignIn()
    const toProvider = (await fetch(address, { redirect: 'manual' })).headers.get('location')!
    const callback = new URL((await fetch(toProvider, { redirect: 'manual' })).headers.get('location')!)
    expect(callback.href.startsWith(`${services.url}/auth/v1/callback?`)).toBe(true)
    failure.tamper?.(callback)

    const back = await fetch(callback, { redirect: 'manual' })
    expect(back.status).toBe(302)
    const location = new URL(back.headers.get('location')!)
    expect(location.href.startsWith('kivora://auth/callback?')).toBe(true)
    expect(location.searchParams.get('error_code')).toBe(failure.code)
    expect(location.searchParams.get('error_description')).toBeTruthy()
    expect(location.searchParams.get('code')).toBeNull()
    expect(usersWithEmail(failure.email)).toBe(0)
  })
})
