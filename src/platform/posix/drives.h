// Windows drives on a POSIX host: a folder holds one lower-case folder per
// drive letter ("<drives>/c" is C:\), and Windows paths are resolved inside
// it the way Windows resolves them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/file_system.h"

namespace inkwick::platform {

/// The drives folder: $INKWICK_DRIVES, else $XDG_DATA_HOME/inkwick/drives,
/// else ~/.local/share/inkwick/drives.
std::filesystem::path default_drives_folder();

class Drives {
 public:
  explicit Drives(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Creates "<drives>/c" with its "Program Files" folder, private to the
  /// user, as a fresh Windows has them, unless C: already exists.
  void prepare_c_drive() const;

  /// The host path of the file a Windows path names, or nothing when Windows
  /// could not open it as a file (a forbidden character, a device name, an
  /// empty name, a path ending in a separator).
  ///  - "X:..." is on drive X; "\..." without a drive is on C:.
  ///  - "\" and "/" both separate components; "." and ".." resolve, and ".."
  ///    never climbs above the drive root.
  ///  - Components match existing names regardless of case; a new name is
  ///    taken as typed. Trailing dots and blanks of a component are dropped.
  ///  - "/..." is a host absolute path, used as it is; any other path is
  ///    relative to the working directory.
  [[nodiscard]] std::optional<std::filesystem::path> host_path(std::string_view windows_path) const;

 private:
  std::filesystem::path folder_;
};

/// The steps by which a new file comes into place: first it is written
/// whole under a name of its own, then it is given its address.
enum class CreateStep {
  written,   ///< the new file is written and flushed, not yet at its address
  in_place,  ///< it stands at its address; the folder is not flushed yet
};

/// The host's file system with Windows drives emulated in `drives`; C: is
/// prepared on construction. `between_steps`, when given, is called after
/// each step of a create, as a slow disk would pause there.
std::unique_ptr<FileSystem> drives_file_system(Drives drives,
                                               std::function<void(CreateStep)> between_steps = {});

}  // namespace inkwick::platform
