// The settings folders and the generic file: placing, joining, reading, writing and
// listing through the file system seam.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/GenericFile.h"
#include "model/SettingsFolders.h"
#include "tests/model/FileFixtures.h"

namespace {

using fixtures::CFilesTest;
using fixtures::kSettingsPath;

using GenericFileTest = CFilesTest;

TEST_F(GenericFileTest, SettingsFolderIsMadeUnderAppDataInGbkAndReusedTheSecondTime) {
  // The fixture's file system already holds the settings folder, so a bare one takes its place.
  // The installer is declared after it and so is destroyed first, putting the fixture's back while
  // this one still exists.
  CMemoryFileSystem empty;
  CFileSystemInstaller installer(empty);
  // The first pass has to make every missing level from the top down, since CreateFolder refuses a
  // path whose parent is absent. The second finds them all there, which counts as success.
  for (int call = 0; call < 2; ++call) {
    std::string folder;
    ASSERT_TRUE(GetSettingsFolder(folder)) << call;
    EXPECT_EQ(folder, kSettingsPath);
    EXPECT_TRUE(empty.HasFolder(kSettingsPath));
  }
  CGenericFile file;
  ASSERT_TRUE(file.SetFolder(kSettingsFolder, kPreferencesFileName, kXmlExtension));
  EXPECT_EQ(std::string(file.GetPath()), kSettingsPath + "\\" + fixtures::kPreferencesGbk + ".xml");
}

TEST_F(GenericFileTest, FolderThatCannotBeMadeLeavesThePathAndFails) {
  CMemoryFileSystem empty;
  CFileSystemInstaller installer(empty);
  // The switch only fails folders that do not exist yet, so this test too needs a file system
  // without the settings folder.
  empty.SetFailFolders(true);
  CGenericFile file;
  file.SetPathC("C:\\before");
  EXPECT_FALSE(file.SetFolder(kSettingsFolder, "name", "xml"));
  EXPECT_STREQ(file.GetPath(), "C:\\before");
}

TEST(GenericFilePath, AppendsOneSeparatorOutsideDoubleByteCharacters) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // 誠 is D5 5C: its second byte is a backslash, and still the folder needs one.
  const Case cases[] = {
      {"", "x"},
      {"C:", "C:\\x"},
      {"C:\\", "C:\\x"},
      {"C:/", "C:/x"},
      {"D:\\a", "D:\\a\\x"},
      {"D:\\\xD5\x5C", "D:\\\xD5\x5C\\x"},
      {"D:\\\xC9\xE8\xD6\xC3", "D:\\\xC9\xE8\xD6\xC3\\x"},
      {"D:\\\xD5\x5C\\", "D:\\\xD5\x5C\\x"},
  };
  // The last row ends in the bytes D5 5C 5C: the first 5C belongs to the character and the second
  // is a real separator, so only the name is added. An empty path gets no separator, which would
  // turn a relative name into one at the drive's root.
  for (const Case& c : cases) {
    CGenericFile file;
    file.SetPathC(c.path);
    file.AppendPathComponent("x");
    EXPECT_STREQ(file.GetPath(), c.expected) << c.path;
  }
  CGenericFile file;
  file.SetPathC("a");
  file.AppendExtension("xml");
  EXPECT_STREQ(file.GetPath(), "a.xml");
}

TEST_F(GenericFileTest, ReadsWholeFilesUpToTheFirstZeroByte) {
  struct Case {
    size_t size;
    size_t zeroAt;  // npos: none
  };
  const Case cases[] = {{0, std::string::npos},    {999, std::string::npos},
                        {1000, std::string::npos}, {1001, std::string::npos},
                        {2500, std::string::npos}, {2500, 500}};
  for (const Case& c : cases) {
    std::string bytes(c.size, 'a');
    // Cycling letters reveal a lost or repeated piece that a run of one letter would show only by
    // its length: byte 1000 is 'm', as 1000 % 26 is 12.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    if (c.zeroAt != std::string::npos) bytes[c.zeroAt] = '\0';
    mFiles.Put(kSettingsPath + "\\f.xml", bytes);
    CGenericFile file;
    file.SetPath(kSettingsPath + "\\f.xml");
    std::string read = "old";
    ASSERT_TRUE(file.Read(read)) << c.size;
    // With npos, substr gives the whole text; with the zero at 500, the first 500 of 2500 bytes.
    // The empty file reads successfully and still replaces "old".
    EXPECT_EQ(read, bytes.substr(0, c.zeroAt)) << c.size;
  }
  CGenericFile missing;
  missing.SetPath(kSettingsPath + "\\missing.xml");
  std::string read = "old";
  EXPECT_FALSE(missing.Read(read));
  EXPECT_EQ(read, "old");
  EXPECT_FALSE(missing.IsReadable());
}

TEST_F(GenericFileTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  CGenericFile file;
  file.SetPath(kSettingsPath + "\\f.xml");
  ASSERT_TRUE(file.Write("first"));
  mFiles.SetFailWrites(true);
  // The failing write stores half of its bytes, so writing straight to f.xml would leave "second,"
  // there. The old text survives only if the new bytes go to another file first, which must then
  // be removed.
  EXPECT_FALSE(file.Write("second, longer"));
  EXPECT_EQ(mFiles.Get(kSettingsPath + "\\f.xml"), "first");
  EXPECT_EQ(mFiles.Files().size(), 1u) << "no temporary file is left behind";
  mFiles.SetFailWrites(false);
  EXPECT_TRUE(file.Write("third"));
  EXPECT_EQ(mFiles.Get(kSettingsPath + "\\f.xml"), "third");
}

TEST_F(GenericFileTest, ListsFullPathsInSearchOrderWithTheExactExtensionOnly) {
  mFiles.Put(kSettingsPath + "\\b.xml", "1");
  // This name is listed after b.xml because the search keeps creation order, and its capitals
  // still match "xml".
  mFiles.Put(kSettingsPath + "\\a.XML", "2");
  // The in-memory search returns this name as well, comparing just the first three letters after
  // the dot, so ListFiles itself has to drop it.
  mFiles.Put(kSettingsPath + "\\c.xmlbak", "3");
  mFiles.Put(kSettingsPath + "\\d.gms", "4");
  mFiles.AddFolders(kSettingsPath + "\\sub");
  mFiles.Put(kSettingsPath + "\\sub\\e.xml", "5");
  CGenericFile folder;
  folder.SetPath(kSettingsPath);
  // The entry already present shows that ListFiles appends to the caller's list and does not clear
  // it.
  std::vector<std::string> paths = {"kept"};
  folder.ListFiles(paths, "xml");
  EXPECT_EQ(paths, (std::vector<std::string>{"kept", kSettingsPath + "\\b.xml",
                                             kSettingsPath + "\\a.XML"}));
  // A folder given with its separator still gets one backslash before each name.
  CGenericFile withSeparator;
  withSeparator.SetPath(kSettingsPath + "\\");
  paths.clear();
  withSeparator.ListFiles(paths, "gms");
  EXPECT_EQ(paths, (std::vector<std::string>{kSettingsPath + "\\\\d.gms"}));
}

// A preset folder that could not be placed is an empty path, which is no folder: the
// search must not run, or Windows would list the root of the current drive.
TEST(GenericFileList, AnEmptyPathIsNotSearched) {
  class CSearches : public CMemoryFileSystem {
   public:
    void FindFiles(const std::string& folder, const std::string& extension,
                   std::vector<std::string>& names) override {
      // Recording the folder before searching tells a search that found nothing from one that
      // never ran; an empty result alone would not.
      folders.push_back(folder);
      CMemoryFileSystem::FindFiles(folder, extension, names);
    }
    std::vector<std::string> folders;
  } files;
  CFileSystemInstaller installer(files);
  files.Put("C:\\x.xml", "1");
  CGenericFile empty;
  std::vector<std::string> paths;
  empty.ListFiles(paths, "xml");
  EXPECT_TRUE(paths.empty());
  EXPECT_TRUE(files.folders.empty());
}

}  // namespace
