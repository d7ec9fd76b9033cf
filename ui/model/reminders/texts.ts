// What the daily reminder says, and the count it reports.
import { todayKey } from "../dates";
import { dueCards, type QueueDeck } from "../scheduling/queue";

/** The notification's title. */
export const REMINDER_TITLE = "Time to review";
/** The toast when scheduling from the settings finds the permission refused. */
export const REMINDER_PERMISSION_DENIED = "Notification permission denied. Please enable it in your system settings.";
/** The console tag of a notification that could not be shown. */
export const REMINDER_SEND_FAILED = "[notifications] send failed:";

/** The notification for `dueCount` cards due; "cards" is plural for every count. */
export function reminderNotification(dueCount: number): { title: string; body: string } {
  return {
    title: REMINDER_TITLE,
    body: dueCount > 0
      ? `You have ${dueCount} cards due today. Keep your streak going!`
      : "Great work! You are all caught up. Check back tomorrow.",
  };
}

/** Every due card of every deck, beyond the study limits. */
export function dueCardTotal(decks: readonly QueueDeck[], today: string = todayKey()): number {
  return decks.reduce((sum, deck) => sum + dueCards(deck, today).length, 0);
}
