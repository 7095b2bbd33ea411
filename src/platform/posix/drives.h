// Windows drives on a POSIX host: a folder holds one lower-case folder per
// drive letter ("<drives>/c" is C:\), and Windows paths are resolved inside
// it the way Windows resolves them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace inkwick::platform {

/// What the host says about where the drives folder may be; empty where it
/// says nothing.
struct HostPlaces {
  std::string drives;         ///< $INKWICK_DRIVES
  std::string data_home;      ///< $XDG_DATA_HOME
  std::string home;           ///< $HOME
  std::string password_home;  ///< the home folder of the user's password entry
};

/// The drives folder: $INKWICK_DRIVES, else $XDG_DATA_HOME/inkwick/drives,
/// else <home>/.local/share/inkwick/drives, where <home> is $HOME or, when
/// that is unset or empty, the home folder of the user's password entry.
/// Nothing when no home folder is known either.
std::optional<std::filesystem::path> drives_folder_for(const HostPlaces& places);

/// drives_folder_for() this process's environment and password entry.
std::optional<std::filesystem::path> default_drives_folder();

class Drives {
 public:
  explicit Drives(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Creates "<drives>/c" with its "Program Files" folder, private to the
  /// user, as a fresh Windows has them, unless C: already exists.
  void prepare_c_drive() const;

  /// The host path of the file a Windows path names, or nothing when Windows
  /// could not open it as a file (a forbidden character, a device name, an
  /// empty name, a path ending in a separator).
  ///  - "X:\..." is on drive X. A drive-relative "X:..." starts at the root of
  ///    drive X, and "\..." without a drive at the root of C:.
  ///  - "\" and "/" both separate components; "." and ".." resolve, and ".."
  ///    never climbs above the drive root.
  ///  - Components match existing names regardless of case; a new name is
  ///    taken as typed. The last component loses its trailing dots and
  ///    blanks, any other component one trailing dot, as on Windows.
  ///  - "/..." is a host absolute path, used as it is; "\\..." (a network or
  ///    device address) reaches nothing; any other path is relative to the
  ///    working directory.
  [[nodiscard]] std::optional<std::filesystem::path> host_path(std::string_view windows_path) const;

  /// The host path of the folder a Windows path names, by the same rules; a
  /// path that ends in a separator, or a drive alone, names a folder.
  [[nodiscard]] std::optional<std::filesystem::path> host_folder(std::string_view windows_path) const;

  /// Whether two Windows paths name one file, whether it exists yet or not:
  /// the same file, or names that differ only in case in the same folder.
  [[nodiscard]] bool same_file(std::string_view a, std::string_view b) const;

  /// How the user is shown an address: a host path with one '/' between names
  /// (a folder typed with a final '/' gets no second one), an
  /// address on the drives as it is.
  static std::string shown_address(std::string_view windows_path);

 private:
  enum class Names { file, folder };
  [[nodiscard]] std::optional<std::filesystem::path> resolve(std::string_view windows_path, Names names) const;

  std::filesystem::path folder_;
};

/// The steps by which a new file comes into place: first it is written
/// whole under a name of its own, then it is given its address.
enum class CreateStep {
  written,   ///< the new file is written and flushed, not yet at its address
  in_place,  ///< it stands at its address; the folder is not flushed yet
};

/// How new files are made while they are written: without a name where
/// the file system allows it, or always with a name of their own, as where
/// it does not.
enum class NewFiles { nameless_where_possible, named };

/// The host's file system with Windows drives emulated in `drives`; C: is
/// prepared on construction. `between_steps`, when given, is called after
/// each step of a create or a rewrite, as a slow disk would pause there.
std::unique_ptr<FileSystem> drives_file_system(Drives drives, std::function<void(CreateStep)> between_steps = {},
                                               NewFiles new_files = NewFiles::nameless_where_possible);

}  // namespace inkwick::platform
