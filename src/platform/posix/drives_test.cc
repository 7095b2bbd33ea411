/*
 * Checks the path rules of Drives and the choice of the drives folder against real folders in a
 * temporary place. Most tests are tables: each row holds an address and the result expected, and
 * the address is streamed into the failure message to tell which row broke. Resolution looks at
 * the disk, so the files a test touches first decide which spellings come back. Two tests change
 * state of the whole process, the working directory and the environment, and put it back.
 */
#include "platform/posix/drives.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace inkwick::platform {
namespace {
namespace fs = std::filesystem;

class DrivesTest : public ::testing::Test {
 protected:

  // Makes the missing parent folders too, and with them the spelling that later lookups should
  // find.
  static void touch(const fs::path& file) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "x";
  }

  // Members are initialised in the order they are declared, so the temporary folder must come
  // before the two paths taken from it.
  testing::TempFolder temp_{"inkwick-drives"};
  const fs::path& root_ = temp_.path();
  const fs::path drives_ = root_ / "drives";
};

TEST_F(DrivesTest, PreparesAPrivateCDriveWithProgramFilesOnlyOnce) {
  Drives drives(drives_);
  drives.prepare_c_drive();
  struct stat status {};
  ASSERT_EQ(::stat((drives_ / "c").c_str(), &status), 0);
  // The mask leaves the permission bits alone, as st_mode also holds the file type.
  EXPECT_EQ(status.st_mode & 0777, 0700U);
  EXPECT_TRUE(fs::is_directory(drives_ / "c" / "Program Files"));

  // An existing C: is left as the user made it.
  fs::remove(drives_ / "c" / "Program Files");
  // "Program Files" was removed while "c" stayed, so this second call shows that an existing C:
  // ends the work before anything is added.
  drives.prepare_c_drive();
  EXPECT_FALSE(fs::exists(drives_ / "c" / "Program Files"));
}

TEST_F(DrivesTest, ResolvesWindowsPathsInsideTheDrives) {
  // These two files fix the spellings "Program Files", "Docs" and "Trip.txt" that the rows expect
  // back, however their paths are typed. Nothing exists on D:, so that row keeps its names as
  // typed and has just its drive letter lowered.
  touch(drives_ / "c" / "Program Files" / "recentLogs.txt");
  touch(drives_ / "c" / "Docs" / "Trip.txt");
  Drives drives(drives_);
  struct Case {
    const char* windows_path;
    fs::path host_path;
  };
  const fs::path c = drives_ / "c";
  for (const Case& item : {
           Case{"C:\\Program Files\\recentLogs.txt", c / "Program Files" / "recentLogs.txt"},
           Case{"c:\\program files\\RECENTLOGS.TXT", c / "Program Files" / "recentLogs.txt"},
           Case{"c:/program files/recentlogs.txt", c / "Program Files" / "recentLogs.txt"},
           Case{"\\docs\\trip.txt", c / "Docs" / "Trip.txt"},
           Case{"c:\\docs\\New.txt", c / "Docs" / "New.txt"},
           Case{"c:\\a\\..\\..\\..\\docs\\.\\trip.txt", c / "Docs" / "Trip.txt"},
           Case{"C:\\\\docs\\\\trip.txt", c / "Docs" / "Trip.txt"},
           Case{"c:\\docs.\\trip.txt. . ", c / "Docs" / "Trip.txt"},
           Case{"D:\\ledgers\\x.txt", drives_ / "d" / "ledgers" / "x.txt"},
           Case{"c:docs\\trip.txt", c / "Docs" / "Trip.txt"},
           Case{"/tmp/Ledgers\\Trip.txt", fs::path("/tmp/Ledgers/Trip.txt")},
           // Windows drops one trailing dot of a folder, and every trailing
           // dot and blank of the last name, but nothing more.
           Case{"c:\\docs..\\trip.txt", c / "docs." / "trip.txt"},
           Case{"c:\\docs \\trip.txt", c / "docs " / "trip.txt"},
           Case{"c:\\docs. \\trip.txt", c / "docs. " / "trip.txt"},
           Case{"c:\\docs\\trip.txt . ", c / "Docs" / "Trip.txt"},
       }) {
    // In the row with "docs..", one dot goes and "docs." is left, which matches no entry and so
    // stays as typed, while "docs." loses its dot and finds "Docs".
    EXPECT_EQ(drives.host_path(item.windows_path), item.host_path) << item.windows_path;
  }
}

TEST_F(DrivesTest, FoldersResolveByTheSameRules) {
  touch(drives_ / "c" / "Docs" / "Trip.txt");
  Drives drives(drives_);
  const fs::path c = drives_ / "c";
  struct Case {
    const char* windows_path;
    std::optional<fs::path> host_folder;
  };
  // "c:" and "\" leave no component, which is a valid folder though not a valid file. "..." loses
  // one dot and would read as "..", so it is refused instead of climbing to the parent.
  for (const Case& item : {
           Case{"c:\\docs\\", c / "Docs"},
           Case{"C:\\DOCS.", c / "Docs"},
           Case{"c:\\docs.\\", c / "Docs"},
           Case{"c:\\docs \\", c / "docs "},
           Case{"c:", c},
           Case{"\\", c},
           Case{"c:docs\\", c / "Docs"},
           Case{"\\\\server\\share\\", std::nullopt},
           Case{"c:\\a|b\\", std::nullopt},
           Case{"c:\\docs\\...\\", std::nullopt},
       }) {
    EXPECT_EQ(drives.host_folder(item.windows_path), item.host_folder) << item.windows_path;
  }
}

TEST_F(DrivesTest, SameFileKnowsEverySpellingOfOnePlaceWhetherItExistsOrNot) {
  Drives drives(drives_);
  drives.prepare_c_drive();
  // "Docs" gives a second real folder, to hold the link and to show that the same file name in
  // another folder is another file.
  fs::create_directories(drives_ / "c" / "Docs");
  ::symlink((drives_ / "c" / "Program Files").c_str(), (drives_ / "c" / "Docs" / "Link").c_str());
  const std::string recent_logs = "C:\\Program Files\\recentLogs.txt";
  // The same folder by its host path, so that addresses from outside the drives are compared with
  // one on C:.
  const std::string host_folder = (drives_ / "c" / "Program Files").string();
  struct Case {
    std::string other;
    bool same;
  };
  const std::vector<Case> cases = {
      {"c:\\program files\\RECENTLOGS.TXT", true},
      {"\\Program Files\\recentLogs.txt", true},
      {"C:program files\\recentlogs.txt", true},
      {"c:\\docs\\..\\program files.\\recentLogs.txt", true},
      {"c:\\docs\\link\\recentLogs.txt", true},
      {host_folder + "\\recentLogs.txt", true},
      {host_folder + "/RecentLogs.txt", true},
      {"c:\\program files\\recentLogs2.txt", false},
      {"c:\\program files \\recentLogs.txt", false},
      {"c:\\docs\\recentLogs.txt", false},
      {"d:\\program files\\recentLogs.txt", false},
  };
  // The absent pass must come first, since the file is not removed again. Without the file, the
  // answer rests on the names and their parent folders; with it, paths that reach it are compared
  // as files. "/RecentLogs.txt" under the host folder is not matched to the disk's spelling, so on
  // a case-sensitive host it still needs the comparison by name in the second pass.
  for (bool exists : {false, true}) {
    if (exists) touch(drives_ / "c" / "Program Files" / "recentLogs.txt");
    for (const Case& item : cases) {
      EXPECT_EQ(drives.same_file(item.other, recent_logs), item.same) << item.other << (exists ? " (exists)" : "");
    }
  }
}

TEST(ShownAddress, HostPathsAreShownWithOneSlashBetweenNamesDriveAddressesAsTheyAre) {
  struct Case {
    const char* address;
    const char* shown;
  };
  // Rows that begin with '/' have each run of separators, of either kind, turned into one '/'. The
  // others come back unchanged, even "C:/Ledgers\Trip.txt" with its mixed separators.
  for (const Case& item : {
           Case{"/home/me/ledgers\\Trip.txt", "/home/me/ledgers/Trip.txt"},
           Case{"/home/me\\a\\b\\Trip.txt", "/home/me/a/b/Trip.txt"},
           // A folder typed with its own final '/' gets the create dialogue's '\\' too.
           Case{"/home/me/ledgers/\\Trip.txt", "/home/me/ledgers/Trip.txt"},
           Case{"//home//me\\\\ledgers//\\Trip.txt", "/home/me/ledgers/Trip.txt"},
           Case{"/\\Trip.txt", "/Trip.txt"},
           Case{"c:\\program files\\Trip.txt", "c:\\program files\\Trip.txt"},
           Case{"C:/Ledgers\\Trip.txt", "C:/Ledgers\\Trip.txt"},
           Case{"\\Ledgers\\Trip.txt", "\\Ledgers\\Trip.txt"},
           Case{"ledgers\\Trip.txt", "ledgers\\Trip.txt"},
       }) {
    EXPECT_EQ(Drives::shown_address(item.address), item.shown) << item.address;
  }
}

TEST(DrivesFolderFor, FallsBackToThePasswordEntryAndOtherwiseKnowsNone) {
  struct Case {
    HostPlaces places;
    std::optional<fs::path> folder;
  };
  // From row to row the places that rank higher are emptied, so the next one has to answer.
  // "relative/data" is set but not absolute, and $HOME is used in its stead.
  const std::vector<Case> cases = {
      {{"/x/drives", "/x/data", "/x/home", "/x/pw"}, fs::path("/x/drives")},
      {{"", "/x/data", "/x/home", "/x/pw"}, fs::path("/x/data/inkwick/drives")},
      {{"", "relative/data", "/x/home", ""}, fs::path("/x/home/.local/share/inkwick/drives")},
      {{"", "", "/x/home", "/x/pw"}, fs::path("/x/home/.local/share/inkwick/drives")},
      {{"", "", "", "/x/pw"}, fs::path("/x/pw/.local/share/inkwick/drives")},
      {{"", "", "", ""}, std::nullopt},
  };
  for (const Case& item : cases) {
    EXPECT_EQ(drives_folder_for(item.places), item.folder)
        << item.places.drives << '|' << item.places.data_home << '|' << item.places.home << '|'
        << item.places.password_home;
  }
}

TEST_F(DrivesTest, RelativePathsAreRelativeToTheWorkingDirectory) {
  const fs::path before = fs::current_path();
  fs::create_directories(root_ / "work" / "Sub");
  fs::current_path(root_ / "work");
  // The working directory is read during this call, so the change must come before it. "sub" finds
  // the existing "Sub", and "x.txt", which does not exist, stays as typed.
  const auto resolved = Drives(drives_).host_path("sub\\x.txt");
  // Put back before the check, so that the tests after this one start from the directory they
  // expect.
  fs::current_path(before);
  EXPECT_EQ(resolved, root_ / "work" / "Sub" / "x.txt");
}

TEST_F(DrivesTest, NamesWindowsCannotOpenAreRefused) {
  Drives drives(drives_);
  for (const char* path : {"", "c:\\", "c:\\docs\\", "c:\\a<b.txt", "c:\\a>b.txt", "c:\\a\"b.txt", "c:\\a|b.txt",
                           "c:\\a?b.txt", "c:\\a*b.txt", "c:\\a:b.txt", "c:\\tab\there.txt", "c:\\CON", "c:\\con.txt",
                           "c:\\Nul .txt", "c:\\com1.txt", "c:\\LPT9", "c:\\prn\\x.txt", "c:\\aux.log.txt", "c:\\...",
                           "c:\\ . "}) {
    EXPECT_EQ(drives.host_path(path), std::nullopt) << path;
  }
  // Near misses of the device names: "console" and "connie" merely begin like one, and "com0",
  // "lpt10" and "nul1" have a number that makes them ordinary names.
  for (const char* path : {"c:\\console.txt", "c:\\com0.txt", "c:\\lpt10.txt", "c:\\connie.txt", "c:\\nul1.txt"}) {
    EXPECT_NE(drives.host_path(path), std::nullopt) << path;
  }
}

TEST(DefaultDrivesFolder, FollowsTheEnvironment) {
  const char* saved_drives = std::getenv("INKWICK_DRIVES");
  const char* saved_data = std::getenv("XDG_DATA_HOME");
  const char* saved_home = std::getenv("HOME");
  // The values are copied because setenv and unsetenv may invalidate what getenv returned. From
  // here on the pointers serve just to tell a variable that was set from one that was not.
  const std::string drives = saved_drives ? saved_drives : "";
  const std::string data = saved_data ? saved_data : "";
  const std::string home = saved_home ? saved_home : "";

  ::setenv("INKWICK_DRIVES", "/x/drives", 1);
  // The other two variables may hold anything here, as $INKWICK_DRIVES outranks them; each later
  // step unsets the one that answered before.
  EXPECT_EQ(default_drives_folder(), fs::path("/x/drives"));
  ::unsetenv("INKWICK_DRIVES");
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  EXPECT_EQ(default_drives_folder(), fs::path("/x/data/inkwick/drives"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/x/home", 1);
  EXPECT_EQ(default_drives_folder(), fs::path("/x/home/.local/share/inkwick/drives"));

  // A variable that was unset is unset again and not left empty, so later tests see the
  // environment as it was.
  saved_drives ? ::setenv("INKWICK_DRIVES", drives.c_str(), 1) : ::unsetenv("INKWICK_DRIVES");
  saved_data ? ::setenv("XDG_DATA_HOME", data.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  saved_home ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

}  // namespace
}  // namespace inkwick::platform
