#pragma once
// The GUI frame: the virtual canvas, the widgets and the layers over every view.

namespace zolva {

struct FrameState {};

}  // namespace zolva
