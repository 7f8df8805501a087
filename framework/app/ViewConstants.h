#pragma once
// The fixed scene camera shared by every scene: it stands at (0, 0, kViewCameraZ), looks at the
// origin with up (0, 1, 0), and every scene projection uses a vertical field of view of twice
// kViewHalfFovY (0.43633232 as a float), near plane 1, far plane 100 and the aspect ratio of
// CGameContext.

inline constexpr float kViewCameraZ = -40.0f;
inline constexpr double kViewHalfFovY = 0.21816615760326385;
// Half the visible height of the plane z = 0: (-kViewCameraZ / cos kViewHalfFovY) *
// sin kViewHalfFovY with the cosine and the sine each rounded to float first. Scenes place
// screen-fixed objects in this unit.
inline constexpr double kViewHalfHeight = 8.86778673550381;
// The full vertical field of view of every scene projection, and its near and far planes.
inline constexpr float kViewFovY = 0.43633232f;
inline constexpr float kViewNearZ = 1.0f;
inline constexpr float kViewFarZ = 100.0f;
