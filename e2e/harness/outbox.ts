// The local services write each e-mail they would send into <data>/outbox/.
import { readdir, readFile } from "node:fs/promises";
import { join } from "node:path";

export interface Mail {
  file: string;
  to: string;
  subject: string;
  body: string;
}

async function readMails(dataDir: string): Promise<Mail[]> {
  const folder = join(dataDir, "outbox");
  let names: string[];
  try {
    names = (await readdir(folder)).filter((name) => name.endsWith(".txt")).sort();
  } catch {
    return [];
  }
  const mails: Mail[] = [];
  for (const name of names) {
    const text = await readFile(join(folder, name), "utf8");
    const [head = "", ...rest] = text.split("\n\n");
    const header = (key: string) => new RegExp(`^${key}: (.*)$`, "m").exec(head)?.[1]?.trim() ?? "";
    mails.push({ file: name, to: header("To"), subject: header("Subject"), body: rest.join("\n\n") });
  }
  return mails;
}

/** Waits for a mail to `to` that `pick` finds something in, newer than the `seen` files. */
async function waitForMail<T>(
  dataDir: string,
  to: string,
  pick: (mail: Mail) => T | null,
  seen: ReadonlySet<string> = new Set(),
  timeoutMs = 10_000,
): Promise<T> {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const mails = (await readMails(dataDir)).filter((mail) => mail.to === to && !seen.has(mail.file)).reverse();
    for (const mail of mails) {
      const found = pick(mail);
      if (found !== null) return found;
    }
    if (Date.now() > deadline) throw new Error(`no matching mail to ${to} in ${dataDir}/outbox`);
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
}

/** The names of the mails already in the outbox, to tell new mails from old ones. */
export async function outboxSnapshot(dataDir: string): Promise<Set<string>> {
  return new Set((await readMails(dataDir)).map((mail) => mail.file));
}

export function waitForSignUpCode(dataDir: string, to: string, seen?: ReadonlySet<string>): Promise<string> {
  return waitForMail(dataDir, to, (mail) => /\b(\d{8})\b/.exec(mail.body)?.[1] ?? null, seen);
}

export function waitForRecoveryLink(dataDir: string, to: string, seen?: ReadonlySet<string>): Promise<string> {
  return waitForMail(dataDir, to, (mail) => /(https?:\/\/\S*type=recovery\S*)/.exec(mail.body)?.[1] ?? null, seen);
}
