// The version the settings screen announces: the newest entry of the change log.
export const NEWEST_VERSION = "Beta - v0.9.7";
