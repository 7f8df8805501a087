/*
 * Checks the settings file functions and the number conversions next to them. Most tests write a
 * small file in a temporary folder, read or change it through os::ReadProfileInt,
 * os::ReadProfileString and os::WriteProfileString, and compare the value or the whole text. The
 * round-trip test uses os::IniFile directly in memory, so that odd bytes and broken lines can be
 * followed over several loads. Failures are watched through os::DebugCapture. The last tests cover
 * os::FormatFixed, os::ParseDouble and os::FormatInt, also under a locale with a decimal comma.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/os/DebugOutput.h"
#include "platform/os/IniFile.h"
#include "platform/os/NumberText.h"
#include "support/Locale.h"
#include "support/TempDir.h"

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

class IniFileTest : public ::testing::Test {
protected:
  TempDir dir;
  // Initialised from dir, so it must stay declared after it. The file does not exist until a test
  // or a write creates it.
  std::string path = dir.File("test.ini");
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
  EXPECT_EQ(os::ReadProfileInt(path, "Setting", "Fps", 30), 30);
  EXPECT_EQ(os::ReadProfileString(path, "Setting", "Name", "dflt"), "dflt");
  WriteFile(path, "[Setting]\nFps=60\n");
  EXPECT_EQ(os::ReadProfileInt(path, "Other", "Fps", 30), 30);
  // The section is there but the key is not, and the default comes back with its sign.
  EXPECT_EQ(os::ReadProfileInt(path, "Setting", "Vsync", -4), -4);
  EXPECT_EQ(os::ReadProfileInt(path, "Setting", "Fps", 30), 60);
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "reading never writes";
}

TEST_F(IniFileTest, SectionsAndKeysIgnoreCase) {
  WriteFile(path, "[Setting]\nResolutionWidth=800\n");
  EXPECT_EQ(os::ReadProfileInt(path, "SETTING", "resolutionwidth", 0), 800);
  // The name is matched without case, and the spelling already in the file is kept; only the value
  // changes.
  ASSERT_TRUE(os::WriteProfileString(path, "setting", "RESOLUTIONWIDTH", "640"));
  EXPECT_EQ(ReadFile(path), "[Setting]\nResolutionWidth=640\n");
}

TEST_F(IniFileTest, NumbersAreReadThePlatformWay) {
  struct Case { const char* text; int value; };
  // Leading spaces and a sign are accepted, then digits up to the first other character, so 1.77
  // gives 1 and 0x10 gives 0. One pair of quotes is taken off first, and numbers too large for int
  // stop at its limits.
  const Case cases[] = {
      {"42", 42},   {"  42", 42},     {"-7", -7},      {"+3", 3},        {"12abc", 12},
      {"abc", 0},   {"", 0},          {"-", 0},        {"1.77", 1},      {"\"5\"", 5},
      {"-0012x", -12}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"0x10", 0},
  };
  for (const Case& c : cases) {
    WriteFile(path, std::string("[S]\nk=") + c.text + "\n");
    // No case expects 1234, so a key that is present but holds no number is shown to give 0 and
    // not the default.
    EXPECT_EQ(os::ReadProfileInt(path, "S", "k", 1234), c.value) << "text: " << c.text;
  }
}

TEST_F(IniFileTest, StringsAreTrimmedAndLoseOnePairOfQuotes) {
  struct Case { const char* line; const char* value; };
  // Spaces outside the quotes go, spaces inside them stay. Quotes are removed only as a matching
  // pair around the value, and an empty value is still a value, so it does not give the default.
  const Case cases[] = {
      {"k=  plain text \t", "plain text"}, {"k=\"quoted\"", "quoted"}, {"k= \" inner \" ", " inner "},
      {"k='single'", "single"},            {"k=\"\"twice\"\"", "\"twice\""}, {"k=\"open", "\"open"},
      {"k=\"mixed'", "\"mixed'"},          {"k=", ""},
  };
  for (const Case& c : cases) {
    WriteFile(path, std::string("[S]\n") + c.line + "\n");
    EXPECT_EQ(os::ReadProfileString(path, "S", "k", "dflt"), c.value) << c.line;
  }
}

TEST_F(IniFileTest, WriteKeepsUnknownKeysCommentsAndOrder) {
  WriteFile(path,
            "; settings of the game\n\n[Setting]\n; the width\nWidth=1024\nUnknown=keep me\n\n"
            "[Zeta]\nz=1\n\n[Alpha]\na=2\n; closing remark\n");
  ASSERT_TRUE(os::WriteProfileString(path, "Setting", "Width", "800"));
  // A new key joins the end of its section, before [Zeta], and the new section below goes after
  // the existing ones.
  ASSERT_TRUE(os::WriteProfileString(path, "Setting", "Added", "new"));
  ASSERT_TRUE(os::WriteProfileString(path, "Fresh", "f", "3"));
  const std::string text = ReadFile(path);
  // Gives npos for text that is not there, and npos is larger than any position. The loop below
  // therefore has to prove presence before the order checks mean anything.
  const auto at = [&](const char* s) { return text.find(s); };
  for (const char* s : {"; settings of the game", "; the width", "Width=800", "Unknown=keep me", "Added=new",
                        "[Zeta]", "z=1", "[Alpha]", "a=2", "; closing remark", "[Fresh]", "f=3"}) {
    EXPECT_NE(at(s), std::string::npos) << s << " in:\n" << text;
  }
  EXPECT_EQ(at("Width=1024"), std::string::npos);
  EXPECT_LT(at("; the width"), at("Width=800"));
  EXPECT_LT(at("Width=800"), at("Unknown=keep me"));
  EXPECT_LT(at("Unknown=keep me"), at("Added=new"));
  EXPECT_LT(at("Added=new"), at("[Zeta]"));
  EXPECT_LT(at("[Zeta]"), at("[Alpha]"));
  EXPECT_LT(at("[Alpha]"), at("[Fresh]"));
  // Reading the result back gives every value.
  EXPECT_EQ(os::ReadProfileString(path, "Setting", "Unknown", ""), "keep me");
  EXPECT_EQ(os::ReadProfileInt(path, "Alpha", "a", 0), 2);
}

TEST_F(IniFileTest, WriteCreatesTheFileAndSection) {
  ASSERT_TRUE(os::WriteProfileString(path, "Record", "NormalGame_PlayCount", "3"));
  // The second write finds the section made by the first and adds to it instead of starting
  // another.
  ASSERT_TRUE(os::WriteProfileString(path, "Record", "NormalGame_WinCount", "-1"));
  EXPECT_EQ(ReadFile(path), "[Record]\nNormalGame_PlayCount=3\nNormalGame_WinCount=-1\n");
  EXPECT_EQ(os::ReadProfileInt(path, "Record", "NormalGame_WinCount", 0), -1);
}

TEST_F(IniFileTest, ReadsFilesWithByteOrderMarkAndCarriageReturns) {
  // The byte-order mark must not hide the first section header, and the carriage returns must not
  // become part of the values.
  WriteFile(path, "\xEF\xBB\xBF[Setting]\r\nFps=60\r\nName = a b \r\n");
  EXPECT_EQ(os::ReadProfileInt(path, "Setting", "Fps", 0), 60);
  EXPECT_EQ(os::ReadProfileString(path, "Setting", "Name", ""), "a b");
  ASSERT_TRUE(os::WriteProfileString(path, "Setting", "Fps", "30"));
  EXPECT_EQ(os::ReadProfileInt(path, "Setting", "Fps", 0), 30);
  EXPECT_EQ(os::ReadProfileString(path, "Setting", "Name", ""), "a b");
}

TEST_F(IniFileTest, CommentOnlyFileKeepsItsComments) {
  WriteFile(path, "; nothing here yet\n");
  ASSERT_TRUE(os::WriteProfileString(path, "S", "k", "v"));
  const std::string text = ReadFile(path);
  // Position 0 means the comment is still the first thing in the file, with the new section after
  // it.
  EXPECT_EQ(text.find("; nothing here yet"), 0u) << text;
  EXPECT_NE(text.find("[S]\nk=v"), std::string::npos) << text;
}

TEST_F(IniFileTest, WriteLeavesNoTemporaryFileBehind) {
  ASSERT_TRUE(os::WriteProfileString(path, "S", "k", "1"));
  // The second write replaces an existing file, which is a different path from creating one.
  ASSERT_TRUE(os::WriteProfileString(path, "S", "k", "2"));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
    ++files;
    EXPECT_EQ(e.path().filename(), "test.ini");
  }
  // Without the count, an empty folder would pass the loop above.
  EXPECT_EQ(files, 1);
}

TEST_F(IniFileTest, FailedWriteReportsOneLineAndKeepsNothingHalfDone) {
  // The parent folder is missing, and a write does not create it.
  const std::string unreachable = dir.File("no-such-folder/test.ini");
  os::DebugCapture capture;
  EXPECT_FALSE(os::WriteProfileString(unreachable, "S", "k", "v"));
  EXPECT_TRUE(capture.Contains("failed:WriteIniFile(" + unreachable + ")")) << capture.Text();
  EXPECT_EQ(std::count(capture.Text().begin(), capture.Text().end(), '\n'), 1);
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNotReplaced) {
  std::filesystem::create_directory(path);  // a folder where the file should be
  os::DebugCapture capture;
  // A read still falls back to the default, while a write must fail, since it could not keep
  // content it was unable to read.
  EXPECT_EQ(os::ReadProfileInt(path, "S", "k", 9), 9);
  EXPECT_FALSE(os::WriteProfileString(path, "S", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_TRUE(capture.Contains("failed:WriteIniFile(")) << capture.Text();
}

TEST_F(IniFileTest, ValuesThatWouldBreakTheFileAreRefused) {
  WriteFile(path, "[S]\nk=old\n");
  os::DebugCapture capture;
  // Each of the three would change the structure: a line break in a value starts new lines, '=' in
  // a key moves the split so that a=b=v reads as key a, and ']' ends a section name early.
  EXPECT_FALSE(os::WriteProfileString(path, "S", "k", "evil\n[Setting]\nFps=1"));
  EXPECT_FALSE(os::WriteProfileString(path, "S", "a=b", "v"));
  EXPECT_FALSE(os::WriteProfileString(path, "S]x", "k", "v"));
  EXPECT_EQ(ReadFile(path), "[S]\nk=old\n");
  EXPECT_TRUE(capture.Contains("failed:IniFile::Set"));
}

TEST_F(IniFileTest, NonAsciiTextPassesThrough) {
  ASSERT_TRUE(os::WriteProfileString(path, "Advanced", "File", ".\\others\\größe_雲.dat"));
  // Section and key are given in another case here; the value must come back byte for byte,
  // backslashes included.
  EXPECT_EQ(os::ReadProfileString(path, "advanced", "FILE", ""), ".\\others\\größe_雲.dat");
}

// Damaged or unusual lines survive a load, a save and a load: every value the user wrote reads
// the same, comments and malformed lines stay text the reader ignores (never a live key, never
// part of a section name), and the text comes back line for line.
TEST(IniFileRoundTrip, MalformedLinesAreKeptAndNeverChangeMeaning) {
  using namespace std::string_literals;
  struct Probe {
    const char* section;
    std::string key;
    // nullopt means the key must not be found at all, which differs from a key with an empty
    // value.
    std::optional<std::string> value;  // what the file means
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<Probe> probes;
  };
  // The probes pin the reading rules. A header without its bracket opens no section, a byte-order
  // mark inside the file belongs to the key after it, and a carriage return alone does not end a
  // line, so OutputLog=1 stays inside the comment. The s suffix keeps the bytes after a NUL in the
  // literal.
  const Case cases[] = {
      {"section without its closing bracket",
       "[Setting\nFps=60\n[Record]\nNormalGame_PlayCount=3\n",
       {{"Setting", "Fps", std::nullopt}, {"Record", "NormalGame_PlayCount", "3"}, {"Setting\nFps=60", "Fps", std::nullopt}}},
      {"byte-order mark before a key",
       "\xEF\xBB\xBF" "Fps=60\n[Setting]\nVsync=0\n",
       {{"Setting", "Vsync", "0"}, {"Setting", "Fps", std::nullopt}}},
      {"byte-order mark inside the file",
       "[Setting]\n\xEF\xBB\xBF" "Fps=60\nVsync=0\n",
       {{"Setting", "Vsync", "0"}, {"Setting", "Fps", std::nullopt}, {"Setting", "\xEF\xBB\xBF" "Fps", "60"}}},
      {"NUL bytes",
       "[Setting]\nName=a\0b\nFps=60\n; off\0OutputLog=1\n"s,
       {{"Setting", "Fps", "60"}, {"Setting", "Name", "a\0b"s}, {"Setting", "OutputLog", std::nullopt}}},
      {"lone carriage returns",
       "[Setting]\n; note\rOutputLog=1\nFps=60\r\nName=x\ry\r\nend\r\r\nlast=\r",
       {{"Setting", "OutputLog", std::nullopt}, {"Setting", "Fps", "60"}, {"Setting", "Name", "x\ry"}}},
      {"junk between sections",
       "[A]\nk=1\n]]][[\nno equals sign\n=novalue\n[A] ; a comment\nj=2\n[B]x\nk=3\n",
       {{"A", "k", "1"}, {"A", "j", "2"}, {"B", "k", std::nullopt}, {"A", "", std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    os::IniFile first;
    first.LoadText(c.text);
    // The text comes back as it was (the last line ended when written).
    std::string expected = c.text;
    if (expected.back() != '\n') expected += '\n';
    EXPECT_EQ(first.Text(), expected);
    for (const Probe& p : c.probes) EXPECT_EQ(first.Get(p.section, p.key), p.value) << p.section << "/" << p.key;

    // A save with a changed value, and a load of what was saved.
    ASSERT_TRUE(first.Set("Setting", "ShowInfo", "1"));
    // Where the text has no usable [Setting] header, the change had to create the section without
    // pulling the stray lines into it, so the same probes are asked again.
    os::IniFile second;
    second.LoadText(first.Text());
    for (const Probe& p : c.probes) EXPECT_EQ(second.Get(p.section, p.key), p.value) << p.section << "/" << p.key;
    EXPECT_EQ(second.Get("Setting", "ShowInfo"), "1");
    EXPECT_EQ(second.Text(), first.Text());
    std::string_view lines(expected);
    while (!lines.empty()) {
      // expected ends with a line break, so this is always found; npos + 1 would be 0 and the loop
      // would not move on.
      const size_t nl = lines.find('\n');
      EXPECT_NE(second.Text().find(std::string(lines.substr(0, nl + 1))), std::string::npos)
          << "line kept: " << lines.substr(0, nl);
      lines.remove_prefix(nl + 1);
    }
    // A third generation changes nothing either.
    os::IniFile third;
    third.LoadText(second.Text());
    EXPECT_EQ(third.Text(), second.Text());
  }
}

TEST_F(IniFileTest, ValuesThatReadingWouldChangeAreWrittenSoTheyReadBackUnchanged) {
  // Written bare, 'x' would read back as x and the padded text would lose its spaces, so the
  // writer has to protect such values. One key is used throughout, so each value must also fully
  // replace the one before.
  for (const char* value : {"'x'", "\"x\"", " padded ", "\t", "\"", "a\"b\"", "\"\"", "plain"}) {
    ASSERT_TRUE(os::WriteProfileString(path, "S", "k", value));
    EXPECT_EQ(os::ReadProfileString(path, "S", "k", "dflt"), value) << ReadFile(path);
  }
  ASSERT_TRUE(os::WriteProfileString(path, "S", "k", "plain"));
  // A value that reads back unchanged by itself gets no added quotes, even after quoted ones.
  EXPECT_EQ(ReadFile(path), "[S]\nk=plain\n");
}

TEST_F(IniFileTest, SettingAKeyThatWouldReadAsAnotherLineIsRefused) {
  os::IniFile ini;
  // Written out, this key would look like a section header, and the next one like a comment.
  EXPECT_FALSE(ini.Set("S", "[S]", "1"));
  EXPECT_FALSE(ini.Set("S", ";k", "1"));
  // The explicit length keeps the NUL, which would otherwise end the literal early.
  EXPECT_FALSE(ini.Set("S", std::string("k\0x", 3), "1"));
  EXPECT_FALSE(ini.Set("S", "k", std::string("a\0b", 3)));
  // A refused Set leaves nothing behind, not even an empty section.
  EXPECT_EQ(ini.Text(), "");
}

TEST(NumberText, FormatsAndParsesInTheCLocaleWhateverTheProcessLocale) {
  testsupport::ScopedCLocaleRestore restore;
  if (!testsupport::UseDecimalCommaLocale()) GTEST_SKIP() << "no locale with a decimal comma here";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%f", 1.5);
  // Shows that the locale is really in force; otherwise the checks below would prove nothing.
  ASSERT_STREQ(buf, "1,500000") << "the test locale must write a decimal comma";
  EXPECT_EQ(os::FormatFixed(1.3333f), "1.333300");
  EXPECT_EQ(os::FormatFixed(1.77f), "1.770000");
  EXPECT_EQ(os::FormatFixed(-0.5, 2), "-0.50");
  EXPECT_FLOAT_EQ(static_cast<float>(os::ParseDouble("1.77")), 1.77f);
  // The comma is not a decimal point even under this locale, so reading stops there and gives 1.
  EXPECT_DOUBLE_EQ(os::ParseDouble("1,77"), 1.0);
}

TEST(NumberText, ParseDoubleReadsTheLeadingNumber) {
  struct Case { const char* text; double value; };
  // Reading stops at the first character that does not fit, and text without a number gives 0.
  // Hexadecimal is understood here, unlike in ReadProfileInt, where 0x10 gives 0.
  const Case cases[] = {{"1.77", 1.77}, {"  -2.5e1xyz", -25.0}, {"+.5", 0.5}, {"abc", 0.0},
                        {"", 0.0},      {"0x10", 16.0},         {"7", 7.0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(os::ParseDouble(c.text), c.value) << c.text;
  // Written as a subtraction because 2147483648 does not fit in an int before the minus sign is
  // applied.
  EXPECT_EQ(os::FormatInt(-2147483647 - 1), "-2147483648");
}

}  // namespace
