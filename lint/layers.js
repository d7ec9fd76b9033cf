// The import rule of the interface's folders. Each top folder of ui/ is a layer
// that may import only the layers it names; imports point down, never up. A
// feature reaches another feature only through that feature's index.ts.
import { dirname, relative, resolve, sep } from "node:path";

/** What each layer may import, itself included. */
export const LAYERS = {
  model: ["model"],
  platform: ["platform"],
  store: ["store", "model", "platform"],
  kit: ["kit", "model", "platform"],
  features: ["features", "kit", "store", "model", "platform"],
  app: ["app", "features", "kit", "store", "model", "platform"],
};

/** The path of `file` under `root` as its folder names, or null when outside. */
function segmentsUnder(root, file) {
  const path = relative(root, file);
  if (path === "" || path.startsWith("..")) return null;
  return path.split(sep);
}

const withoutExtension = (name) => name.replace(/\.(tsx?|jsx?)$/, "");

/** True when `target` (segments under ui/) names the index of feature `name`. */
function isFeatureIndex(target, name) {
  const rest = target.slice(2).map(withoutExtension);
  return target[1] === name && (rest.length === 0 || (rest.length === 1 && rest[0] === "index"));
}

export const layersRule = {
  meta: {
    type: "problem",
    docs: { description: "imports between the interface's layers point down only" },
    schema: [{ type: "object", properties: { root: { type: "string" } }, required: ["root"], additionalProperties: false }],
    messages: {
      upward: "`{{from}}` may not import from `{{to}}`; it may import only {{allowed}}.",
      featureInside: "`{{from}}` reaches into the feature `{{feature}}`; import it through features/{{feature}}/index.ts.",
    },
  },
  create(context) {
    const root = context.options[0].root;
    const file = segmentsUnder(root, context.filename);
    const layer = file?.[0];
    if (!layer || !(layer in LAYERS)) return {};

    const check = (source) => {
      if (!source || typeof source.value !== "string" || !source.value.startsWith(".")) return;
      const target = segmentsUnder(root, resolve(dirname(context.filename), source.value));
      const targetLayer = target?.[0];
      if (!targetLayer || !(targetLayer in LAYERS)) return;
      if (!LAYERS[layer].includes(targetLayer)) {
        const allowed = LAYERS[layer].map((name) => `\`${name}\``).join(", ");
        context.report({ node: source, messageId: "upward", data: { from: layer, to: targetLayer, allowed } });
        return;
      }
      const feature = target[1];
      if (layer === "features" && targetLayer === "features" && feature !== file[1] && !isFeatureIndex(target, feature)) {
        context.report({ node: source, messageId: "featureInside", data: { from: `features/${file[1]}`, feature } });
      }
      if (layer === "app" && targetLayer === "features" && !isFeatureIndex(target, feature)) {
        context.report({ node: source, messageId: "featureInside", data: { from: "app", feature } });
      }
    };

    return {
      ImportDeclaration: (node) => check(node.source),
      ExportNamedDeclaration: (node) => check(node.source),
      ExportAllDeclaration: (node) => check(node.source),
      ImportExpression: (node) => check(node.source),
      // vi.mock("../platform/native") names a module just as an import does.
      CallExpression: (node) => {
        const callee = node.callee;
        if (callee.type === "MemberExpression" && callee.object.name === "vi" && callee.property.name === "mock") {
          check(node.arguments[0]);
        }
      },
    };
  },
};

export default { rules: { layers: layersRule } };
