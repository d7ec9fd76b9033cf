// The web view's notifications: its permission, the host's own permission
// query, asking the user, and showing one. In the window the host shows them
// through the desktop's notification service; in browser mode the browser does.
import { invoke } from "./native";

/** The web view's permission: "default", "granted" or "denied" ("denied" without the interface). */
export function notificationPermission(): string {
  return typeof Notification === "undefined" ? "denied" : Notification.permission;
}

/** Whether the host allows notifications; rejects when it cannot be asked. */
export async function hostAllowsNotifications(): Promise<boolean> {
  return (await invoke<boolean>("is_notification_permission_granted")) === true;
}

/** Asks the user; resolves to the permission that follows. */
export async function requestNotificationPermission(): Promise<string> {
  if (typeof Notification === "undefined") return "denied";
  return Notification.requestPermission();
}

/** Shows a notification; activating it brings the window forward. Throws when it cannot be made. */
export function showNotification(title: string, body: string): void {
  const notification = new Notification(title, { body });
  notification.onclick = () => window.focus();
}
