// A small SMTP server on loopback that speaks enough of the protocol for libcurl: greeting, EHLO
// with AUTH PLAIN, MAIL, RCPT, DATA and QUIT. It keeps what it receives. `mode` decides how the
// next connection goes: "accept" takes the message, "refuse" turns the sender away with 554, and
// "silent" accepts the connection and never says a word.
import { createServer, type Socket } from "node:net";
import type { AddressInfo } from "node:net";

export interface ReceivedMail {
  from: string;
  to: string[];
  /** The login of AUTH PLAIN, "user:password", or "" without one. */
  login: string;
  /** Header names in lower case, with their values. */
  headers: Record<string, string>;
  body: string;
}

export interface SmtpServer {
  port: number;
  mode: "accept" | "refuse" | "silent";
  received: ReceivedMail[];
  /** Connections accepted so far, whatever became of them. */
  connections: number;
  close(): Promise<void>;
}

function parseMessage(data: string): { headers: Record<string, string>; body: string } {
  const text = data.replace(/\r\n/g, "\n").replace(/^\.\./gm, ".");
  const split = text.indexOf("\n\n");
  const head = text.slice(0, split).replace(/\n[ \t]+/g, " ");
  const headers: Record<string, string> = {};
  for (const line of head.split("\n")) {
    const colon = line.indexOf(":");
    if (colon > 0) headers[line.slice(0, colon).toLowerCase()] = line.slice(colon + 1).trim();
  }
  return { headers, body: text.slice(split + 2) };
}

export async function startSmtpServer(): Promise<SmtpServer> {
  const sockets = new Set<Socket>();
  const smtp: SmtpServer = {
    port: 0,
    mode: "accept",
    received: [],
    connections: 0,
    close: () =>
      new Promise((resolve) => {
        for (const socket of sockets) socket.destroy();
        server.close(() => resolve());
      }),
  };

  const server = createServer((socket) => {
    sockets.add(socket);
    socket.on("close", () => sockets.delete(socket));
    socket.on("error", () => undefined);
    smtp.connections += 1;
    if (smtp.mode === "silent") return;
    const refuse = smtp.mode === "refuse";
    const say = (line: string) => socket.write(`${line}\r\n`);
    let mail: ReceivedMail = { from: "", to: [], login: "", headers: {}, body: "" };
    let buffer = "";
    let inData = false;
    let awaitingLogin = false;
    const login = (encoded: string) => {
      const [, user = "", password = ""] = Buffer.from(encoded, "base64").toString("utf8").split("\0");
      mail.login = `${user}:${password}`;
      say("235 2.7.0 accepted");
    };
    say("220 mail.kivora.test ESMTP ready");
    socket.setEncoding("utf8");
    socket.on("data", (chunk: string) => {
      buffer += chunk;
      for (;;) {
        if (inData) {
          const end = buffer.indexOf("\r\n.\r\n");
          if (end < 0) return;
          Object.assign(mail, parseMessage(buffer.slice(0, end + 2)));
          buffer = buffer.slice(end + 5);
          inData = false;
          smtp.received.push(mail);
          mail = { from: "", to: [], login: mail.login, headers: {}, body: "" };
          say("250 2.0.0 queued");
          continue;
        }
        const lineEnd = buffer.indexOf("\r\n");
        if (lineEnd < 0) return;
        const line = buffer.slice(0, lineEnd);
        buffer = buffer.slice(lineEnd + 2);
        const verb = line.split(" ")[0].toUpperCase();
        if (awaitingLogin) {
          awaitingLogin = false;
          login(line);
        } else if (verb === "EHLO") {
          say("250-mail.kivora.test");
          say("250-AUTH PLAIN");
          say("250 8BITMIME");
        } else if (verb === "HELO") {
          say("250 mail.kivora.test");
        } else if (verb === "AUTH") {
          // With the initial response on the same line, or after a "334" prompt.
          const initial = line.split(" ")[2];
          if (initial) {
            login(initial);
          } else {
            awaitingLogin = true;
            say("334 ");
          }
        } else if (verb === "MAIL") {
          if (refuse) {
            say("554 5.7.1 relaying refused");
          } else {
            mail.from = /<(.*)>/.exec(line)?.[1] ?? "";
            say("250 2.1.0 ok");
          }
        } else if (verb === "RCPT") {
          mail.to.push(/<(.*)>/.exec(line)?.[1] ?? "");
          say("250 2.1.5 ok");
        } else if (verb === "DATA") {
          inData = true;
          say("354 end with <CRLF>.<CRLF>");
        } else if (verb === "QUIT") {
          say("221 2.0.0 bye");
          socket.end();
          return;
        } else if (verb === "RSET" || verb === "NOOP") {
          say("250 ok");
        } else {
          say("502 5.5.2 not implemented");
        }
      }
    });
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  smtp.port = (server.address() as AddressInfo).port;
  return smtp;
}
