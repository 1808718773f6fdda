#include "kivra/batch/sweep_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "kivra/batch/batch_main.h"
#include "tests/kivra/batch/batch_run.h"
#include "tests/support/temp_folder_test.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using Sweeps = TempFolderTest;

constexpr const char* kChase =
    R"({"demo": "chase", "steps": 60, "dt": 0.01, "size": "160x120", "seeds": [4, 5, 6],
        "vary": {"runSpeed": [0.5, 1, 2], "ChaseCritter.chaseStrength": [5, 40]}})";

// Every row is the single run with the same options: its --record's last row, after the run
// number, the varied values and the seed.
TEST_F(Sweeps, EveryRowIsTheLastRecordRowOfItsSingleRunWhateverTheJobs) {
    WriteWhole(Path("e.json"), kChase);
    ASSERT_EQ(RunBatch({"sweep", Path("e.json"), "--jobs", "1", "--out", Path("t1.csv")}).status,
              kBatchOk);
    const BatchRun four = RunBatch({"sweep", Path("e.json"), "--jobs=4", "--out", Path("t4.csv")});
    ASSERT_EQ(four.status, kBatchOk) << four.err;
    const std::string table = ReadWhole(Path("t1.csv"));
    EXPECT_EQ(ReadWhole(Path("t4.csv")), table);

    const std::vector<std::string> rows = Lines(table);
    ASSERT_EQ(rows.size(), 1u + 18u);
    EXPECT_EQ(rows[0].rfind("run,runSpeed,ChaseCritter.chaseStrength,seed,step,time,dt,score,", 0),
              0u);
    int r = 0;
    for (const char* speed : {"0.5", "1", "2"}) {
        for (const char* strength : {"5", "40"}) {
            for (const char* seed : {"4", "5", "6"}) {
                ++r;
                SCOPED_TRACE(r);
                const BatchRun single = RunBatch(
                    {"--demo", "chase", "--steps", "60", "--dt", "0.01", "--size", "160x120",
                     "--seed", seed, "--run-speed", speed, "--parameter",
                     std::string("ChaseCritter.chaseStrength=") + strength, "--record", "-"});
                ASSERT_EQ(single.status, kBatchOk) << single.err;
                const std::string expected = std::to_string(r) + "," + speed + "," + strength +
                                             "," + seed + "," + Lines(single.out).back();
                EXPECT_EQ(rows[static_cast<std::size_t>(r)], expected);
            }
        }
    }
    // The strength changes the runs (the speed does not: dt is fixed).
    EXPECT_NE(rows[1].substr(rows[1].find(",4,")), rows[4].substr(rows[4].find(",4,")));
}

TEST_F(Sweeps, ShardsMergedAreTheWholeTable) {
    WriteWhole(Path("e.json"), kChase);
    ASSERT_EQ(RunBatch({"sweep", Path("e.json"), "--out", Path("whole.csv")}).status, kBatchOk);
    for (const char* k : {"1", "2", "3"}) {
        ASSERT_EQ(RunBatch({"sweep", Path("e.json"), "--shard", std::string(k) + "/3", "--out",
                            Path((std::string("part") + k + ".csv").c_str())})
                      .status,
                  kBatchOk);
    }
    EXPECT_EQ(Lines(ReadWhole(Path("part1.csv"))).size(), 1u + 6u);
    // In any order of the parts.
    const BatchRun merged = RunBatch({"merge", Path("part3.csv"), Path("part1.csv"),
                                      Path("part2.csv"), "--out", Path("merged.csv")});
    ASSERT_EQ(merged.status, kBatchOk) << merged.err;
    EXPECT_EQ(ReadWhole(Path("merged.csv")), ReadWhole(Path("whole.csv")));

    // A part left out between others, or one given twice, is refused.
    BatchRun gap =
        RunBatch({"merge", Path("part1.csv"), Path("part3.csv"), "--out", Path("g.csv")});
    EXPECT_EQ(gap.status, kBatchFailed);
    EXPECT_EQ(gap.err, "kivra-batch: runs 7 ... 12 are in none of the parts\n");
    gap = RunBatch({"merge", Path("part1.csv"), Path("part1.csv"), "--out", Path("g.csv")});
    EXPECT_EQ(gap.status, kBatchFailed);
    EXPECT_FALSE(std::filesystem::exists(Path("g.csv")));
}

struct Malformed {
    const char* experiment;
    Args extra;
    const char* message;  // after "kivra-batch: "; the experiment's name stands for E
};

class MalformedExperiments : public TempFolderTest,
                             public testing::WithParamInterface<Malformed> {};

// Refused before any run: nothing written, status 2.
TEST_P(MalformedExperiments, AreRefusedBeforeAnyRun) {
    WriteWhole(Path("e.json"), GetParam().experiment);
    Args args = {"sweep", Path("e.json"), "--out", Path("t.csv")};
    args.insert(args.end(), GetParam().extra.begin(), GetParam().extra.end());
    const BatchRun run = RunBatch(args);
    EXPECT_EQ(run.status, kBatchBadOptions);
    std::string message = GetParam().message;
    if (const std::size_t e = message.find("E: "); e != std::string::npos)
        message.replace(e, 1, Path("e.json"));
    EXPECT_EQ(run.err, "kivra-batch: " + message + "\n");
    EXPECT_FALSE(std::filesystem::exists(Path("t.csv")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedExperiments,
    testing::Values(
        Malformed{R"({"demo": "chase", "vary": {"ChaseCritter.speed": [1]}})",
                  {},
                  "E: \"vary\": unknown parameter \"ChaseCritter.speed\" (expected runSpeed, "
                  "cursor or a kind's parameter, KIND.FIELD as world files name them)"},
        Malformed{R"({"demo": "chase", "vary": {"runSpeed": []}})",
                  {},
                  "E: \"vary\": \"runSpeed\" is no list of one value or more"},
        Malformed{R"({"demo": "chase", "seeds": 10000,
                      "vary": {"runSpeed": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                               "ChaseCritter.chaseStrength": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                               "ChaseCritter.fleeStrength": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                               "ChaseCritter.avoidStrength": [1, 2]}})",
                  {},
                  "E: more than 10000000 runs"},
        Malformed{R"({"demo": "chase", "vary": {"runSpeed": [11]}})",
                  {},
                  "E: \"vary\": \"runSpeed\" holds a run speed outside -10 ... 10"},
        Malformed{R"({"demo": "chase", "vary": {"cursor": [[1]]}})",
                  {},
                  "E: \"vary\": \"cursor\" holds a value that is no [x, y] of finite numbers"},
        Malformed{R"({"demo": "nowhere"})",
                  {},
                  "E: \"demo\" is no demo (expected 600 ... 604 or mixed, gravity, pendulum, "
                  "chase, homework)"},
        Malformed{R"({"steps": 3})", {}, "E: name either \"demo\" or \"world\""},
        Malformed{R"({"demo": 603, "colour": 1})",
                  {},
                  "E: unknown field \"colour\" (expected demo, world, steps, dt, size, seeds, "
                  "vary)"},
        Malformed{R"({"world": "w.json", "seeds": 2})",
                  {},
                  "E: \"seeds\" cannot be given with \"world\" (the file holds its generator)"},
        Malformed{R"({"demo": 603, "seeds": []})",
                  {},
                  "E: \"seeds\" is neither a count nor a list of seeds"},
        Malformed{R"({"demo": 603, "size": "0x3"})",
                  {},
                  "E: \"size\" is no \"WxH\" with each 1 ... 16384"},
        Malformed{"[1, 2]", {}, "E: the text is no JSON object"},
        Malformed{R"({"demo": 603})",
                  {"--shard", "3/2"},
                  "--shard: invalid value '3/2' (expected K/M with 1 <= K <= M <= 1000000)"},
        Malformed{R"({"demo": 603})",
                  {"--shard", "0/2"},
                  "--shard: invalid value '0/2' (expected K/M with 1 <= K <= M <= 1000000)"},
        Malformed{R"({"demo": 603})",
                  {"--jobs", "0"},
                  "--jobs: invalid value '0' (expected an integer 1 ... 1024)"},
        Malformed{R"({"demo": 603})", {"--frames", "2"}, "unknown option '--frames'"}));

TEST(SweepOptions, NeedAnExperimentAndAnOut) {
    SweepOptions o;
    std::string error;
    EXPECT_FALSE(ParseSweepOptions(Args{"--out", "t.csv"}, o, error));
    EXPECT_EQ(error, "sweep needs an experiment file");
    EXPECT_FALSE(ParseSweepOptions(Args{"e.json"}, o, error));
    EXPECT_EQ(error, "sweep needs --out");
    EXPECT_FALSE(ParseSweepOptions(Args{"e.json", "f.json", "--out", "t"}, o, error));
    EXPECT_EQ(error, "unexpected argument 'f.json'");
    ASSERT_TRUE(ParseSweepOptions(Args{"e.json", "--shard=2/5", "--out", "-"}, o, error));
    EXPECT_EQ(o.shard, 2);
    EXPECT_EQ(o.shards, 5);
    EXPECT_EQ(o.jobs, 0);
}

// The parts cover the runs once each, nearly equal, in order.
TEST(SweepShards, CoverEveryRunOnce) {
    for (std::int64_t runs : {0, 1, 7, 64, 1000}) {
        for (int m : {1, 2, 3, 8, 64}) {
            std::int64_t next = 0;
            for (int k = 1; k <= m; ++k) {
                const RunRange r = ShardRange(runs, k, m);
                EXPECT_EQ(r.first, next);
                EXPECT_LE(r.end - r.first, runs / m + 1);
                next = r.end;
            }
            EXPECT_EQ(next, runs);
        }
    }
}

TEST_F(Sweeps, AWorldFileIsFoundBesideTheExperimentAndRunsAsLoadWorld) {
    ASSERT_EQ(RunBatch({"--demo", "gravity", "--seed", "2", "--dt", "0.01", "--steps", "10",
                        "--size", "160x120", "--save-world", Path("w.json")})
                  .status,
              kBatchOk);
    WriteWhole(Path("e.json"),
               R"({"world": "w.json", "steps": 20, "dt": 0.01, "size": "160x120",
                   "vary": {"cursor": [[0, 0], [1.5, -1]]}})");
    ASSERT_EQ(RunBatch({"sweep", Path("e.json"), "--out", Path("t.csv")}).status, kBatchOk);
    const std::vector<std::string> rows = Lines(ReadWhole(Path("t.csv")));
    ASSERT_EQ(rows.size(), 3u);
    const BatchRun single =
        RunBatch({"--load-world", Path("w.json"), "--dt", "0.01", "--steps", "20", "--size",
                  "160x120", "--cursor", "1.5,-1", "--record", "-"});
    EXPECT_EQ(rows[2], "2,\"1.5,-1\",," + Lines(single.out).back());
}

}  // namespace
