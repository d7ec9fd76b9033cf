// Starts kivora-services on a free port with a fresh data folder and builds clients for it.
import { spawn, spawnSync, type ChildProcess } from 'node:child_process'
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join, resolve } from 'node:path'
import { fileURLToPath } from 'node:url'
import { createClient, type SupabaseClient } from '@supabase/supabase-js'
import WebSocket from 'ws'

const repo = resolve(fileURLToPath(new URL('.', import.meta.url)), '../..')
const buildDir = process.env.KIVORA_BUILD_DIR ?? join(repo, 'build')

export interface Services {
  url: string
  key: string
  dataDir: string
  process: ChildProcess
  /** Everything the process printed so far, on either stream. */
  output(): string
  stop(keepData?: boolean): Promise<void>
}

// Google sign-in and SMTP stay off unless a test turns them on.
function withoutExternalSettings(env: NodeJS.ProcessEnv): NodeJS.ProcessEnv {
  return Object.fromEntries(Object.entries(env).filter(([name]) => !/^KIVORA_(GOOGLE|SMTP)_/.test(name)))
}

export async function startServices(
  extraArgs: string[] = [],
  existingDataDir?: string,
  env: Record<string, string> = {},
): Promise<Services> {
  const dataDir = existingDataDir ?? mkdtempSync(join(tmpdir(), 'kivora-services-'))
  const child = spawn(join(buildDir, 'services', 'kivora-services'), ['--data-dir', dataDir, '--port', '0', ...extraArgs], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...withoutExternalSettings(process.env), ...env },
  })
  let output = ''
  child.stderr!.on('data', (chunk: Buffer) => {
    output += chunk.toString()
    process.stderr.write(chunk)
  })
  child.stdout!.on('data', (chunk: Buffer) => (output += chunk.toString()))
  const url = await new Promise<string>((resolvePromise, reject) => {
    const timer = setTimeout(() => reject(new Error(`kivora-services did not start: ${output}`)), 15_000)
    child.stdout!.on('data', () => {
      const match = /kivora-services listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(output)
      if (match) {
        clearTimeout(timer)
        resolvePromise(match[1])
      }
    })
    child.on('exit', (code) => {
      clearTimeout(timer)
      reject(new Error(`kivora-services exited with ${code}: ${output}`))
    })
  })
  const stored = JSON.parse(readFileSync(join(dataDir, 'services.json'), 'utf8')) as { url: string; publishableKey: string }
  return {
    url,
    key: stored.publishableKey,
    dataDir,
    process: child,
    output: () => output,
    async stop(keepData = false) {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once('exit', r))
        child.kill('SIGTERM')
        await exited
      }
      if (!keepData) rmSync(dataDir, { recursive: true, force: true })
    },
  }
}

export class MemoryStorage {
  readonly items = new Map<string, string>()
  getItem(key: string) {
    return this.items.get(key) ?? null
  }
  setItem(key: string, value: string) {
    this.items.set(key, value)
  }
  removeItem(key: string) {
    this.items.delete(key)
  }
}

export function client(services: Services, storage = new MemoryStorage()): SupabaseClient {
  return createClient(services.url, services.key, {
    auth: {
      flowType: 'pkce',
      storage,
      storageKey: 'kivora-auth',
      persistSession: true,
      autoRefreshToken: false,
      detectSessionInUrl: false,
    },
    realtime: { transport: WebSocket as never },
  })
}

export interface Mail {
  to: string
  subject: string
  body: string
}

// The newest message in the outbox addressed to `to`.
export function latestMail(services: Services, to: string): Mail {
  const folder = join(services.dataDir, 'outbox')
  const mails = readdirSync(folder)
    .sort()
    .map((name) => readFileSync(join(folder, name), 'utf8'))
    .map((text) => {
      const [head, ...rest] = text.split('\n\n')
      return {
        to: /^To: (.*)$/m.exec(head)?.[1] ?? '',
        subject: /^Subject: (.*)$/m.exec(head)?.[1] ?? '',
        body: rest.join('\n\n'),
      }
    })
    .filter((mail) => mail.to === to)
  if (mails.length === 0) throw new Error(`no mail to ${to}`)
  return mails[mails.length - 1]
}

export function codeFrom(mail: Mail): string {
  const code = /\b(\d{8})\b/.exec(mail.body)?.[1]
  if (!code) throw new Error(`no code in ${mail.body}`)
  return code
}

export function linkFrom(mail: Mail): string {
  const link = /(http:\/\/127\.0\.0\.1:\d+\/auth\/v1\/verify\?\S+)/.exec(mail.body)?.[1]
  if (!link) throw new Error(`no link in ${mail.body}`)
  return link
}

let counter = 0
export function uniqueEmail(name = 'user'): string {
  counter += 1
  return `${name}${counter}.${Date.now()}@example.com`
}

// Signs up and confirms through the e-mailed code; returns the signed-in client.
export async function confirmedUser(services: Services, firstName = 'Ada', password = 'correct horse 1') {
  const email = uniqueEmail(firstName.toLowerCase())
  const supabase = client(services)
  const signUp = await supabase.auth.signUp({ email, password, options: { data: { first_name: firstName } } })
  if (signUp.error) throw signUp.error
  const verified = await supabase.auth.verifyOtp({ email, token: codeFrom(latestMail(services, email)), type: 'signup' })
  if (verified.error || !verified.data.session) throw verified.error ?? new Error('no session')
  return { supabase, email, password, session: verified.data.session, user: verified.data.session.user }
}

export interface GenerationRow {
  user_id: string
  deck_name: string
  deck_id: string
  card_count: number
  generation_mode: string
  created_at: string
}

// Runs SQL against the live services database (as the backend would when it records a generation).
export function sql(services: Services, statement: string, rows: unknown[][] = []): unknown[][] {
  const script = [
    'import json, sqlite3, sys',
    'db = sqlite3.connect(sys.argv[1], timeout=10)',
    'db.execute("PRAGMA foreign_keys=ON")',
    'rows = json.loads(sys.argv[3])',
    'out = []',
    'for params in (rows or [[]]):',
    '    out += [list(r) for r in db.execute(sys.argv[2], params).fetchall()]',
    'db.commit()',
    'print(json.dumps(out))',
  ].join('\n')
  const result = spawnSync('python3', ['-c', script, join(services.dataDir, 'services.db'), statement, JSON.stringify(rows)], {
    encoding: 'utf8',
  })
  if (result.status !== 0) throw new Error(result.stderr)
  return JSON.parse(result.stdout) as unknown[][]
}

export function seedGenerations(services: Services, rows: GenerationRow[]) {
  sql(
    services,
    'INSERT INTO ai_generations(user_id, deck_name, deck_id, card_count, generation_mode, created_at) VALUES (?, ?, ?, ?, ?, ?)',
    rows.map((r) => [r.user_id, r.deck_name, r.deck_id, r.card_count, r.generation_mode, r.created_at]),
  )
}
