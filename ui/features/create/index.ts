// Card generation: the create screen, reached from the rail.
import type { Destination } from "../../kit/destinations";
import { CreateScreen } from "./CreateScreen";

/** The create screen; the application gives it its rail button. */
export const createDestination: Destination = {
  screen: "screen-create",
  component: CreateScreen,
  needsUser: true,
  withRail: true,
};

export { CreateScreen };
