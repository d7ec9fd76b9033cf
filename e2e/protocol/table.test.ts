import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { client, confirmedUser, seedGenerations, startServices, type Services } from './services'

const COLUMNS = 'id, deck_name, deck_id, card_count, generation_mode, created_at'

let services: Services
let alice: Awaited<ReturnType<typeof confirmedUser>>
let bob: Awaited<ReturnType<typeof confirmedUser>>

beforeAll(async () => {
  services = await startServices()
  alice = await confirmedUser(services, 'Alice')
  bob = await confirmedUser(services, 'Bob')
  const row = (user_id: string, deck_name: string, created_at: string, card_count = 10) => ({
    user_id,
    deck_name,
    deck_id: '',
    card_count,
    generation_mode: 'mixed',
    created_at,
  })
  seedGenerations(services, [
    row(alice.user.id, 'Biology', '2025-01-01T10:00:00.000Z', 12),
    row(alice.user.id, 'Chemistry', '2025-03-01T10:00:00.000Z', 20),
    row(alice.user.id, 'Physics', '2025-02-01T10:00:00.000Z', 5),
    row(bob.user.id, 'Bob only', '2025-04-01T10:00:00.000Z'),
  ])
})
afterAll(async () => {
  await services?.stop()
})

describe('ai_generations', () => {
  it('selects the asked columns of the own rows, newest first', async () => {
    const { data, error } = await alice.supabase
      .from('ai_generations')
      .select(COLUMNS)
      .eq('user_id', alice.user.id)
      .order('created_at', { ascending: false })
    expect(error).toBeNull()
    expect(data!.map((r) => r.deck_name)).toEqual(['Chemistry', 'Physics', 'Biology'])
    expect(Object.keys(data![0]).sort()).toEqual(COLUMNS.split(', ').sort())
    expect(data![0].card_count).toBe(20)
  })

  it('hides and protects other users rows', async () => {
    const peek = await bob.supabase.from('ai_generations').select(COLUMNS).eq('user_id', alice.user.id)
    expect(peek.error).toBeNull()
    expect(peek.data).toEqual([])

    const own = await alice.supabase.from('ai_generations').select('id').eq('user_id', alice.user.id)
    const target = own.data![0].id
    const stolen = await bob.supabase.from('ai_generations').delete().eq('id', target).select()
    expect(stolen.error).toBeNull()
    expect(stolen.data).toEqual([])
    const still = await alice.supabase.from('ai_generations').select('id').eq('id', target)
    expect(still.data).toEqual([{ id: target }])

    const anonymous = await client(services).from('ai_generations').select(COLUMNS)
    expect(anonymous.data).toEqual([])
  })

  it('deletes an own row and returns it', async () => {
    const own = await alice.supabase.from('ai_generations').select('id, deck_name').eq('deck_name', 'Biology')
    const id = own.data![0].id
    const deleted = await alice.supabase.from('ai_generations').delete().eq('id', id).select()
    expect(deleted.error).toBeNull()
    expect(deleted.data).toHaveLength(1)
    expect(deleted.data![0]).toMatchObject({ id, deck_name: 'Biology', user_id: alice.user.id })
    const again = await alice.supabase.from('ai_generations').delete().eq('id', id).select()
    expect(again.data).toEqual([])
  })

  it('answers unsupported queries with a PostgREST error', async () => {
    const cases = [
      alice.supabase.from('ai_generations').select('secret_column'),
      alice.supabase.from('ai_generations').select('id').gt('card_count', 3),
      alice.supabase.from('ai_generations').select('id').eq('id', 'not-a-number'),
      alice.supabase.from('ai_generations').select('id').order('nope'),
      alice.supabase.from('ai_generations').delete(),
    ]
    for (const query of cases) {
      const { error, status } = await query
      expect(status).toBe(400)
      expect(error).toMatchObject({ code: expect.any(String), message: expect.any(String) })
    }
    const unknown = await alice.supabase.from('profiles').select('*')
    expect(unknown.status).toBe(404)
  })
})
