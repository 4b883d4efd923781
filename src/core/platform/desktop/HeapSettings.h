#pragma once

namespace pel {

// Sets the C library's heap for a program that opens and closes screens all day, before the
// first allocation of any size.
//
// A screen's open allocates and frees blocks of a few megabytes over and over (the grid's cell
// vectors as rows are laid out, the backing store of a window as it is shown, the pages a sheet's
// records are read into). With the library's defaults each such block is mapped fresh from the
// system and handed back when freed, and the free top of the heap is given back as soon as it
// passes 128 KB: every open then spends most of its time taking page faults on memory the
// kernel must zero again. Blocks under 16 MB stay in the heap, and up to 32 MB of freed heap
// (plus 4 MB of headroom as it grows) is kept for the next screen; that is what a program of
// this size holds anyway at its busiest, and it is given back beyond that.
//
// Answers whether the library took every setting: false where it offers no such settings (and
// then does nothing), or where a replaced allocator (a sanitizer's) refuses them.
bool settleHeapForScreens();

}  // namespace pel
