// `oldtown report`: bot games run side by side and summed up, in the story or the endless mode.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/GameProcess.h"
#include "platform/serialize/DataNode.h"
#include "support/EngineTest.h"

namespace ot::test {
namespace {

// One run is checked in its three outputs: the text on stdout, then report.json, then the chart in
// report.svg. The exit status is a fatal check, as the files mean nothing after a failed run.
TEST(ReportCommandTest, an_endless_report_plays_the_endless_scene_and_gives_the_waves_reached) {
    TempDir dir;
    const GameResult r = RunGameProcess("report --games 2 --seconds 40 --jobs 2 --seed 11 --mode endless --out '" +
                                        dir.path().string() + "'");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    for (const char* line : {"2 endless bot games of 0m40s", "waves reached   min 1", "reaching wave   1: 100%"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    }
    std::ifstream in(dir.path() / "report.json");
    // The empty braces make a default iterator, which marks the end of the stream, so the whole
    // file is read.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    std::string error;
    const std::unique_ptr<DataDocument> doc = DataDocument::ParseText(text, "report.json", error);
    ASSERT_NE(doc, nullptr) << error;
    const DataNode report = doc->root();
    EXPECT_EQ(report["mode"].AsString(), "endless");
    EXPECT_GE(report["waves_reached"]["min"].AsDouble(), 1.0) << "the first wave comes 3 s in";
    // The JSON holds a fraction where the text shows a percentage: two games out of two give 1.0
    // here and 100% on stdout.
    EXPECT_DOUBLE_EQ(report["share_reaching_wave"]["wave 1"].AsDouble(), 1.0);
    const DataNode games = report["summaries"];
    // Fatal, because the loop below would pass without checking anything on an empty list.
    ASSERT_EQ(games.size(), 2u);
    for (std::size_t i = 0; i < games.size(); ++i) {
        EXPECT_EQ(games[i]["mode"].AsString(), "endless");
        EXPECT_GE(games[i]["wave"].AsDouble(), 1.0);
    }
    std::ifstream svg(dir.path() / "report.svg");
    const std::string chart{std::istreambuf_iterator<char>(svg), {}};
    EXPECT_NE(chart.find("wave reached"), std::string::npos);
}

}  // namespace
}  // namespace ot::test
