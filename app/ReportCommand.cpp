/*
 * Plays many bot games as child processes of the same executable and turns their one-line
 * summaries into a table, a JSON report and an SVG chart. RunReportCommand keeps up to the chosen
 * number of children running, gives each its own seed, and reads a child's pipe once waitpid has
 * reported its end. Usable summaries go on to the tallies; a child that failed leaves its seed in
 * the failed list. The same tallies feed the report and the printed table, and the files are
 * written last.
 */
#include "app/ReportCommand.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/serialize/DataNode.h"
#include "platform/serialize/DataWriter.h"

extern char** environ;

namespace ot {

namespace {

// A number member of a game's summary, or `fallback` when it has none.
double Number(const DataNode& game, std::string_view key, double fallback) {
    const DataNode v = game[key];
    return v.isNumber() ? v.AsDouble() : fallback;
}

// One running game; out is the read end of its stdout pipe, open until ReadAll closes it.
struct Child {
    pid_t pid = -1;
    int out = -1;
    std::uint64_t seed = 0;
};

// On Linux this link leads to the running program whatever the working directory; argv0 is the
// fallback when it cannot be read.
std::string SelfPath(const char* argv0) {
    std::error_code ec;
    const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0) : p.string();
}

// Starts one headless bot game; its summary comes on the returned pipe, its log goes nowhere.
bool Spawn(const std::string& exe, const CommandLine& cl, std::uint64_t seed, Child& child) {
    int fds[2];
    // Close-on-exec keeps both ends out of children started later; a write end held open by
    // another child would keep ReadAll waiting for the end of file. The dup2 action below makes a
    // copy on stdout that survives the exec.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    std::ostringstream seconds;
    seconds.precision(17);
    seconds << cl.reportSeconds;
    std::vector<std::string> args = {exe,         "--headless",  "--autoplay", "--fresh-record",    "--summary",
                                     "--seconds", seconds.str(), "--seed",     std::to_string(seed)};
    if (cl.reportEndless) {
        args.push_back("--scene");
        args.push_back("endless");
    }
    if (!cl.assetsDir.empty()) {
        args.push_back("--assets");
        args.push_back(cl.assetsDir);
    }
    // posix_spawn wants an array of writable strings with a null pointer at the end. The pointers
    // lead into the strings of args, so args must not change from here on.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent closes its write end whether or not the spawn worked: while it stays open,
    // reading the pipe never reaches the end. On failure the read end goes too, and child is left
    // untouched.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return false;
    }
    child = {pid, fds[0], seed};
    return true;
}

// Reads until the end of file or an error, then closes fd, so the caller must not use it again.
// What came before an error is still returned, and an interrupted read is tried again.
std::string ReadAll(int fd) {
    std::string text;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

// Works on its own sorted copy and interpolates linearly between the two nearest ranks; an empty
// list gives 0. For 10, 20, 40, 80 and q 0.25 the position is 0.25 * 3 = 0.75, so the result is 10
// + (20 - 10) * 0.75 = 17.5.
double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const double at = q * static_cast<double>(v.size() - 1);
    const auto lo = static_cast<std::size_t>(std::floor(at));
    const std::size_t hi = std::min(lo + 1, v.size() - 1);
    return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// Rounds to whole seconds before splitting, so the seconds part never shows 60: 119.6 becomes 120
// and prints as 2m00s. Negative times print as 0m00s.
std::string Clock(double seconds) {
    const auto s = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lldm%02llds", s / 60, s % 60);
    return buf;
}

// O_NOFOLLOW makes the open fail when the last path component is a symbolic link. write may take
// only part of the text, so the loop carries on from done. Success needs every byte written and a
// close without error.
bool WriteText(const std::filesystem::path& file, const std::string& text) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == text.size();
}

// Survival time of every game, shortest first, one bar each, coloured by the level it reached (an
// endless game: its wave, the fourth colour for wave 4 and beyond).
std::string Chart(const std::vector<DataNode>& games, double limit, bool endless) {
    const char* reachedKey = endless ? "wave" : "level";
    std::vector<std::pair<double, int>> bars;
    for (const DataNode& g : games)
        bars.emplace_back(Number(g, "seconds", 0.0), static_cast<int>(Number(g, reachedKey, 1)));
    std::sort(bars.begin(), bars.end());
    // The plot area runs from x 40 to 800 and from y 30 down to 270, and the games share its width
    // equally: 8 games get 95 units each.
    const double w = 760.0;
    const double h = 240.0;
    const double bw = bars.empty() ? w : w / static_cast<double>(bars.size());
    const char* colours[] = {"#9E9E9E", "#4FC3F7", "#FFB74D", "#E57373"};
    std::ostringstream s;
    s << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"820\" height=\"320\" font-family=\"sans-serif\" "
         "font-size=\"12\">\n<rect width=\"820\" height=\"320\" fill=\"#FFFFFF\"/>\n"
      << "<text x=\"40\" y=\"20\">Survival time per game, shortest first (bar colour: " << reachedKey
      << " reached)</text>\n"
      << "<line x1=\"40\" y1=\"270\" x2=\"800\" y2=\"270\" stroke=\"#333\"/>\n"
      << "<line x1=\"40\" y1=\"30\" x2=\"40\" y2=\"270\" stroke=\"#333\"/>\n"
      << "<text x=\"4\" y=\"34\">" << Clock(limit) << "</text><text x=\"20\" y=\"274\">0</text>\n";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // A bar's height is its share of the time limit, cut at the full 240: 150 s of 600 s gives
        // 60, drawn from y 210 to 270. SVG's y grows downwards, hence the subtraction below.
        const double bh = limit > 0.0 ? std::min(1.0, bars[i].first / limit) * h : 0.0;
        const int level = std::clamp(bars[i].second, 1, 4);
        s << "<rect x=\"" << 40.0 + bw * static_cast<double>(i) << "\" y=\"" << 270.0 - bh << "\" width=\""
          << std::max(1.0, bw - 1.0) << "\" height=\"" << bh << "\" fill=\"" << colours[level - 1] << "\"/>\n";
    }
    for (int level = 1; level <= (endless ? 4 : 3); ++level) {
        s << "<rect x=\"" << 40 + (level - 1) * 120 << "\" y=\"290\" width=\"12\" height=\"12\" fill=\""
          << colours[level - 1] << "\"/><text x=\"" << 56 + (level - 1) * 120 << "\" y=\"301\">" << reachedKey << " "
          << level << (endless && level == 4 ? "+" : "") << "</text>\n";
    }
    s << "</svg>\n";
    return s.str();
}

}  // namespace

int RunReportCommand(const CommandLine& cl, const char* argv0) {
    const std::string exe = SelfPath(argv0);
    const int jobs =
        cl.reportJobs > 0 ? cl.reportJobs : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
    // Seeds count up from --seed or from 1, so three games without --seed play 1, 2 and 3, and the
    // same call gives the same seeds.
    const std::uint64_t firstSeed = cl.seed ? *cl.seed : 1;
    const auto start = std::chrono::steady_clock::now();
    // Holds the accepted documents for as long as games holds nodes taken from them; being
    // declared first, it is destroyed last.
    std::vector<std::unique_ptr<DataDocument>> parsed;
    std::vector<DataNode> games;
    std::vector<std::uint64_t> failed;
    std::map<pid_t, Child> running;
    int next = 0;
    int done = 0;
    while (done < cl.reportGames) {
        while (next < cl.reportGames && static_cast<int>(running.size()) < jobs) {
            Child c;
            const std::uint64_t seed = firstSeed + static_cast<std::uint64_t>(next++);
            if (!Spawn(exe, cl, seed, c)) {
                failed.push_back(seed);
                ++done;
                continue;
            }
            running[c.pid] = c;
        }
        if (running.empty()) continue;
        int status = 0;
        const pid_t pid = ::waitpid(-1, &status, 0);
        if (pid < 0) {
            if (errno == EINTR) continue;
            break;
        }
        auto it = running.find(pid);
        if (it == running.end()) continue;
        const Child c = it->second;
        running.erase(it);
        ++done;
        // The summary is one short line, written as the child ends: it fits the pipe's buffer.
        const std::string out = ReadAll(c.out);
        std::string error;
        std::unique_ptr<DataDocument> doc =
            DataDocument::ParseText(out, "summary of seed " + std::to_string(c.seed), error);
        // WEXITSTATUS means something only after WIFEXITED, so that is tested first. A child
        // killed by a signal, a nonzero status, text that does not parse or a root that is no
        // object all count as failed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || doc == nullptr || !doc->root().isObject()) {
            failed.push_back(c.seed);
        } else {
            games.push_back(doc->root());
            parsed.push_back(std::move(doc));
        }
        // Assumes the remaining games take the average so far: 10 of 40 done in 30 s leaves 30
        // times 3 s, shown as 1m30s. done is at least 1 here.
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double left = spent / done * (cl.reportGames - done);
        std::fprintf(stderr, "\rgames %d/%d done, about %s left   ", done, cl.reportGames, Clock(left).c_str());
        std::fflush(stderr);
    }
    std::fprintf(stderr, "\n");
    // Only a waitpid error other than EINTR leaves children here; each is waited for and its pipe
    // closed.
    for (auto& [pid, c] : running) {
        ::waitpid(pid, nullptr, 0);
        ::close(c.out);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::vector<double> survival;
    std::vector<double> waves;
    std::map<int, int> reached;
    std::map<int, int> wavesReached;
    std::map<std::string, int> killers;
    double kills = 0.0;
    double minutes = 0.0;
    double gold = 0.0;
    double gameSeconds = 0.0;
    for (const DataNode& g : games) {
        const double s = Number(g, "seconds", 0.0);
        survival.push_back(s);
        // Clamping before the cast keeps the loop below bounded. reached is cumulative: a game
        // that got to level 3 adds one to levels 1, 2 and 3.
        const int level = static_cast<int>(std::clamp(Number(g, "level", 1), 0.0, 1000.0));
        for (int l = 1; l <= level; ++l) ++reached[l];
        const int wave = static_cast<int>(std::clamp(Number(g, "wave", 0), 0.0, 100000.0));
        waves.push_back(wave);
        for (int w = 1; w <= wave; ++w) ++wavesReached[w];
        if (g["end"].AsString() == "death") {
            const DataNode k = g["killer"];
            ++killers[k.isString() ? std::string(k.AsString()) : "unknown"];
        } else {
            ++killers["(alive at the end)"];
        }
        if (const DataNode k = g["kills"]; k.isObject()) {
            k.ForEachMember([&](std::string_view, const DataNode& n) { kills += n.isNumber() ? n.AsDouble() : 0.0; });
        }
        // Each game counts for at least one second, so a game of 0 s still adds to the divisor of
        // the kills per minute.
        minutes += std::max(1.0, s) / 60.0;
        gold += Number(g, "gold_end", 0.0) - Number(g, "gold_start", 0.0);
        gameSeconds += Number(g, "frames", 0.0) / 60.0;
    }
    const double n = std::max<double>(1.0, static_cast<double>(games.size()));
    // Game seconds per wall second and job: 6000 game seconds in 50 s with 4 jobs gives 30.
    const double speedUp = wall > 0.0 ? std::round(gameSeconds / wall / jobs) : 0.0;
    const double killsPerMinute = minutes > 0.0 ? kills / minutes : 0.0;
    DataWriter report;
    report.Set("games", static_cast<std::uint64_t>(games.size()));
    report.Set("mode", cl.reportEndless ? "endless" : "story");
    report.SetArray("failed_seeds", failed);
    report.Set("seconds_per_game", cl.reportSeconds);
    report.Set("jobs", jobs);
    report.Set("wall_seconds", std::round(wall * 10.0) / 10.0);
    report.Set("speed_up", speedUp);
    DataWriter quartiles;
    quartiles.Set("min", Quantile(survival, 0.0));
    quartiles.Set("q1", Quantile(survival, 0.25));
    quartiles.Set("median", Quantile(survival, 0.5));
    quartiles.Set("q3", Quantile(survival, 0.75));
    quartiles.Set("max", Quantile(survival, 1.0));
    report.SetObject("survival_seconds", std::move(quartiles));
    DataWriter share;
    // operator[] adds a missing level with count 0, so all three shares are written, also for
    // levels that no game reached.
    for (int l = 1; l <= 3; ++l) share.Set("level " + std::to_string(l), reached[l] / n);
    report.SetObject("share_reaching_level", std::move(share));
    if (cl.reportEndless) {
        DataWriter waveQuartiles;
        waveQuartiles.Set("min", Quantile(waves, 0.0));
        waveQuartiles.Set("q1", Quantile(waves, 0.25));
        waveQuartiles.Set("median", Quantile(waves, 0.5));
        waveQuartiles.Set("q3", Quantile(waves, 0.75));
        waveQuartiles.Set("max", Quantile(waves, 1.0));
        report.SetObject("waves_reached", std::move(waveQuartiles));
        DataWriter waveShare;
        for (const auto& [w, count] : wavesReached) waveShare.Set("wave " + std::to_string(w), count / n);
        report.SetObject("share_reaching_wave", std::move(waveShare));
    }
    report.Set("kills_per_minute", killsPerMinute);
    report.Set("gold_per_game", gold / n);
    DataWriter deaths;
    for (const auto& [name, count] : killers) deaths.Set(name, count);
    report.SetObject("deaths_by_killer", std::move(deaths));
    report.SetArray("summaries", games);

    std::printf("%zu %sbot games of %s (%d at a time) in %s; each ran about %gx real time\n", games.size(),
                cl.reportEndless ? "endless " : "", Clock(cl.reportSeconds).c_str(), jobs, Clock(wall).c_str(),
                speedUp);
    if (!failed.empty()) std::printf("%zu games failed (their seeds are in report.json)\n", failed.size());
    std::printf("survival time   min %s  q1 %s  median %s  q3 %s  max %s\n", Clock(Quantile(survival, 0)).c_str(),
                Clock(Quantile(survival, 0.25)).c_str(), Clock(Quantile(survival, 0.5)).c_str(),
                Clock(Quantile(survival, 0.75)).c_str(), Clock(Quantile(survival, 1)).c_str());
    if (cl.reportEndless) {
        std::printf("waves reached   min %g  q1 %g  median %g  q3 %g  max %g\nreaching wave  ", Quantile(waves, 0),
                    Quantile(waves, 0.25), Quantile(waves, 0.5), Quantile(waves, 0.75), Quantile(waves, 1));
        for (const auto& [w, count] : wavesReached) std::printf(" %d: %.0f%%", w, 100.0 * count / n);
        std::printf("\n");
    } else {
        std::printf("reaching level  1: %.0f%%  2: %.0f%%  3: %.0f%%\n", 100.0 * reached[1] / n, 100.0 * reached[2] / n,
                    100.0 * reached[3] / n);
    }
    std::printf("kills per minute %.2f\ngold per game    %.1f\ndeaths by killer", killsPerMinute, gold / n);
    for (const auto& [name, count] : killers) std::printf("  %s %d", name.c_str(), count);
    std::printf("\n");

    // The result of creating the folder is not tested here: without the folder, opening the first
    // file fails and is reported below. The chart is written only after report.json has succeeded.
    std::error_code ec;
    const std::filesystem::path out(cl.reportOut);
    std::filesystem::create_directories(out, ec);
    const bool wrote = WriteText(out / "report.json", report.Text(2)) &&
                       WriteText(out / "report.svg", Chart(games, cl.reportSeconds, cl.reportEndless));
    if (!wrote) {
        std::fprintf(stderr, "oldtown: the report could not be written to %s\n", out.string().c_str());
        return 1;
    }
    std::printf("written: %s, %s\n", (out / "report.json").string().c_str(), (out / "report.svg").string().c_str());
    return failed.empty() ? 0 : 1;
}

}  // namespace ot
