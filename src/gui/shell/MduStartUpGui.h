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

// The newest-version check (1 at start-up, 0 from the about box): downloads the version file and
// compares the product's newest version text with the running executable's (CheckVersionFile).
// At start-up a newer version shows FrmVerCheck in mode 0 unless the user switched that off
// ("FrmVerCheck"/"ExeOpen" = 1); anything else shows nothing. From the about box: a newer version
// shows mode 1, none mode 9, a failed download the box "確認がとれませんでした。". Errors along
// the way are passed over.
void CheckNewVersion(int bStartUp);

}  // namespace pel
