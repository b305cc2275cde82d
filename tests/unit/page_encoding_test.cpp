// The encoding a page is read in, decided as a browser decides it, and the
// page's bytes as the show reads them.
#include <gtest/gtest.h>

#include <string>

#include "kit/page_encoding.h"
#include "newsbrowser/page_text.h"

namespace {

using Source = kit::PageEncoding::Source;

std::string Head(const std::string& inside) {
    return "<!DOCTYPE html>\n<html>\n<head>\n" + inside + "\n</head>\n<body>\n<p>text</p>\n";
}

struct DecideCase {
    const char* what;
    std::string page;
    std::string header;
    std::string name;
    Source source;
    bool remark;  // the log gets a word on it
};

TEST(PageEncoding, DecidedAsABrowserDoes) {
    const std::string scripts_first =
        "<script>var s = '" + std::string(3000, 'x') + "';</script>\n<meta charset=\"utf-8\">";
    const DecideCase cases[] = {
        {"nothing declared", Head("<title>t</title>"), "", "GBK", Source::Default, false},
        {"header only", Head("<title>t</title>"), "utf-8", "UTF-8", Source::Header, false},
        {"header, any case and blanks", Head(""), " UTF-8 ", "UTF-8", Source::Header, false},
        {"byte-order mark", "\xEF\xBB\xBF" + Head(""), "", "UTF-8", Source::Bom, false},
        {"mark beats header and meta", "\xEF\xBB\xBF" + Head("<meta charset=gbk>"), "gbk", "UTF-8",
         Source::Bom, false},
        {"meta charset", Head("<meta charset=\"utf-8\">"), "", "UTF-8", Source::Meta, false},
        {"meta charset unquoted", Head("<META CHARSET=utf-8 />"), "", "UTF-8", Source::Meta, false},
        {"meta http-equiv",
         Head("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"), "",
         "UTF-8", Source::Meta, false},
        {"http-equiv after content",
         Head("<meta content='text/html;charset=gb2312' http-equiv='content-type'>"), "", "GBK",
         Source::Meta, false},
        {"late meta, past the first kilobyte", Head(scripts_first), "", "UTF-8", Source::Meta,
         false},
        {"meta in a comment does not count", Head("<!-- <meta charset=utf-8> -->"), "", "GBK",
         Source::Default, false},
        {"meta in a script does not count", Head("<script>'<meta charset=utf-8>'</script>"), "",
         "GBK", Source::Default, false},
        {"meta behind the body does not count", "<html><head></head><body><meta charset=utf-8>", "",
         "GBK", Source::Default, false},
        {"http-equiv of another kind", Head("<meta http-equiv=refresh content='0; charset=utf-8'>"),
         "", "GBK", Source::Default, false},
        {"header and meta disagree: header", Head("<meta charset=gb2312>"), "utf-8", "UTF-8",
         Source::Header, true},
        {"header and meta agree", Head("<meta charset=utf8>"), "utf-8", "UTF-8", Source::Header,
         false},
        {"unknown header name: meta", Head("<meta charset=utf-8>"), "x-klingon", "UTF-8",
         Source::Meta, true},
        {"unknown meta name: next meta", Head("<meta charset=x-klingon><meta charset=utf-8>"), "",
         "UTF-8", Source::Meta, true},
        {"unknown meta name alone: GBK", Head("<meta charset=\"x-klingon\">"), "", "GBK",
         Source::Default, true},
        {"meta utf-16 in a byte page: UTF-8", Head("<meta charset=utf-16>"), "", "UTF-8",
         Source::Meta, false},
        {"gb18030", Head("<meta charset=GB18030>"), "", "gb18030", Source::Meta, false},
        {"big5", Head(""), "big5", "Big5", Source::Header, false},
        {"utf-16 mark", std::string("\xFF\xFE<\0h\0", 6), "", "UTF-16LE", Source::Bom, false},
        {"empty page", "", "", "GBK", Source::Default, false},
        {"unterminated meta", "<head><meta charset=\"utf-8", "", "UTF-8", Source::Meta, false},
    };
    for (const auto& c : cases) {
        const auto decided = kit::DecidePageEncoding(c.page, c.header);
        EXPECT_EQ(decided.encoding.name, c.name) << c.what;
        EXPECT_EQ(decided.source, c.source) << c.what;
        EXPECT_EQ(!decided.remark.empty(), c.remark) << c.what << ": " << decided.remark;
    }
}

TEST(PageEncoding, ContentTypeCharset) {
    EXPECT_EQ(kit::CharsetOfContentType("text/html; charset=UTF-8"), "UTF-8");
    EXPECT_EQ(kit::CharsetOfContentType("text/html;charset=\"gbk\""), "gbk");
    EXPECT_EQ(kit::CharsetOfContentType("text/html"), "");
}

TEST(PageEncoding, FirstInvalidUtf8) {
    EXPECT_FALSE(kit::FirstInvalidUtf8("plain ascii, long enough for the fast path"));
    EXPECT_FALSE(kit::FirstInvalidUtf8("法国全国大罢工 \xF0\x9F\x98\x80"));
    EXPECT_EQ(kit::FirstInvalidUtf8("ab\xD6\xD0"), 2u);        // GBK "中"
    EXPECT_EQ(kit::FirstInvalidUtf8("abcdefgh\xE6\xB3"), 8u);  // cut at the end
    EXPECT_EQ(kit::FirstInvalidUtf8("\xED\xA0\x80"), 0u);      // a surrogate
    EXPECT_EQ(kit::FirstInvalidUtf8("\xC0\xAF"), 0u);          // an overlong "/"
}

TEST(PageText, EachEncodingReadForTheShow) {
    // UTF-8 named only by the server: as served, the scroll page to say it.
    const std::string utf8 = Head("") + "法国全国大罢工\n";
    auto text = newsbrowser::ReadPageText(utf8, "utf-8");
    EXPECT_EQ(text.bytes, utf8);
    EXPECT_EQ(text.Rule(), kit::CharacterRule::Utf8);
    EXPECT_TRUE(text.needs_bom);
    EXPECT_EQ(text.remark, "");

    // A mark of its own says it already.
    EXPECT_FALSE(newsbrowser::ReadPageText("\xEF\xBB\xBF" + utf8, "").needs_bom);

    // GBK as served, byte for byte, with no mark.
    const std::string gbk = Head("<meta charset=gb2312>") + "\xD6\xD0\xCE\xC4\n";
    text = newsbrowser::ReadPageText(gbk, "");
    EXPECT_EQ(text.bytes, gbk);
    EXPECT_EQ(text.Rule(), kit::CharacterRule::Gbk);
    EXPECT_FALSE(text.needs_bom);

    // Big5 becomes UTF-8 ("中文" is A4 A4 A4 E5 in Big5).
    text = newsbrowser::ReadPageText(Head("<meta charset=big5>") + "\xA4\xA4\xA4\xE5\n", "");
    EXPECT_EQ(text.bytes, Head("<meta charset=big5>") + "中文\n");
    EXPECT_EQ(text.encoding.name, "UTF-8");
    EXPECT_TRUE(text.needs_bom);
    EXPECT_NE(text.remark.find("Big5"), std::string::npos);

    // UTF-16 with its mark: no zero byte cuts the page short.
    text = newsbrowser::ReadPageText(std::string("\xFF\xFE<\0p\0>\0-N\x87\x65", 12), "");
    EXPECT_EQ(text.bytes, "<p>中文");
}

TEST(PageText, BytesThatDoNotMatchTheEncodingAreSaidOnce) {
    // Declared UTF-8, holding GBK: kept as it is, the log told where.
    const std::string page = Head("<meta charset=utf-8>") + "\xD6\xD0\xCE\xC4\n";
    const auto text = newsbrowser::ReadPageText(page, "");
    EXPECT_EQ(text.bytes, page);
    EXPECT_NE(text.remark.find("not UTF-8"), std::string::npos) << text.remark;

    // Nothing declared, every byte UTF-8: read as GBK, as before, but said.
    const auto undeclared = newsbrowser::ReadPageText(Head("") + "法国\n", "");
    EXPECT_EQ(undeclared.encoding.name, "GBK");
    EXPECT_NE(undeclared.remark.find("UTF-8"), std::string::npos);
    // Declared GBK, holding UTF-8: read as declared, and said.
    const auto mislabelled =
        newsbrowser::ReadPageText(Head("<meta charset=gb2312>") + "法国\n", "");
    EXPECT_EQ(mislabelled.encoding.name, "GBK");
    EXPECT_NE(mislabelled.remark.find("declared GBK"), std::string::npos);
    // A GBK page with nothing declared is the usual case: no word.
    EXPECT_EQ(newsbrowser::ReadPageText(Head("") + "\xD6\xD0\n", "").remark, "");
}

TEST(ProgramText, HoldsEveryCharacter) {
    const kit::Encoding utf8 = *kit::EncodingOfLabel("utf-8");
    const std::string title = "法国全国大罢工 \xF0\x9F\x98\x80 𠮷";  // an emoji, a name character
    const kit::Text text = kit::ToProgramText(title, utf8);
    EXPECT_EQ(kit::AnsiToUtf8(text), title);
    EXPECT_EQ(kit::FromWide(kit::ToWide(text)), text);
    EXPECT_EQ(kit::FromProgramText(text, utf8), title);
    // GBK text is program text as it stands.
    EXPECT_EQ(kit::ToProgramText("\xD6\xD0", kit::Encoding{}), "\xD6\xD0");
    // A byte that is not UTF-8 becomes U+FFFD, counted.
    std::size_t bad = 0;
    EXPECT_EQ(kit::AnsiToUtf8(kit::ToProgramText("a\xFF"
                                                 "b",
                                                 utf8, &bad)),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(bad, 1u);
}

}  // namespace
