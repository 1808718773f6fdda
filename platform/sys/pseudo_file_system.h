#pragma once

#include <string>

// Folders of the kernel's own file systems (/proc, /sys, /dev and the like) hold files that are
// not files: reading one can block for ever (/proc/kmsg) or never end. A file dialog may show
// such a folder when the user goes there, but never opens there by itself: the programs do
// not remember it as the last folder.
//
// True when path (a folder or a file, existing or not) lies under /proc, /sys or /dev, or on a
// file system of one of the kernel's pseudo kinds. A path that cannot be examined counts as
// ordinary.
bool IsOnPseudoFileSystem(const std::string& path);
