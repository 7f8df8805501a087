// A quick look at a model: a flat-shaded perspective picture (front faces only, so a wrong
// winding shows as holes) written as a PNG. Used by the generators' --preview option.
#pragma once

#include <string>

#include "Mesh.h"

namespace assets {

// Renders the mesh turned by yaw and pitch (radians) from a camera on -z looking at its centre.
// Materials whose texture file exists in `textureFolder` are coloured from it.
bool WritePreview(const std::string& path, const Mesh& mesh, double yaw, double pitch, int size = 320,
                  const std::string& textureFolder = {});

}  // namespace assets
