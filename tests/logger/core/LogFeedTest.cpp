/*
 * Checks the feed, the list of recent lines that a logger keeps in memory for a window. Log adds
 * the composed line and posts a message to the window, and FeedLines gives back what is kept. The
 * window, the line limit and the posting function are set on the logger before the first line.
 */
#include "logger/QLXLogger.h"
#include "tests/logger/support/LogTestSupport.h"

namespace {

class LogFeedTest : public LoggerUnitTest {};

TEST_F(LogFeedTest, KeepsTheNewestLinesAndPostsOneMessagePerLine) {
    struct Case {
        HWND window;
        std::int32_t maxLines;
        std::vector<std::string> kept;  // line numbers kept, in order
        int posts;
    };
    const std::vector<Case> cases = {
        {FeedWindow(7), 3, {"3", "4", "5"}, 5},
        {FeedWindow(7), 0, {}, 5},
        {FeedWindow(7), 1024, {"1", "2", "3", "4", "5"}, 5},
        {FeedWindow(0), 3, {}, 0},
    };
    for (const auto& c : cases) {
        TQLXLogger logger(InFolder("feed.log"));
        logger.FFeedWindow = c.window;
        logger.FFeedMaxLines = c.maxLines;
        int posts = 0;
        // Stands in for the real posting, so that no window has to exist and the posts can be
        // counted.
        logger.FFeedPost = [&](HWND window, std::uint32_t message) {
            EXPECT_EQ(window, c.window);
            EXPECT_EQ(message, 1345u);
            ++posts;
        };
        for (int i = 1; i <= 5; ++i) logger.Log(std::to_string(i), lkPlain);
        const auto feed = logger.FeedLines();
        // ASSERT, because the loop below indexes c.kept by the feed's size.
        ASSERT_EQ(feed.size(), c.kept.size()) << c.maxLines;
        for (std::size_t i = 0; i < feed.size(); ++i) EXPECT_EQ(feed[i].substr(23), " " + c.kept[i]);
        EXPECT_EQ(posts, c.posts) << c.maxLines;
    }
}

TEST_F(LogFeedTest, FeedLineIsTheComposedLineEmptyForAnEmptyMessage) {
    TQLXLogger logger(InFolder("feed.log"));
    logger.FFeedWindow = FeedWindow(7);
    logger.FTimeFormat = "\"05.03.2012 10:15:30.250\"";
    logger.Log("Запись", lkError);
    logger.Log(" ", lkError);
    // The blank message leaves an empty entry, without stamp or tag, but it still takes a place in
    // the feed.
    EXPECT_EQ(logger.FeedLines(), (std::vector<std::string>{"05.03.2012 10:15:30.250 [ошиб] Запись", ""}));
}

}  // namespace
