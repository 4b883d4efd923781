#pragma once

#include <memory>

namespace pel {

class MDIFormMain;

// The start-up of the program (Main): the preparation without windows (startUpBeforeFrame: the
// single-instance test, the card folder, the settings and code lists), then, under the busy
// pointer, the frame is loaded, the card folder's Mst.MDB and the program folder's "Kihon"
// Hijun.MDB are brought to the running version, and the frame's Disp opens the hub and shows the
// frame. Answers the frame when the program goes on in its event loop; nullptr when it ends, before
// any window or after an unexpected error, which has been shown (no hidden frame stays behind).
std::unique_ptr<MDIFormMain> Main();

// The newest-version check (1 at start-up, 0 from the about box). The check and its dialog are
// not part of the program yet: it finds no newer version and shows nothing.
void CheckNewVersion(int bStartUp);

}  // namespace pel
