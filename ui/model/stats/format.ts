// Day and month words of the charts and calendars, fixed in English.

/** Weekday initials, Sunday first (index = `Date.getDay()`). */
export const WEEKDAY_INITIALS = ["S", "M", "T", "W", "T", "F", "S"] as const;

/** Short English month names, January first. */
export const MONTHS_SHORT = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"] as const;

/** Long English month names, January first. */
export const MONTHS_LONG = [
  "January", "February", "March", "April", "May", "June",
  "July", "August", "September", "October", "November", "December",
] as const;

/** A date in the system's short date format, as tooltips show it. */
export type DateFormatter = (date: Date) => string;

/** The system's short date format. */
export const shortDate: DateFormatter = (date) => date.toLocaleDateString();

/** "Jan 5": short English month and day. */
export const monthAndDay = (date: Date): string => `${MONTHS_SHORT[date.getMonth()]} ${date.getDate()}`;
