import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { client, confirmedUser, seedGenerations, sql, startServices, type Services } from './services'

let services: Services
beforeAll(async () => {
  services = await startServices()
})
afterAll(async () => {
  await services?.stop()
})

async function post(path: string, token: string | null, body: unknown) {
  const response = await fetch(`${services.url}${path}`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: `Bearer ${token}` } : {}) },
    body: JSON.stringify(body),
  })
  return { status: response.status, body: (await response.json()) as Record<string, unknown> }
}

describe('/api/delete-account', () => {
  it('deletes only the caller, with their sessions and generations', async () => {
    const victim = await confirmedUser(services, 'Victim')
    const attacker = await confirmedUser(services, 'Mallory')
    seedGenerations(services, [
      {
        user_id: victim.user.id,
        deck_name: 'Kept',
        deck_id: '',
        card_count: 3,
        generation_mode: 'quiz',
        created_at: '2025-01-01T00:00:00.000Z',
      },
    ])

    expect((await post('/api/delete-account', null, { userId: victim.user.id })).status).toBe(401)
    const forbidden = await post('/api/delete-account', attacker.session.access_token, { userId: victim.user.id })
    expect(forbidden.status).toBe(403)
    expect((await victim.supabase.auth.getUser()).data.user?.id).toBe(victim.user.id)

    const deleted = await post('/api/delete-account', victim.session.access_token, { userId: victim.user.id })
    expect(deleted.status).toBe(200)
    expect(sql(services, 'SELECT count(*) FROM ai_generations WHERE user_id = ?', [[victim.user.id]])).toEqual([[0]])
    expect(sql(services, 'SELECT count(*) FROM sessions WHERE user_id = ?', [[victim.user.id]])).toEqual([[0]])
    const signIn = await client(services).auth.signInWithPassword({ email: victim.email, password: victim.password })
    expect(signIn.error?.message).toBe('Invalid login credentials')
    expect((await attacker.supabase.auth.getUser()).error).toBeNull()
  })
})

describe('/api/generate-cards', () => {
  it('checks the caller and the request, makes cards offline and records the generation', async () => {
    const user = await confirmedUser(services)
    const notes = [
      '# Cells',
      '- Mitochondrion: the organelle where aerobic respiration releases energy',
      '- Ribosome: the site of protein synthesis',
      '- Chloroplast: the organelle that absorbs light for photosynthesis',
      '- Nucleus: contains the genetic material of the cell',
    ].join('\n')
    const request = { notes, style: 'quiz', count: 3, deckName: 'Biology' }
    expect((await post('/api/generate-cards', null, request)).status).toBe(401)
    expect((await post('/api/generate-cards', user.session.access_token, { ...request, count: 0 })).status).toBe(400)
    expect((await post('/api/generate-cards', user.session.access_token, { ...request, style: 'odd' })).status).toBe(400)
    const both = await post('/api/generate-cards', user.session.access_token, { ...request, pdf: 'JVBERi0=' })
    expect(both.status).toBe(400)

    const nothing = await post('/api/generate-cards', user.session.access_token, {
      ...request,
      notes: 'Mitochondria make ATP.',
    })
    expect(nothing.status).toBe(422)
    expect(nothing.body.error).toMatch(/Kivora works best with study notes/)

    const answer = await post('/api/generate-cards', user.session.access_token, request)
    expect(answer.status).toBe(200)
    const cards = answer.body.cards as { type: string }[]
    expect(cards).toHaveLength(3)
    for (const card of cards) expect(['mc', 'tf']).toContain(card.type)
    const history = await user.supabase
      .from('ai_generations')
      .select('deck_name, card_count, generation_mode')
      .eq('user_id', user.user.id)
    expect(history.data).toEqual([{ deck_name: 'Biology', card_count: 3, generation_mode: 'quiz' }])
  })
})
