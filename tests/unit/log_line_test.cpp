// A log no page can write: whatever a title, an address, a status text or an
// error message holds, each log line stays one line of printable UTF-8.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/application.h"
#include "kit/exception.h"
#include "kit/log_line.h"
#include "kit/show_log.h"
#include "kit/text.h"
#include "newsbrowser/article_notes.h"
#include "platform/sim/sim_platform.h"

namespace {

// Every character a log line must not hold raw.
std::vector<char32_t> Controls() {
    std::vector<char32_t> codes;
    for (char32_t c = 0; c < 0x20; ++c) {
        if (c != '\t') codes.push_back(c);
    }
    codes.push_back(0x7F);
    for (char32_t c = 0x80; c <= 0x9F; ++c) codes.push_back(c);
    codes.push_back(0x2028);
    codes.push_back(0x2029);
    // Bidi controls and other invisible format characters.
    for (char32_t code : {0x00AD, 0x061C, 0x200B, 0x200E, 0x200F, 0x202A, 0x202E, 0x2066, 0x2069,
                          0xFEFF, 0xE0001, 0xE0041}) {
        codes.push_back(code);
    }
    return codes;
}

// Text holding every control, each between letters; only the single-byte
// ones (what GBK text can carry) when ascii_only.
std::string EveryControl(bool ascii_only) {
    std::string text = "a";
    for (char32_t code : Controls()) {
        if (ascii_only && code >= 0x80) continue;
        text += kit::Utf8Of(code) + "b";
    }
    return text;
}

// The first raw control in line, as a description; empty when there is none.
// Written apart from the escaper: it looks for the bytes a terminal acts on.
std::string RawControl(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
        const auto third = i + 2 < line.size() ? static_cast<unsigned char>(line[i + 2]) : 0;
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            return "byte " + std::to_string(byte) + " at " + std::to_string(i);
        }
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) return "C1 at " + std::to_string(i);
        if (byte == 0xE2 && next == 0x80 && (third == 0xA8 || third == 0xA9)) {
            return "line or paragraph separator at " + std::to_string(i);
        }
    }
    return "";
}

TEST(LogLine, EscapesAreReadableAndEverythingElseStays) {
    struct Case {
        const char* name;
        std::string text;
        std::string logged;
    } cases[] = {
        {"line feed", "a\nb", "a\\nb"},
        {"carriage return", "a\r2026-01-01 forged", "a\\r2026-01-01 forged"},
        {"clear screen", "\x1b[2J", "\\x1b[2J"},
        {"window title", "\x1b]2;owned\x07", "\\x1b]2;owned\\x07"},
        {"NUL and DEL", std::string("a\0b\x7f", 4), "a\\x00b\\x7f"},
        {"C1 next line", "a" + kit::Utf8Of(0x85) + "b", "a\\u0085b"},
        {"C1 CSI", kit::Utf8Of(0x9B) + "2J", "\\u009b2J"},
        {"line separator", "a" + kit::Utf8Of(0x2028) + "b" + kit::Utf8Of(0x2029),
         "a\\u2028b\\u2029"},
        {"a lone byte that is not UTF-8 (an 8-bit CSI)",
         "a\x9b"
         "2J",
         "a\\x9b2J"},
        {"GBK bytes", "\xd6\xd0", "\\xd6\\xd0"},
        {"overlong line feed", "\xc0\x8a", "\\xc0\\x8a"},
        {"cut sequence at the end", "ab\xe6\xb1", "ab\\xe6\\xb1"},
        {"tab, Chinese and emoji stay", "\t江城 " + kit::Utf8Of(0xA0) + "\xf0\x9f\x93\xb0",
         "\t江城 " + kit::Utf8Of(0xA0) + "\xf0\x9f\x93\xb0"},
        {"backslashes of a Windows path stay", "c:\\news.dat", "c:\\news.dat"},
        {"a right-to-left override turns nothing round", "txt." + kit::Utf8Of(0x202E) + "exe.shtml",
         "txt.\\u202eexe.shtml"},
        {"zero-width space and byte order mark", "a" + kit::Utf8Of(0x200B) + kit::Utf8Of(0xFEFF),
         "a\\u200b\\ufeff"},
        {"a tag character", "a" + kit::Utf8Of(0xE0041), "a\\U000e0041"},
        {"Arabic and Hebrew letters stay", kit::Utf8Of(0x05D0) + kit::Utf8Of(0x0627),
         kit::Utf8Of(0x05D0) + kit::Utf8Of(0x0627)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit::EscapeControls(c.text), c.logged) << c.name;
    }
}

TEST(LogLine, NoControlCharacterPassesTheEscaper) {
    for (char32_t code : Controls()) {
        const std::string logged = kit::EscapeControls("x" + kit::Utf8Of(code) + "y");
        EXPECT_EQ(RawControl(logged), "") << "U+" << std::hex << static_cast<unsigned>(code);
        EXPECT_EQ(logged.find(kit::Utf8Of(code)), std::string::npos)
            << "U+" << std::hex << static_cast<unsigned>(code);
        EXPECT_EQ(logged.front(), 'x');
        EXPECT_EQ(logged.back(), 'y');
    }
}

class ShowLog : public ::testing::Test {
  protected:
    ShowLog() { app_.Title = "newstv"; }
    void ExpectEveryLineClean() {
        ASSERT_FALSE(sim_.LogLines().empty());
        for (const std::string& line : sim_.LogLines()) {
            EXPECT_EQ(RawControl(line), "") << line;
            EXPECT_NE(line.find("] "), std::string::npos) << "stamped: " << line;
        }
    }
    platform::sim::SimPlatform sim_;
    kit::TApplication app_{sim_};
};

TEST_F(ShowLog, ATitleAnAddressAndAStatusTextFromTheShowStayOnTheirLine) {
    // GBK text from the forms can carry the single-byte controls.
    const std::string title = "title " + EveryControl(true);
    const std::string address = "http://portal/" + EveryControl(true) + ".shtml";
    const std::string status = "ok..." + EveryControl(true);
    newsbrowser::ArticleNotes notes;
    notes.Started(title, address);
    notes.PassedOver(title, address, "watchdog", "no progress (scroll status \"" + status + "\")");
    notes.TooShort(address, status);
    EXPECT_EQ(sim_.LogLines().size(), 3u);
    ExpectEveryLineClean();
}

TEST_F(ShowLog, UnicodeTextFromThePlatformAndErrorMessagesStayOnTheirLine) {
    // The Qt browsers log addresses and status texts as UTF-8: C1 and the
    // line separators can come in there.
    kit::NoteShow(kit::ShowEvent::PopupClosed, "\"" + EveryControl(false) + "\"");
    kit::NoteShow(kit::ShowEvent::DownloadRefused, EveryControl(false), EveryControl(false));
    kit::Log("local files: refused newstv-file:///" + EveryControl(false));
    std::string message = EveryControl(true);
    message.erase(1, 2);  // the NUL: a message ends there
    app_.Dispatch([&] { throw kit::Exception("Cannot open file c:\\" + message); });
    app_.Dispatch([] { throw std::runtime_error("library: " + EveryControl(false)); });
    EXPECT_EQ(sim_.LogLines().size(), 5u);
    ExpectEveryLineClean();
    EXPECT_NE(sim_.LogLines()[3].find("error: Cannot open file c:\\a\\x01b\\x02b"),
              std::string::npos)
        << sim_.LogLines()[3];
}

}  // namespace
