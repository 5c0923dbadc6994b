#include "report/SiteTable.h"
#include "report/TitleLink.h"
#include "support/NamedRows.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// The statistics done literally, as the report has always done them, for comparison.
QList<report::TitleCount> literalRows(QStringList texts, QStringList blocks)
{
    const qsizetype L = texts.size() - 2;
    QList<int> counts(texts.size(), 0);
    for (qsizetype i = 0; i <= L; ++i)
        for (qsizetype j = 0; j <= L; ++j)
            if (!texts[i].isEmpty() && texts[i] == texts[j])
                counts[i] += 1;
    for (qsizetype j = 1; j <= L; ++j)
        for (qsizetype i = 0; i <= L; ++i)
            if (counts[i] < counts[j]) {
                std::swap(texts[i], texts[j]);
                std::swap(blocks[i], blocks[j]);
                std::swap(counts[i], counts[j]);
            }
    for (qsizetype j = 0; j <= L; ++j)
        for (qsizetype i = j + 1; i <= L; ++i)
            if (texts[i] == texts[j])
                texts[i].clear();
    QList<report::TitleCount> rows;
    for (qsizetype i = 0; i <= L; ++i)
        if (!texts[i].isEmpty())
            rows.append({blocks[i], counts[i]});
    return rows;
}

// Tables for N sentences with the given titles from slot 0 on; each block names its slot.
std::pair<QStringList, QStringList> tables(int sentences, const QStringList& titles)
{
    QStringList texts(10 * sentences + 1);
    QStringList blocks(10 * sentences + 1);
    for (qsizetype i = 0; i < titles.size(); ++i)
        texts[i] = titles[i];
    for (qsizetype i = 0; i < blocks.size(); ++i)
        blocks[i] = QStringLiteral("b%1").arg(i);
    return {texts, blocks};
}

QStringList shownTitles(const QList<report::TitleCount>& rows, const QStringList& originalTexts)
{
    QStringList out;
    for (const report::TitleCount& r : rows)
        out << originalTexts.value(r.html.mid(1).toInt()) + QLatin1Char(':') + QString::number(r.count);
    return out;
}

// Titles of one sentence and the rows shown for them, with their counts.
struct CountRow
{
    const char* name;
    QStringList titles;
    QStringList shown;
};

using TitleCounts = ::testing::TestWithParam<CountRow>;

TEST_P(TitleCounts, FollowTheTable)
{
    const auto [texts, blocks] = tables(1, GetParam().titles);
    EXPECT_EQ(shownTitles(report::siteRows(texts, blocks), texts), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(SiteTable, TitleCounts,
                         ::testing::Values(CountRow{"MostFrequentFirst",
                                                    {"T1", "T2", "T1", "T3", "T2", "T1"},
                                                    {"T1:3", "T2:2", "T3:1"}},
                                           CountRow{"EqualCountsInTheOrderTheExchangesLeave",
                                                    {"T1", "T2", "T3", "T4", "T5"},
                                                    {"T1:1", "T3:1", "T4:1", "T5:1", "T2:1"}},
                                           CountRow{"CaseAndSpacesMakeDifferentTitles",
                                                    {"Title", "title", "Title ", "Title"},
                                                    {"Title:2", "Title :1", "title:1"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SiteTable, SpareSlotIsNeitherCountedNorShown)
{
    auto [texts, blocks] = tables(1, {"A"});
    texts[10] = QStringLiteral("A");
    texts[9] = QStringLiteral("B");
    EXPECT_EQ(shownTitles(report::siteRows(texts, blocks), texts), (QStringList{"A:1", "B:1"}));
    EXPECT_EQ(report::slotCounts(texts).at(10), 0);
}

TEST(SiteTable, NoTablesGiveNoRows)
{
    EXPECT_TRUE(report::siteRows({}, {}).isEmpty());
    EXPECT_TRUE(report::siteRows({QString()}, {QString()}).isEmpty());
    EXPECT_EQ(report::siteTable({}), (LinkTable{QStringLiteral("相似性网站分析结果"), {}}));
}

TEST(SiteTable, RowsAreTextLinkAndCount)
{
    const LinkTable table = report::siteTable(
        {{QStringLiteral("<a href=\"http://r.example/a?b=1&amp;c=2\" data-click=\"{}\">标题 <b>一</b></a>"),
          3},
         {QStringLiteral("没有链接"), 1}});
    ASSERT_EQ(table.rows.size(), 2);
    EXPECT_EQ(table.rows[0],
              (LinkTable::Row{QStringLiteral("标题 一"), QStringLiteral("http://r.example/a?b=1&c=2"),
                              QStringLiteral("\u00A0\u00A0出现次数：3")}));
    EXPECT_EQ(table.rows[1], (LinkTable::Row{QStringLiteral("没有链接"), QString(),
                                             QStringLiteral("\u00A0\u00A0出现次数：1")}));
}

// The fast ordering must leave exactly the literal procedure's order, equal counts and the block kept
// for each title included.
// A printed report lists titles seen twice or more, 50 at most, and counts the others.
TEST(SiteTable, PrintedSitesAreTheRepeatedOnesAtMostFifty)
{
    QList<report::TitleCount> rows;
    for (int count = 61; count >= 1; --count)
        rows.append({QString::number(count), count});
    const report::PrintedSites p = report::printedSites(rows);
    ASSERT_EQ(p.rows.size(), report::kPrintedSiteRows);
    EXPECT_EQ(p.rows.constLast().count, 12);
    EXPECT_EQ(p.moreRepeated, 10);
    EXPECT_EQ(p.seenOnce, 1);
}

TEST(SiteTable, SameRowsAsTheLiteralProcedure)
{
    std::mt19937 rng(4);
    for (int round = 0; round < 3000; ++round) {
        const int sentences = 1 + static_cast<int>(rng() % 12);
        const int distinct = 1 + static_cast<int>(rng() % 15);
        auto [texts, blocks] = tables(sentences, {});
        for (qsizetype i = 0; i < texts.size(); ++i) {
            if (rng() % 3 != 0)
                texts[i] = QStringLiteral("T%1").arg(rng() % distinct);
        }
        const QList<report::TitleCount> fast = report::siteRows(texts, blocks);
        const QList<report::TitleCount> literal = literalRows(texts, blocks);
        ASSERT_EQ(fast.size(), literal.size()) << round;
        for (qsizetype k = 0; k < fast.size(); ++k) {
            ASSERT_EQ(fast[k].html, literal[k].html) << "round " << round << " row " << k;
            ASSERT_EQ(fast[k].count, literal[k].count) << "round " << round << " row " << k;
        }
    }
}

} // namespace

namespace report {
void PrintTo(const TitleLink& t, std::ostream* os)
{
    *os << '"' << t.text.toStdString() << "\" -> \"" << t.link.toStdString() << '"';
}
} // namespace report

namespace {

struct TitleRow
{
    const char* name;
    const char* html;
    const char* text;
    const char* link;
};

using rows::PrintTo;

using TitleLinks = ::testing::TestWithParam<TitleRow>;

TEST_P(TitleLinks, KeepTextAndOnlyWebAddresses)
{
    const TitleRow& r = GetParam();
    EXPECT_EQ(report::titleLink(QString::fromUtf8(r.html)),
              (report::TitleLink{QString::fromUtf8(r.text), QString::fromUtf8(r.link)}));
}

INSTANTIATE_TEST_SUITE_P(
    SiteTable, TitleLinks,
    ::testing::Values(
        TitleRow{"PlainLink", "<a href=\"http://x.example/\" target=\"_blank\">标题</a>", "标题",
                 "http://x.example/"},
        TitleRow{"HttpsUpperCaseUnquoted", "<A HREF=HTTPS://X.example/p>T</A>", "T", "https://x.example/p"},
        TitleRow{"FirstLinkOnly", "<a href='http://a.example/'>A</a> <a href='http://b.example/'>B</a>",
                 "A B", "http://a.example/"},
        TitleRow{"ScriptElementNotText", "<a href=\"http://x.example/\">t</a><script>alert(1)</script>", "t",
                 "http://x.example/"},
        TitleRow{"JavascriptAddress", "<a href=\"javascript:steal()\">t</a>", "t", ""},
        TitleRow{"JavascriptBehindControlReference", "<a href=\"&#1;javascript:steal()\">t</a>", "t", ""},
        TitleRow{"JavascriptBehindNamedReferences", "<a href=\"java&Tab;script&colon;x()\">t</a>", "t", ""},
        TitleRow{"HttpBehindReferences", "<a href=\"&#x20;h&#116;tp&colon;//x.example/\">t</a>", "t",
                 "http://x.example/"},
        TitleRow{"DataAddress", "<a href=\"data:text/html,<script>x()</script>\">t</a>", "t", ""},
        TitleRow{"RelativeAddress", "<a href=\"/link?url=1\">t</a>", "t", ""},
        TitleRow{"MarkupInTextIsText", "<a href=\"http://x.example/\">&lt;img src=x onerror=y&gt;</a>",
                 "<img src=x onerror=y>", "http://x.example/"},
        TitleRow{"IframeContentHidden", "a<iframe src=\"data:text/html,x\">fallback</iframe>b", "ab", ""},
        TitleRow{"CommentsAndWhiteSpace", "<!-- <a href='http://c.example/'> -->  x \n y&nbsp;", "x y", ""},
        TitleRow{"ReferenceInTheQuery", "<a href=\"http://a.example/x?y=1&amp;z=2\" data-click=\"{}\">t</a>",
                 "t", "http://a.example/x?y=1&z=2"},
        TitleRow{"OtherAttributeNamedLikeHref",
                 "<a data-href=\"http://no.example/\" href='http://yes.example/'>t</a>", "t",
                 "http://yes.example/"},
        TitleRow{"UserInformationDropped", "<a href=\"https://user:secret@x.example:8080/p\">t</a>", "t",
                 "https://x.example:8080/p"},
        TitleRow{"AddressWithoutHost", "<a href=\"http://\">t</a>", "t", ""},
        TitleRow{"LessThanInText", "1 < 2 <a href=\"http://x.example/\">t</a>", "1 < 2 t",
                 "http://x.example/"}));

TEST(SiteTable, CharacterReferencesAsBrowsersDecodeThem)
{
    using report::decodeCharacterReferences;
    EXPECT_EQ(decodeCharacterReferences(u"&#1;&#0;&#x80;&#xD800;&#99999999;"),
              QStringLiteral("\u0001\uFFFD\u20AC\uFFFD\uFFFD"));
    EXPECT_EQ(decodeCharacterReferences(u"&#x1F600;&#20013"), QStringLiteral("\U0001F600中"));
    EXPECT_EQ(decodeCharacterReferences(u"&amp &ampx &unknown; &#; &"),
              QStringLiteral("& &x &unknown; &#; &"));
    // In an attribute a legacy name before '=' stays, as in "?a=1&amp=2".
    EXPECT_EQ(decodeCharacterReferences(u"a&amp=2", true), QStringLiteral("a&amp=2"));
}

} // namespace
