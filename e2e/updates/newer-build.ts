// The signed newer build the suites offer: not yet provided by the host's build.
export interface NewerBuild {
  path: string;
  version: string;
}

export function newerBuild(): NewerBuild {
  throw new Error("no newer build of kivora to offer");
}
