import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import {
  client,
  codeFrom,
  confirmedUser,
  latestMail,
  linkFrom,
  MemoryStorage,
  startServices,
  uniqueEmail,
  type Services,
} from './services'

let services: Services
beforeAll(async () => {
  services = await startServices()
})
afterAll(async () => {
  await services?.stop()
})

function fragmentParams(location: string): URLSearchParams {
  return new URLSearchParams(location.slice(location.indexOf('#') + 1))
}

describe('sign-up with the e-mailed code', () => {
  it('creates an account without a session, then verifyOtp signs in', async () => {
    const email = uniqueEmail('new')
    const supabase = client(services)
    const signUp = await supabase.auth.signUp({
      email,
      password: 'long enough 1',
      options: { data: { first_name: 'Grace' } },
    })
    expect(signUp.error).toBeNull()
    expect(signUp.data.session).toBeNull()
    expect(signUp.data.user?.email).toBe(email)

    const mail = latestMail(services, email)
    expect(mail.subject).toContain('confirmation code')
    const verified = await supabase.auth.verifyOtp({ email, token: codeFrom(mail), type: 'signup' })
    expect(verified.error).toBeNull()
    expect(verified.data.session?.user.user_metadata.first_name).toBe('Grace')
    expect(verified.data.session?.user.email_confirmed_at).toBeTruthy()

    const { data } = await supabase.auth.getSession()
    expect(data.session?.user.id).toBe(verified.data.user?.id)
    const fetched = await supabase.auth.getUser()
    expect(fetched.data.user?.id).toBe(verified.data.user?.id)
  })

  it('refuses sign-in before the code is entered, and a second sign-up of a confirmed address', async () => {
    const email = uniqueEmail('pending')
    const supabase = client(services)
    await supabase.auth.signUp({ email, password: 'long enough 1', options: { data: { first_name: 'P' } } })
    const early = await supabase.auth.signInWithPassword({ email, password: 'long enough 1' })
    expect(early.error?.message).toBe('Email not confirmed')
    expect(early.error?.code).toBe('email_not_confirmed')

    const user = await confirmedUser(services)
    const again = await client(services).auth.signUp({ email: user.email, password: 'another one 2' })
    expect(again.error?.message).toBe('User already registered')
    expect(again.error?.status).toBe(422)
  })

  it('counts wrong codes: after five the right one no longer works', async () => {
    const email = uniqueEmail('guess')
    const supabase = client(services)
    await supabase.auth.signUp({ email, password: 'long enough 1' })
    const code = codeFrom(latestMail(services, email))
    const wrong = code === '00000000' ? '11111111' : '00000000'
    for (let i = 0; i < 5; i++) {
      const attempt = await supabase.auth.verifyOtp({ email, token: wrong, type: 'signup' })
      expect(attempt.error?.message).toBe('Token has expired or is invalid')
    }
    const late = await supabase.auth.verifyOtp({ email, token: code, type: 'signup' })
    expect(late.error?.code).toBe('otp_expired')

    await supabase.auth.resend({ type: 'signup', email })
    const fresh = codeFrom(latestMail(services, email))
    const ok = await supabase.auth.verifyOtp({ email, token: fresh, type: 'signup' })
    expect(ok.error).toBeNull()
  })

  it('rejects short passwords as the hosted service does', async () => {
    const result = await client(services).auth.signUp({ email: uniqueEmail('weak'), password: '12345' })
    expect(result.error?.code).toBe('weak_password')
  })
})

describe('password sign-in', () => {
  it('signs in, and answers a wrong password and an unknown address alike', async () => {
    const user = await confirmedUser(services)
    const fresh = client(services)
    const ok = await fresh.auth.signInWithPassword({ email: user.email, password: user.password })
    expect(ok.error).toBeNull()
    expect(ok.data.session?.user.id).toBe(user.user.id)
    expect(ok.data.session?.expires_in).toBe(3600)

    const wrong = await client(services).auth.signInWithPassword({ email: user.email, password: 'not it at all' })
    expect(wrong.error?.message).toBe('Invalid login credentials')
    const unknown = await client(services).auth.signInWithPassword({
      email: uniqueEmail('nobody'),
      password: 'whatever 123',
    })
    expect(unknown.error?.message).toBe('Invalid login credentials')
    expect(unknown.error?.status).toBe(wrong.error?.status)
  })

  it('limits failed attempts per address, then refuses even the right password', async () => {
    const user = await confirmedUser(services)
    for (let i = 0; i < 10; i++) {
      const attempt = await client(services).auth.signInWithPassword({ email: user.email, password: `wrong ${i}xx` })
      expect(attempt.error?.message).toBe('Invalid login credentials')
    }
    const blocked = await client(services).auth.signInWithPassword({ email: user.email, password: user.password })
    expect(blocked.error?.status).toBe(429)
  })
})

describe('the signed-in user', () => {
  it('merges user_metadata and changes the password', async () => {
    const user = await confirmedUser(services, 'Linus')
    const named = await user.supabase.auth.updateUser({ data: { first_name: 'Lin', theme: 'dark' } })
    expect(named.error).toBeNull()
    expect(named.data.user?.user_metadata).toMatchObject({ first_name: 'Lin', theme: 'dark' })
    const removed = await user.supabase.auth.updateUser({ data: { theme: null } })
    expect(removed.data.user?.user_metadata.theme).toBeUndefined()
    expect(removed.data.user?.user_metadata.first_name).toBe('Lin')

    const changed = await user.supabase.auth.updateUser({ password: 'brand new secret' })
    expect(changed.error).toBeNull()
    const old = await client(services).auth.signInWithPassword({ email: user.email, password: user.password })
    expect(old.error?.message).toBe('Invalid login credentials')
    const renewed = await client(services).auth.signInWithPassword({ email: user.email, password: 'brand new secret' })
    expect(renewed.error).toBeNull()
  })

  it('signs out globally: the refresh token and the access token stop working', async () => {
    const user = await confirmedUser(services)
    const other = client(services)
    await other.auth.signInWithPassword({ email: user.email, password: user.password })
    const otherSession = (await other.auth.getSession()).data.session!

    expect((await user.supabase.auth.signOut()).error).toBeNull()
    expect((await user.supabase.auth.getSession()).data.session).toBeNull()
    const stale = await client(services).auth.getUser(otherSession.access_token)
    expect(stale.error).not.toBeNull()
    const refresh = await client(services).auth.refreshSession({ refresh_token: otherSession.refresh_token })
    expect(refresh.error?.message).toMatch(/Invalid Refresh Token/)
  })
})

describe('token refresh', () => {
  let shortLived: Services
  beforeAll(async () => {
    shortLived = await startServices(['--access-token-lifetime', '2'])
  })
  afterAll(async () => {
    await shortLived?.stop()
  })

  it('rotates the refresh token once the access token has expired', async () => {
    const user = await confirmedUser(shortLived)
    const first = user.session
    await new Promise((r) => setTimeout(r, 2100))
    const expired = await client(shortLived).auth.getUser(first.access_token)
    expect(expired.error).not.toBeNull()

    const { data, error } = await user.supabase.auth.getSession()
    expect(error).toBeNull()
    expect(data.session?.refresh_token).not.toBe(first.refresh_token)
    expect(data.session?.access_token).not.toBe(first.access_token)
    expect((await user.supabase.auth.getUser()).data.user?.id).toBe(user.user.id)

    const reused = await client(shortLived).auth.refreshSession({ refresh_token: first.refresh_token })
    expect(reused.error).not.toBeNull()
  })
})

describe('password recovery link', () => {
  it('answers 303 with the tokens in the fragment, and setSession accepts them', async () => {
    const user = await confirmedUser(services)
    const requester = client(services)
    const sent = await requester.auth.resetPasswordForEmail(user.email, { redirectTo: 'kivora://auth/callback' })
    expect(sent.error).toBeNull()
    const unknown = await requester.auth.resetPasswordForEmail(uniqueEmail('ghost'), { redirectTo: 'kivora://auth/callback' })
    expect(unknown.error).toBeNull()

    const link = linkFrom(latestMail(services, user.email))
    const response = await fetch(link, { redirect: 'manual' })
    expect(response.status).toBe(303)
    const location = response.headers.get('location')!
    expect(location.startsWith('kivora://auth/callback#')).toBe(true)
    const params = fragmentParams(location)
    expect(params.get('type')).toBe('recovery')
    expect(params.get('token_type')).toBe('bearer')

    const app = client(services)
    const set = await app.auth.setSession({
      access_token: params.get('access_token')!,
      refresh_token: params.get('refresh_token')!,
    })
    expect(set.error).toBeNull()
    expect(set.data.session?.user.id).toBe(user.user.id)
    expect((await app.auth.updateUser({ password: 'recovered secret' })).error).toBeNull()
    const signIn = await client(services).auth.signInWithPassword({ email: user.email, password: 'recovered secret' })
    expect(signIn.error).toBeNull()

    const again = await fetch(link, { redirect: 'manual' })
    expect(fragmentParams(again.headers.get('location')!).get('error_code')).toBe('otp_expired')
  })
})

describe('PKCE', () => {
  async function signUpLinkCode(storage: MemoryStorage) {
    const email = uniqueEmail('pkce')
    await client(services, storage).auth.signUp({ email, password: 'long enough 1' })
    const response = await fetch(linkFrom(latestMail(services, email)), { redirect: 'manual' })
    const location = new URL(response.headers.get('location')!)
    return { email, code: location.searchParams.get('code')! }
  }

  it('exchanges the code of the confirmation link with the stored verifier', async () => {
    const storage = new MemoryStorage()
    const { email, code } = await signUpLinkCode(storage)
    expect(code).toBeTruthy()
    const exchanged = await client(services, storage).auth.exchangeCodeForSession(code)
    expect(exchanged.error).toBeNull()
    expect(exchanged.data.session?.user.email).toBe(email)
  })

  it('refuses a wrong verifier and an unknown code', async () => {
    const storage = new MemoryStorage()
    const { code } = await signUpLinkCode(storage)
    storage.setItem('kivora-auth-code-verifier', JSON.stringify('f'.repeat(112)))
    const wrong = await client(services, storage).auth.exchangeCodeForSession(code)
    expect(wrong.error?.code).toBe('bad_code_verifier')

    storage.setItem('kivora-auth-code-verifier', JSON.stringify('f'.repeat(112)))
    const unknown = await client(services, storage).auth.exchangeCodeForSession(crypto.randomUUID())
    expect(unknown.error?.status).toBe(404)
    expect(unknown.error?.code).toBe('flow_state_not_found')
  })
})

describe('Google sign-in without a configured provider', () => {
  it('sends the browser back to the application with an error', async () => {
    const { data, error } = await client(services).auth.signInWithOAuth({
      provider: 'google',
      options: { redirectTo: 'kivora://auth/callback', skipBrowserRedirect: true, scopes: 'openid email profile' },
    })
    expect(error).toBeNull()
    const response = await fetch(data.url!, { redirect: 'manual' })
    expect(response.status).toBe(302)
    const location = new URL(response.headers.get('location')!)
    expect(location.href.startsWith('kivora://auth/callback?')).toBe(true)
    expect(location.searchParams.get('error_description')).toBe('Unsupported provider: provider is not enabled')
    expect(location.searchParams.get('code')).toBeNull()
  })
})

describe('request screening', () => {
  it('requires the publishable key on API calls', async () => {
    const missing = await fetch(`${services.url}/auth/v1/user`)
    expect(missing.status).toBe(401)
    const wrong = await fetch(`${services.url}/auth/v1/user`, { headers: { apikey: 'sb_publishable_wrong' } })
    expect(wrong.status).toBe(401)
    expect(services.key).toMatch(/^sb_publishable_[A-Za-z0-9_-]{31}$/)
  })

  it('answers CORS for the application origin only', async () => {
    const preflight = (origin: string) =>
      fetch(`${services.url}/auth/v1/token?grant_type=password`, {
        method: 'OPTIONS',
        headers: {
          Origin: origin,
          'Access-Control-Request-Method': 'POST',
          'Access-Control-Request-Headers': 'apikey, content-type, x-supabase-api-version',
        },
      })
    const app = await preflight('kivora-app://app')
    expect(app.status).toBe(204)
    expect(app.headers.get('access-control-allow-origin')).toBe('kivora-app://app')
    expect(app.headers.get('access-control-allow-headers')).toContain('x-supabase-api-version')
    const stranger = await preflight('https://example.com')
    expect(stranger.headers.get('access-control-allow-origin')).toBeNull()
    const strangerPost = await fetch(`${services.url}/auth/v1/signup`, {
      method: 'POST',
      headers: { Origin: 'https://example.com', apikey: services.key, 'content-type': 'application/json' },
      body: '{}',
    })
    expect(strangerPost.status).toBe(403)
  })

  it('refuses malformed and oversized bodies in the hosted error shape', async () => {
    const headers = { apikey: services.key, 'content-type': 'application/json', 'x-supabase-api-version': '2024-01-01' }
    const malformed = await fetch(`${services.url}/auth/v1/signup`, { method: 'POST', headers, body: '{"email": ' })
    expect(malformed.status).toBe(400)
    expect(await malformed.json()).toMatchObject({ code: 'bad_json' })
    const huge = await fetch(`${services.url}/auth/v1/signup`, {
      method: 'POST',
      headers,
      body: JSON.stringify({ email: 'a@b.co', password: 'x'.repeat(100_000) }),
    })
    expect(huge.status).toBe(413)
  })
})
