#pragma once
// Whether the web view composites its layers with OpenGL.
//
// Without a GPU, OpenGL is Mesa's software renderer: every frame goes through it
// and its context and layer textures cost the web process about 115 MiB, while
// painting without compositing starts the page about twice as fast. Only
// `backdrop-filter` needs the compositor, and the page has a plain look for that.

#include <filesystem>
#include <optional>
#include <string_view>

namespace kivora {

struct CompositingChoice {
    std::optional<std::string_view> override;  // KIVORA_COMPOSITING: "on" or "off"
    bool disabledForWebKit = false;             // WEBKIT_DISABLE_COMPOSITING_MODE is set
    std::filesystem::path driDirectory = "/dev/dri";
};

// True when a GPU render node exists, unless overridden.
bool acceleratedCompositing(const CompositingChoice& choice);

// The choice this process was started with.
CompositingChoice compositingChoiceFromEnvironment();

}  // namespace kivora
