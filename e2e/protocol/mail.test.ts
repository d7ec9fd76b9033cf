// E-mail over SMTP: kivora-services configured for a small SMTP server on loopback sends the
// sign-up code and the reset link there, and keeps writing the outbox; a server that refuses or
// never answers costs nothing but a line in the log.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { startSmtpServer, type SmtpServer } from '../harness/smtp-server'
import { client, codeFrom, latestMail, linkFrom, startServices, uniqueEmail, type Services } from './services'

const SENDER = 'no-reply@kivora.test'
const PASSWORD = 'smtp-pa55word'

let smtp: SmtpServer
let services: Services

beforeAll(async () => {
  smtp = await startSmtpServer()
  services = await startServices([], undefined, {
    KIVORA_SMTP_URL: `smtp://127.0.0.1:${smtp.port}`,
    KIVORA_SMTP_USER: 'kivora',
    KIVORA_SMTP_PASSWORD: PASSWORD,
    KIVORA_SMTP_FROM: `Kivora <${SENDER}>`,
    KIVORA_SMTP_TIMEOUT: '2',
  })
})
afterAll(async () => {
  await services?.stop()
  await smtp?.close()
})

async function receivedBy(to: string) {
  await expect.poll(() => smtp.received.filter((mail) => mail.to.includes(to)).length, { timeout: 10_000 }).toBeGreaterThan(0)
  return smtp.received.filter((mail) => mail.to.includes(to)).at(-1)!
}

async function signUp(email: string) {
  const { error } = await client(services).auth.signUp({ email, password: 'long enough 1', options: { data: { first_name: 'Ada' } } })
  expect(error).toBeNull()
}

async function expectLogged(line: string) {
  await expect.poll(() => services.output(), { timeout: 10_000 }).toContain(line)
}

describe('e-mail over SMTP', () => {
  it('sends the sign-up code and the reset link to the recipient from the configured sender', async () => {
    smtp.mode = 'accept'
    const email = uniqueEmail('ada')
    await signUp(email)
    const codeMail = await receivedBy(email)
    expect(codeMail.from).toBe(SENDER)
    expect(codeMail.to).toEqual([email])
    expect(codeMail.login).toBe(`kivora:${PASSWORD}`)
    expect(codeMail.headers).toMatchObject({ from: `Kivora <${SENDER}>`, to: email, subject: 'Your Kivora confirmation code' })
    expect(codeMail.headers['content-type']).toBe('text/plain; charset=UTF-8')
    // The outbox keeps its copy, and the code in both is the one that works.
    const code = codeFrom(latestMail(services, email))
    expect(codeMail.body).toContain(code)
    const verified = await client(services).auth.verifyOtp({ email, token: code, type: 'signup' })
    expect(verified.error).toBeNull()

    const { error } = await client(services).auth.resetPasswordForEmail(email, { redirectTo: 'kivora://auth/callback' })
    expect(error).toBeNull()
    await expect.poll(() => smtp.received.filter((mail) => mail.to.includes(email)).length, { timeout: 10_000 }).toBe(2)
    const resetMail = smtp.received.filter((mail) => mail.to.includes(email))[1]
    expect(resetMail.headers.subject).toBe('Reset your Kivora password')
    expect(resetMail.body).toContain(linkFrom(latestMail(services, email)))
    expect(services.output()).not.toContain(PASSWORD)
  })

  it.each(['refuse', 'silent'] as const)('keeps the code in the outbox when the server is %s', async (mode) => {
    smtp.mode = mode
    const before = smtp.received.length
    const email = uniqueEmail(mode)
    await signUp(email)
    const code = codeFrom(latestMail(services, email))
    // The service goes on answering while the delivery fails in the background.
    const verified = await client(services).auth.verifyOtp({ email, token: code, type: 'signup' })
    expect(verified.error).toBeNull()
    await expectLogged(`mail to ${email} could not be sent (`)
    expect(smtp.received.length).toBe(before)
    expect(services.output()).not.toContain(PASSWORD)
  })

  it('delivers again once the server is back', async () => {
    smtp.mode = 'accept'
    const email = uniqueEmail('back')
    await signUp(email)
    expect((await receivedBy(email)).body).toContain(codeFrom(latestMail(services, email)))
  })
})
