import { connect } from 'node:net'
import { afterAll, beforeAll, expect, it } from 'vitest'
import { startServices, type Services } from './services'

let services: Services
beforeAll(async () => {
  services = await startServices()
})
afterAll(async () => {
  await services?.stop()
})

// A seeded generator so a failure can be replayed.
function random(seed: number) {
  let state = seed >>> 0
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0
    return state / 2 ** 32
  }
}

function send(port: number, payload: Buffer): Promise<void> {
  return new Promise((resolve) => {
    const socket = connect(port, '127.0.0.1')
    socket.setTimeout(2000)
    socket.on('connect', () => socket.end(payload))
    socket.on('data', () => {})
    socket.on('timeout', () => socket.destroy())
    socket.on('close', () => resolve())
    socket.on('error', () => resolve())
  })
}

it('keeps answering after thousands of random and truncated requests', async () => {
  const next = random(20250101)
  const port = Number(new URL(services.url).port)
  const host = `127.0.0.1:${port}`
  const paths = ['/auth/v1/signup', '/auth/v1/token?grant_type=password', '/auth/v1/verify', '/auth/v1/user',
    '/rest/v1/ai_generations?select=id&id=eq.1', '/api/generate-cards', '/api/delete-account', '/auth/v1/authorize?provider=google']
  const bodies = ['{}', '{"email":', '[1,2,3]', '{"email":"a@b.co","password":null}', '{"refresh_token":{"x":1}}',
    '{"userId":42}', '{"style":"quiz","count":1e309}', '"\\ud800"', 'null']
  const pick = <T,>(items: T[]) => items[Math.floor(next() * items.length)]

  const requests: Buffer[] = []
  for (let i = 0; i < 2000; i++) {
    const kind = next()
    if (kind < 0.3) {
      requests.push(Buffer.from(Array.from({ length: Math.floor(next() * 300) }, () => Math.floor(next() * 256))))
      continue
    }
    const body = kind < 0.6 ? pick(bodies) : Buffer.from(Array.from({ length: 50 }, () => Math.floor(next() * 256))).toString('latin1')
    const method = pick(['GET', 'POST', 'PUT', 'DELETE', 'OPTIONS', 'PATCH', 'BREW'])
    const text =
      `${method} ${pick(paths)} HTTP/1.1\r\nHost: ${host}\r\napikey: ${services.key}\r\n` +
      `Authorization: Bearer ${pick(['x.y.z', 'a', services.key, 'eyJhbGciOiJub25lIn0.e30.'])}\r\n` +
      `Content-Type: application/json\r\nContent-Length: ${Buffer.byteLength(body, 'latin1') + (next() < 0.2 ? 40 : 0)}\r\n\r\n${body}`
    const full = Buffer.from(text, 'latin1')
    requests.push(kind < 0.8 ? full : full.subarray(0, Math.floor(next() * full.length)))
  }

  for (let i = 0; i < requests.length; i += 50) {
    await Promise.all(requests.slice(i, i + 50).map((payload) => send(port, payload)))
  }

  expect(services.process.exitCode).toBeNull()
  const health = await fetch(`${services.url}/auth/v1/health`, { headers: { apikey: services.key } })
  expect(health.status).toBe(200)
  const signUp = await fetch(`${services.url}/auth/v1/signup`, {
    method: 'POST',
    headers: { apikey: services.key, 'content-type': 'application/json' },
    body: JSON.stringify({ email: 'after.fuzz@example.com', password: 'long enough 1' }),
  })
  expect(signUp.status).toBe(200)
}, 180_000)
