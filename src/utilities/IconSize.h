// The icon sizes the program draws at: every wanted size falls in one size
// class, and icons are loaded and kept per class.
#pragma once

// The smallest icons are loaded at 9 pixels and shrunk to this size.
constexpr int kSmallestIconSize = 7;

// The icon size the program uses for a wanted size in pixels, and its class
// (0 to 6): below 12 gives 9 (0); 12-15 gives 12 (1); 16-21 gives 16 (2);
// 22-31 gives 22 (3); 32-43 gives 32 (4); 44-63 gives 44 (5); 64 and above
// gives 64 (6). `sizeClass` may be null.
int SnapIconSize(int pixels, int* sizeClass);

// The size an icon wanted at `pixels` is drawn at: kSmallestIconSize below 9,
// else SnapIconSize's. Caches of icons are keyed by it.
int DrawnIconSize(int pixels);
