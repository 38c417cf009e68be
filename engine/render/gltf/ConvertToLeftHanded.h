#pragma once

#include "GltfDocument.h"

namespace showroom {

// glTF is right-handed: +y up, a model's front along +z, its right side along -x. The engine is
// left-handed: x right, y up, z forward. Going from one to the other is a mirror S across one
// axis; every quantity is conjugated by it:
//   points, normals, translations   p' = S p
//   tangents                        xyz mirrored, w negated (the bitangent sign flips with the
//                                   handedness, so the bitangent stays the mirrored one)
//   rotations                       R' = S R S: the axis is mirrored and the angle reversed, so
//                                   for S = diag(-1,1,1) the quaternion (x,y,z,w) -> (x,-y,-z,w)
//                                   and for S = diag(1,1,-1) it becomes (-x,-y,z,w)
//   scales                          unchanged (S D S = D for diagonal D)
//   matrices                        M' = S M S (nodes hold TRS, which this amounts to)
//   triangles                       index order kept: seen by a mirrored viewer the winding is
//                                   the same, so counter-clockwise fronts stay front (their
//                                   front normal is now cross(c - a, b - a))
//   animation outputs               like the property they drive (cubic tangents too)
//
// Mirroring x (the default) keeps the model's front on +z, where engine objects look, and its
// right side on +x. Mirroring z maps the same shape with its front on -z (turned half round).
enum class GltfMirrorAxis { X, Z };

// Converts a document read from a file in place. Does nothing when it is already converted.
void ConvertToLeftHanded(GltfDocument& document, GltfMirrorAxis axis = GltfMirrorAxis::X);

}  // namespace showroom
