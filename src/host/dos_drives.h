// DOS drives on the host: which host folder each drive letter stands for, the number of
// logical drives, the current drive and each drive's current directory.
//
// C: is the host root "/"; TABULON_DRIVES mounts more ("D=/srv/data;E=/mnt/usb", any letter,
// C: included). A drive whose letter is below the number of logical drives but that has no
// mount (A: and B: by default) exists but is not ready: touching its files raises the
// critical error "drive not ready". The state is read from the environment on first use.
#pragma once

#include <string>
#include <vector>

namespace host::dos {

inline constexpr int kLetters = 26;

// Drive state from scratch: C: on "/", the mounts of TABULON_DRIVES, and the current drive
// and directory where the host working directory lies (the longest mount that holds it).
void reset_drives();
// The same from an explicit mount list (format of TABULON_DRIVES) and working directory.
void reset_drives(const std::string& mounts, const std::string& host_cwd);

// Mounts `host_root` (an existing folder) as drive `letter` (A..Z); an empty root unmounts.
// The drive's current directory becomes its root.
void mount(char letter, const std::string& host_root);
bool mounted(int drive);  // 0 = A:
const std::string& mount_root(int drive);

// The highest mounted drive's number + 1, at least 3.
int drive_count();
int getdisk();  // the current drive, 0 = A:
// Selects `drive` when it is below the number of logical drives; returns that number.
int setdisk(int drive);

// A drive's current directory as host folder names below its root.
const std::vector<std::string>& current_parts(int drive);
void set_current_parts(int drive, std::vector<std::string> parts);

// The host folder of a drive's root and of a list of names below it.
std::string host_join(int drive, const std::vector<std::string>& parts);

}  // namespace host::dos
