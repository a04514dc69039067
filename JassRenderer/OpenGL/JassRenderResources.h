#pragma once

// The program's source of renderer files: the resource folder (or its
// archive) through JassResources, where a missing file ends the program.

#include "RenderResources.h"

class JassRenderResources : public RenderResources {
public:
    std::optional<std::string> open2d(const std::string& name) override;
    std::optional<std::string> open3d(const std::string& name) override;
};
