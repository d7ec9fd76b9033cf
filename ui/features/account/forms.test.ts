import { describe, expect, it } from "vitest";
import { authErrorMessage } from "./errors";
import { isValidEmail, newPasswordProblem, signInProblem, signUpProblem } from "./validation";

describe("e-mail check", () => {
  it.each([
    ["a@b.c", true],
    ["first.last+tag@mail.example.org", true],
    ["no-at.example.com", false],
    ["a@b", false],
    ["a b@c.d", false],
    [" a@b.c", false],
    ["a@@b.c", false],
    ["@b.c", false],
    ["a@b.", false],
    ["", false],
  ])("%j is %s", (email, valid) => {
    expect(isValidEmail(email)).toBe(valid);
  });
});

describe("sign-in checks", () => {
  it("checks the e-mail, then the password, then the connection", () => {
    expect(signInProblem("bad", "", false)).toBe("Enter a valid email address");
    expect(signInProblem("a@b.c", "", false)).toBe("Password is required");
    expect(signInProblem("a@b.c", "x", false)).toBe("No internet connection");
    expect(signInProblem("a@b.c", "x", true)).toBeNull();
  });
});

describe("sign-up checks", () => {
  const ok = { firstName: "Ann", email: "a@b.c", password: "12345678", confirm: "12345678" };
  it.each([
    [{ firstName: "", email: "bad", password: "", confirm: "x" }, true, "First name is required"],
    [{ ...ok, email: "bad", password: "" }, true, "Enter a valid email address"],
    [{ ...ok, password: "1234567", confirm: "other" }, true, "Password must be at least 8 characters"],
    [{ ...ok, confirm: "12345679" }, false, "Passwords do not match"],
    [ok, false, "No internet connection"],
    [{ ...ok, firstName: " " }, true, null],
  ])("%j online=%s gives %j", (fields, online, expected) => {
    expect(signUpProblem(fields, online)).toBe(expected);
  });

  it("checks a new password's length before its confirmation", () => {
    expect(newPasswordProblem("short", "other")).toBe("Password must be at least 8 characters");
    expect(newPasswordProblem("longenough", "other")).toBe("Passwords do not match");
    expect(newPasswordProblem("longenough", "longenough")).toBeNull();
  });
});

describe("service error messages", () => {
  it.each([
    [null, "Something went wrong. Please try again."],
    [{ message: "Invalid login credentials" }, "Wrong email or password."],
    [{ message: "Email not confirmed" }, "Check your email to confirm your account."],
    [{ message: "User already registered" }, "An account with this email already exists."],
    [{ message: "Invalid login credentials; Email not confirmed" }, "Wrong email or password."],
    [{ message: "Failed to fetch" }, "Could not connect. Check your internet connection."],
    [{}, "Could not connect. Check your internet connection."],
  ])("%j shows %j", (error, shown) => {
    expect(authErrorMessage(error)).toBe(shown);
  });
});
