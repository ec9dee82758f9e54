// Writing a file whole: the bytes go to a temporary file beside the
// destination, reach the disk, and take the destination's place in one
// rename, so that a failed or killed write leaves an earlier file as it was.
// The data file and the picture are both written this way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavren {

// Throws std::runtime_error "cannot write PATH: ..." unless ReplaceFile could
// put a file at `path`: only a regular file or nothing may be there, or a
// symbolic link that leads (through any chain) to one of these; its folder
// must exist, be writable and not be the system's device folder.
void CheckReplaceable(const std::filesystem::path& path);

// Puts `bytes` in place of `path`, or of the file its links lead to, which is
// replaced in its own folder while the links stay. Checks as CheckReplaceable
// does, once more. The new file has the earlier file's permission bits
// (without setuid, setgid and sticky) or, when there was none, 0666 less the
// umask. The temporary file has no name while it is written and a fresh one
// made exclusively (never through a link) just before the rename; the ending
// signals wait while it has it. That name is "." NAME ".tavren-" and six
// letters or digits (".ZAstro1.txt.tavren-Ab3xZ9"). Leftovers of earlier
// writes killed in that moment (SIGKILL) are removed first: names of exactly
// that form beside the destination, regular files of this user with one link,
// not written for ten seconds and open nowhere; nothing else, so a user's
// ".ZAstro1.txt.backup" or ".ZAstro1.txt.old" stays. Throws std::runtime_error
// naming `path`; the destination is then untouched, except when only the
// flush of its folder failed (said so).
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace tavren
