// DOS file names on a host file system: case folding in code page 866, the 8.3 name test,
// stable aliases (LONGNA~1.TXT) for host names DOS cannot show, and DOS wildcard matching.
// Every name here is CP866 bytes unless it is called a host name (UTF-8 bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host::dos {

// Case of one CP866 byte: Latin and Cyrillic letters (ё/Ё included); other bytes unchanged.
char to_upper(char c);
char to_lower(char c);
std::string to_upper(std::string_view name);
std::string to_lower(std::string_view name);
bool same_name(std::string_view a, std::string_view b);  // case-insensitive, CP866

// A CP866 name DOS accepts as it is: 1–8 characters, optionally a dot and 1–3 more, none of
// them a space, a control character or one of "*+,/:;<=>?[\]|.
bool is_short_name(std::string_view name);

// The DOS names of the host names of one directory, in the same order: a host name that
// converts to a valid 8.3 name shows upper-cased; any other gets an alias BASE~N.EXT whose
// number is the smallest that collides with no other name of the directory. Aliases are
// given in the byte order of their host names, so a directory that does not change keeps
// its aliases.
std::vector<std::string> dos_names(const std::vector<std::string>& host_names);

// DOS wildcard matching in the 8 + 3 form: "*" fills the rest of its part with "?", "?"
// matches any character or the padding, so "*.*" matches every name and "*" the names
// without an extension; "." and ".." have no extension.
bool wildcard_match(std::string_view pattern, std::string_view name);

}  // namespace host::dos
