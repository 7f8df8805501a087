#pragma once
// Where the board's cells lie on screen, in multiples of the half height H visible at z = 0
// (kViewHalfHeight): the pitch of the cell centres, the board centre and the sphere diameter.
#include "framework/app/ViewConstants.h"

inline constexpr double kBoardPitchX = static_cast<double>(0.15996f) * kViewHalfHeight;
inline constexpr double kBoardPitchY = static_cast<double>(0.16f) * kViewHalfHeight;
inline constexpr double kBoardCenterX = 0.0 * kViewHalfHeight;
inline constexpr double kBoardCenterY = static_cast<double>(-0.033333335f) * kViewHalfHeight;
inline constexpr double kSphereSize = static_cast<double>(0.126635f) * kViewHalfHeight;
