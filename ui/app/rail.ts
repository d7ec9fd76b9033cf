// The side rail's buttons, derived from the registry, and the rules for which
// screens show the rail and which button is current.
import type { Destination, RailButton } from "../kit/destinations";
import { destinationOf, type Registry } from "./registry";

export type RailDestination = Destination & { rail: RailButton };

/** The destinations with a rail button, split into the main ones and those at the foot. */
export function railDestinations(registry: Registry): { main: RailDestination[]; foot: RailDestination[] } {
  const withButton = registry.destinations.filter((d): d is RailDestination => d.rail !== undefined);
  return {
    main: withButton.filter((d) => (d.rail.place ?? "main") === "main"),
    foot: withButton.filter((d) => d.rail.place === "foot"),
  };
}

export function screenHasRail(screen: string, registry?: Registry): boolean {
  return destinationOf(screen, registry)?.withRail === true;
}

/** A button is current on its own screen and on the screens it names (Decks on the deck screen). */
export function isRailButtonCurrent(destination: RailDestination, screen: string): boolean {
  return destination.screen === screen || (destination.rail.currentOn ?? []).some((other) => other === screen);
}
