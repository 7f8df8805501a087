// Writes a mesh as a DirectX X file in text form: positions, faces, a material list (colours,
// power, texture file names), normals and texture coordinates, all in the file's own left-handed,
// clockwise-front convention.
#pragma once

#include <string>

#include "Mesh.h"

namespace assets {

// Returns false when the file cannot be written.
bool WriteXFile(const std::string& path, const Mesh& mesh);

}  // namespace assets
