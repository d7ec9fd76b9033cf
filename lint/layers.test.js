// The import rule over files placed in each layer.
import { describe, it } from "node:test";
import { RuleTester } from "eslint";
import tseslint from "typescript-eslint";
import { layersRule } from "./layers.js";

RuleTester.describe = describe;
RuleTester.it = it;
RuleTester.itOnly = it.only;

const root = "/repo/ui";
const tester = new RuleTester({ languageOptions: { parser: tseslint.parser } });
const at = (file, code, errors) => ({ filename: `${root}/${file}`, code, options: [{ root }], ...(errors ? { errors } : {}) });

tester.run("layers", layersRule, {
  valid: [
    at("model/scheduling/queue.ts", 'import { todayKey } from "../dates";'),
    at("platform/window-ops.ts", 'import { invoke } from "./native";'),
    at("store/store.ts", 'import { invoke } from "../platform/native"; import type { AppData } from "../model/types";'),
    at("kit/Logo.tsx", 'import type { Theme } from "../model/types"; import { writeLocal } from "../platform/local-storage";'),
    at("features/account/sign-in/SignInForm.tsx", 'import { useAppStore } from "../../../store/store"; import { Button } from "../../../kit/Button"; import { signIn } from "../services";'),
    at("features/decks/DecksScreen.tsx", 'import { UserAvatar } from "../account"; import { handleDeepLink } from "../account/index";'),
    at("app/registry.ts", 'import { accountDestinations } from "../features/account";'),
    at("app/App.tsx", 'import "../kit/styles/index.css"; import { Dialog } from "../kit/Dialog"; import React from "react";'),
    at("vite.config.ts", 'import { x } from "./app/anything";'),
  ],
  invalid: [
    at("model/dates.ts", 'import { readLocal } from "../platform/local-storage";', [{ messageId: "upward" }]),
    at("platform/native.ts", 'import type { ScreenId } from "../model/types";', [{ messageId: "upward" }]),
    at("store/store.ts", 'import { Dialog } from "../kit/Dialog";', [{ messageId: "upward" }]),
    at("kit/Avatar.tsx", 'import { useAppStore } from "../store/store"; export * from "../features/account";', [
      { messageId: "upward" },
      { messageId: "upward" },
    ]),
    at("features/decks/DecksScreen.tsx", 'import { AuthScreen } from "../account/sign-in/AuthScreen"; import { App } from "../../app/App";', [
      { messageId: "featureInside" },
      { messageId: "upward" },
    ]),
    at("app/boot.ts", 'import { accountClient } from "../features/account/client";', [{ messageId: "featureInside" }]),
    at("store/store.test.ts", 'vi.mock("../app/boot", () => ({})); const m = import("../kit/theme");', [
      { messageId: "upward" },
      { messageId: "upward" },
    ]),
  ],
});
