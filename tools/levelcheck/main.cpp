// stickdrive-levelcheck: the autopilot drives levels headless and as fast as the machine allows,
// survival levels with the garage vehicles and killer maps and bonus races with the shop's arena
// vehicles, and prints a table a kind of level of finish times or where each run ended, and for the
// arena levels the coins a win leaves in the store.
//
//   stickdrive-levelcheck --all                 every level with every vehicle of its kind
//   stickdrive-levelcheck --all --mode killer   every killer map
//   stickdrive-levelcheck lv3 map7 --vehicle 2  some levels, one vehicle
//
// Every run is a process of its own (a fresh game and store), several at a time (-j). The exit
// status is 1 when a level cannot be finished by any vehicle that was tried: that is a defect of
// the level.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "foundation/player_prefs.hpp"
#include "foundation/pref_keys.hpp"
#include "game/autopilot/level_run.hpp"
#include "game/headless_game.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sdl/screenshot.hpp"

#ifndef STICKDRIVE_DEFAULT_CONTENT_DIR
#define STICKDRIVE_DEFAULT_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

namespace {

struct Job {
  std::string level;
  int vehicle = 0;
};

struct Done {
  autopilot::RunResult result;
  int coins = 0;    // what the store holds when the run is over (arena levels: picked up, kills, the bonus)
  bool ok = false;  // the child reported back
};

// The three kinds of level, each with its scene names and its vehicle catalogue.
struct Kind {
  const char* mode;      // as --mode says it
  const char* prefix;    // of its scenes
  const char* vehicles;  // its vehicle templates, without the number
  const char* column;    // a vehicle's column heading, without the number
};
constexpr Kind kKinds[] = {{"survival", "lv", "Player/player", "player"},
                           {"killer", "map", "PlayerVip/playervip", "playervip"},
                           {"bonus", "race", "PlayerVip/playervip", "playervip"}};

const Kind& kindOf(const std::string& level) {
  for (const Kind& k : kKinds)
    if (level.rfind(k.prefix, 0) == 0 && level.size() > std::strlen(k.prefix) &&
        std::isdigit(static_cast<unsigned char>(level[std::strlen(k.prefix)])))
      return k;
  return kKinds[0];
}

int usage(const std::string& problem) {
  std::fprintf(stderr,
               "stickdrive-levelcheck: %s\n"
               "usage: stickdrive-levelcheck [--all] [--mode MODE] [LEVEL]... [--vehicle N]... [--content DIR]\n"
               "                             [-j JOBS] [--time-limit SECONDS] [--gas-only] [--trace] [--shots DIR]\n"
               "  --all         every level (scenes/lv*, map*, race*) with every vehicle of its kind\n"
               "                (survival levels: Player/player*; killer maps and races: PlayerVip/playervip*)\n"
               "  --mode MODE   only levels of one kind: survival, killer or bonus\n"
               "  LEVEL         a level to check (lv7, map3, race12); default with --vehicle: every level\n"
               "  --vehicle N   a vehicle of the level's catalogue to drive (may repeat); default: every one\n"
               "  --content DIR the content folder (default %s)\n"
               "  -j JOBS       runs at a time (default: the number of processors)\n"
               "  --time-limit  seconds of game time a run may take (default: fitted to the level's length)\n"
               "  --gas-only    hold the gas all the way instead of driving with care (for comparison)\n"
               "  --trace       print what the autopilot sees and does during the run (one run only)\n"
               "  --shots DIR   with --trace: a screenshot every half second into DIR\n",
               problem.c_str(), STICKDRIVE_DEFAULT_CONTENT_DIR);
  return 2;
}

// The levels of one kind in the content folder, by number.
std::vector<std::string> levelsIn(const fs::path& content, const Kind& kind) {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  const std::size_t digits = std::strlen(kind.prefix);
  for (auto& entry : fs::directory_iterator(content / "scenes", ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() != ".json" || stem.size() <= digits || stem.size() > digits + 6 ||
        stem.rfind(kind.prefix, 0) != 0)
      continue;
    if (!std::all_of(stem.begin() + static_cast<std::ptrdiff_t>(digits), stem.end(),
                     [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    found.emplace_back(std::stoi(stem.substr(digits)), stem);
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (auto& [n, name] : found) out.push_back(name);
  return out;
}

std::vector<int> vehiclesIn(const fs::path& content, const Kind& kind) {
  std::vector<int> out;
  for (int n = 0; n < 100; ++n)
    if (fs::exists(content / "resources" / (kind.vehicles + std::to_string(n) + ".json"))) out.push_back(n);
  return out;
}

// One run that prints what the autopilot saw and did, ten times a second, for tuning a level.
autopilot::RunResult traced(engine::Runtime& runtime, const Job& job, autopilot::RunLimits limits,
                            const fs::path& shots) {
  autopilot::LevelRun run(runtime, limits);
  if (auto begun = run.begin(job.level, job.vehicle); !begun) {
    autopilot::RunResult r;
    r.outcome = autopilot::Outcome::NoVehicle;
    r.error = begun.error();
    return r;
  }
  std::fprintf(stderr, "%6s %7s %6s %6s %6s %5s %6s %6s %6s %5s %s\n", "t", "x", "y", "vx", "pitch", "turn", "slope",
               "land", "height", "wheel", "pedal");
  int frame = 0;
  while (run.frame()) {
    ++frame;
    if (!shots.empty() && frame % 30 == 0) {
      char name[32];
      std::snprintf(name, sizeof name, "t%05.1f.png", frame / 60.0);
      if (auto shot = engine::saveScreenshot(runtime.engine(), shots / name, 960, 540); !shot)
        std::fprintf(stderr, "%s\n", shot.error().c_str());
    }
    if (frame % 6) continue;
    const auto& pilot = autopilot::AutopilotSystem::of(runtime.engine());
    const auto& r = pilot.reading();
    const engine::Vec2 at = pilot.probe().position();
    std::fprintf(stderr, "%6.2f %7.2f %6.2f %6.2f %6.1f %5.0f %6.1f %6.1f %6.2f %c%c    %s\n", frame / 60.0, at.x, at.y,
                 r.speedX, r.pitch, r.angularVelocity, r.groundSlope, r.landingSlope, r.heightAboveGround,
                 r.backWheelOnGround ? 'B' : '-', r.frontWheelOnGround ? 'F' : '-',
                 autopilot::pedalName(pilot.pedal()));
  }
  return run.result();
}

// In a child process: one run on a fresh game, its result as one JSON line on `fd`.
[[noreturn]] void runChild(const Job& job, const fs::path& content, double timeLimit, bool trace, bool gasOnly,
                           const fs::path& shots, int fd) {
  engine::Log::setStderrEnabled(false);
  nlohmann::json line;
  int status = 1;
  {
    HeadlessGameSettings settings;
    settings.contentDir = content;
    auto game = HeadlessGame::start(std::move(settings));
    if (!game) {
      line = {{"error", game.error()}};
    } else {
      autopilot::RunLimits limits;
      limits.timeLimit = timeLimit;
      limits.pilot.gasOnly = gasOnly;
      engine::Runtime& runtime = game->runtime();
      const autopilot::RunResult r =
          trace ? traced(runtime, job, limits, shots) : autopilot::runLevel(runtime, job.level, job.vehicle, limits);
      // A win is settled a second after the flag: the bonus reaches the store then.
      if (r.outcome == autopilot::Outcome::Finished) game->frames(75);
      line = {{"coins", PlayerPrefs::GetInt(PrefKeys::Coins)},
              {"outcome", static_cast<int>(r.outcome)},
              {"time", r.time},
              {"x", r.x},
              {"startX", r.startX},
              {"flagX", r.flagX},
              {"timeLimit", r.timeLimit},
              {"error", r.error}};
      status = 0;
    }
  }  // the game, its store and its scratch folder go here: the process ends without tidying up
  const std::string text = line.dump() + "\n";
  if (::write(fd, text.data(), text.size()) < 0) status = 1;
  ::_exit(status);
}

Done readChild(int fd, const Job& job) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  Done d;
  d.result.level = job.level;
  d.result.vehicle = job.vehicle;
  try {
    const auto j = nlohmann::json::parse(text);
    d.result.outcome =
        static_cast<autopilot::Outcome>(j.value("outcome", static_cast<int>(autopilot::Outcome::NoVehicle)));
    d.result.time = j.value("time", 0.0);
    d.result.x = j.value("x", 0.0);
    d.result.startX = j.value("startX", 0.0);
    d.result.flagX = j.value("flagX", 0.0);
    d.result.timeLimit = j.value("timeLimit", 0.0);
    d.result.error = j.value("error", std::string());
    d.coins = j.value("coins", 0);
    d.ok = true;
  } catch (const std::exception&) {
    d.result.outcome = autopilot::Outcome::NoVehicle;
    d.result.error = "the run ended without a result";
  }
  return d;
}

std::string cell(const autopilot::RunResult& r) {
  char buf[64];
  const double along = r.x - r.startX;
  switch (r.outcome) {
    case autopilot::Outcome::Finished:
      std::snprintf(buf, sizeof buf, "%.1f s", r.time);
      break;
    case autopilot::Outcome::Crashed:
      std::snprintf(buf, sizeof buf, "crash %.0fm", along);
      break;
    case autopilot::Outcome::Stuck:
      std::snprintf(buf, sizeof buf, "stuck %.0fm", along);
      break;
    case autopilot::Outcome::OutOfTime:
      std::snprintf(buf, sizeof buf, "slow %.0fm", along);
      break;
    default:
      std::snprintf(buf, sizeof buf, "error");
  }
  return buf;
}

// What the command line asks for.
struct Request {
  fs::path content = STICKDRIVE_DEFAULT_CONTENT_DIR;
  std::vector<std::string> levels;
  std::vector<int> vehicles;
  bool all = false, trace = false, gasOnly = false;
  std::string mode;
  fs::path shots;
  unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
  double timeLimit = 0;
};

// The request, or the exit status when the program ends here (help, or a bad option: said on stderr).
std::variant<Request, int> parseArguments(int argc, char** argv) {
  Request r;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](const char* what) -> const char* {
      if (i + 1 >= argc) {
        usage(std::string(what) + " needs a value");
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      usage("drives the levels with the autopilot and prints how each run ended");
      return 0;
    } else if (arg == "--all") {
      r.all = true;
    } else if (arg == "--mode") {
      r.mode = value("--mode");
      if (r.mode != "survival" && r.mode != "killer" && r.mode != "bonus")
        return usage("--mode must be survival, killer or bonus, got \"" + r.mode + "\"");
    } else if (arg == "--gas-only") {
      r.gasOnly = true;
    } else if (arg == "--trace") {
      r.trace = true;
    } else if (arg == "--shots") {
      r.shots = value("--shots");
      r.trace = true;
    } else if (arg == "--content") {
      r.content = value("--content");
    } else if (arg == "--vehicle") {
      const std::string v = value("--vehicle");
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end || n < 0 || n > 99) return usage("--vehicle must be a vehicle number, got \"" + v + "\"");
      r.vehicles.push_back(static_cast<int>(n));
    } else if (arg.rfind("-j", 0) == 0) {
      const std::string v = arg.size() > 2 ? arg.substr(2) : value("-j");
      const long n = std::strtol(v.c_str(), nullptr, 10);
      if (n < 1 || n > 256) return usage("-j must be from 1 to 256, got \"" + v + "\"");
      r.jobs = static_cast<unsigned>(n);
    } else if (arg == "--time-limit") {
      const std::string v = value("--time-limit");
      r.timeLimit = std::strtod(v.c_str(), nullptr);
      if (!(r.timeLimit > 0 && r.timeLimit < 100000))
        return usage("--time-limit must be a number of seconds, got \"" + v + "\"");
    } else if (!arg.empty() && arg[0] == '-') {
      return usage("unknown option " + arg);
    } else {
      r.levels.push_back(arg);
    }
  }
  if (!r.all && r.levels.empty() && r.vehicles.empty() && r.mode.empty())
    return usage("say which levels (--all, --mode MODE, or LEVEL...)");
  return r;
}

// The runs to make: the levels asked for (every level of the mode by default), each with the vehicles
// asked for or with every vehicle of its catalogue.
struct Plan {
  std::vector<std::string> levels;
  std::map<std::string, std::vector<int>> vehiclesOf;  // by the prefix of a kind of level
  std::vector<Job> queue;
};

// The plan, or the exit status when there is nothing to run (said on stderr).
std::variant<Plan, int> planRuns(const Request& r) {
  Plan plan;
  std::vector<std::string> known;
  for (const Kind& k : kKinds)
    if (r.mode.empty() || r.mode == k.mode)
      for (auto& l : levelsIn(r.content, k)) known.push_back(l);
  plan.levels = r.levels.empty() ? known : r.levels;
  for (const std::string& l : plan.levels)
    if (std::find(known.begin(), known.end(), l) == known.end())
      return usage("no level " + l + (r.mode.empty() ? "" : " of mode " + r.mode) + " in " +
                   (r.content / "scenes").string());
  for (const Kind& k : kKinds) plan.vehiclesOf[k.prefix] = r.vehicles.empty() ? vehiclesIn(r.content, k) : r.vehicles;
  for (const std::string& l : plan.levels)
    for (int v : plan.vehiclesOf[kindOf(l).prefix]) plan.queue.push_back({l, v});
  if (r.trace && plan.queue.size() != 1) return usage("--trace follows one run: give one LEVEL and one --vehicle");
  if (plan.queue.empty()) return usage("nothing to check in " + r.content.string());
  return plan;
}

using Results = std::map<std::pair<std::string, int>, Done>;

// Every run of the plan, each in a child process of its own, `jobs` at a time, each result said as
// its run ends. False when a child could not be started.
bool runAll(const Request& r, const Plan& plan, Results& done) {
  std::map<pid_t, std::pair<int, Job>> running;
  std::size_t next = 0;
  std::fprintf(stderr, "driving %zu level%s, %zu run%s, %u at a time\n", plan.levels.size(),
               plan.levels.size() == 1 ? "" : "s", plan.queue.size(), plan.queue.size() == 1 ? "" : "s", r.jobs);
  while (next < plan.queue.size() || !running.empty()) {
    while (next < plan.queue.size() && running.size() < r.jobs) {
      int fds[2];
      if (::pipe(fds) != 0) {
        std::perror("stickdrive-levelcheck: pipe");
        return false;
      }
      std::fflush(nullptr);
      const pid_t pid = ::fork();
      if (pid < 0) {
        std::perror("stickdrive-levelcheck: fork");
        return false;
      }
      if (pid == 0) {
        ::close(fds[0]);
        runChild(plan.queue[next], r.content, r.timeLimit, r.trace, r.gasOnly, r.shots, fds[1]);
      }
      ::close(fds[1]);
      running[pid] = {fds[0], plan.queue[next]};
      ++next;
    }
    // Results are read as their runs end; a run writes one short line, so the pipe never fills.
    int status = 0;
    const pid_t pid = ::wait(&status);
    if (pid < 0) break;
    auto it = running.find(pid);
    if (it == running.end()) continue;
    Done d = readChild(it->second.first, it->second.second);
    ::close(it->second.first);
    const Job job = it->second.second;
    running.erase(it);
    std::fprintf(stderr, "  %-5s vehicle %d: %s\n", job.level.c_str(), job.vehicle, d.result.summary().c_str());
    done[{job.level, job.vehicle}] = std::move(d);
  }
  return true;
}

// Below a table, each vehicle's record over its levels, to compare the vehicles of a catalogue: how
// many levels it finished, its mean time over the levels that every vehicle finished (so that the
// means are over the same levels), and for the arena the coins a win of it leaves on average.
void printVehicleSummary(const std::vector<std::string>& rows, const std::vector<int>& columns, Results& done,
                         bool arena) {
  std::vector<std::string> common;
  for (const std::string& l : rows)
    if (std::all_of(columns.begin(), columns.end(), [&](int v) {
          return done[{l, v}].result.outcome == autopilot::Outcome::Finished;
        }))
      common.push_back(l);
  auto line = [&](const char* title, const std::string& note, auto cellOf) {
    std::printf("%-22s", (title + note).c_str());
    for (int v : columns) std::printf(" %12s", cellOf(v).c_str());
    std::printf("\n");
  };
  line("finished", "", [&](int v) {
    int won = 0;
    for (const std::string& l : rows) won += done[{l, v}].result.outcome == autopilot::Outcome::Finished;
    return std::to_string(won) + "/" + std::to_string(rows.size());
  });
  line("mean time", " (" + std::to_string(common.size()) + " lv)", [&](int v) {
    if (common.empty()) return std::string("-");
    double sum = 0;
    for (const std::string& l : common) sum += done[{l, v}].result.time;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", sum / static_cast<double>(common.size()));
    return std::string(buf);
  });
  if (arena)
    line("coins a win", "", [&](int v) {
      int coins = 0, wins = 0;
      for (const std::string& l : rows)
        if (const Done& d = done[{l, v}]; d.result.outcome == autopilot::Outcome::Finished) coins += d.coins, ++wins;
      return wins ? std::to_string(coins / wins) : std::string("-");
    });
}

// One table of a kind of level: one row a level, one column a vehicle; the arena levels also show the
// coins in the store after each win. Adds the runs finished to `finishedRuns` and the levels no
// vehicle finished to `unfinished`.
void printTable(const Kind& k, const Plan& plan, Results& done, int& finishedRuns,
                std::vector<std::string>& unfinished) {
  std::vector<std::string> rows;
  for (const std::string& l : plan.levels)
    if (&kindOf(l) == &k) rows.push_back(l);
  const std::vector<int>& columns = plan.vehiclesOf.at(k.prefix);
  if (rows.empty() || columns.empty()) return;
  const bool arena = k.prefix != std::string("lv");
  std::printf("\n%s\n%-6s %7s %7s", k.mode, "level", "flag", "limit");
  for (int v : columns) std::printf(" %12s", (k.column + std::to_string(v)).c_str());
  if (arena) std::printf(" %7s", "coins");
  std::printf("\n");
  for (const std::string& l : rows) {
    const auto& first = done[{l, columns.front()}].result;
    std::printf("%-6s %6.0fm %6.0fs", l.c_str(), first.flagX - first.startX, first.timeLimit);
    bool anyone = false;
    int coins = 0, wins = 0;
    for (int v : columns) {
      const Done& d = done[{l, v}];
      const bool won = d.result.outcome == autopilot::Outcome::Finished;
      anyone = anyone || won;
      finishedRuns += won;
      if (won) coins += d.coins, ++wins;
      std::printf(" %12s", cell(d.result).c_str());
    }
    // The coins of a typical win: the mean over the vehicles that won.
    if (arena) std::printf(" %7s", wins ? std::to_string(coins / wins).c_str() : "-");
    std::printf("\n");
    if (!anyone) unfinished.push_back(l);
  }
  printVehicleSummary(rows, columns, done, arena);
}

}  // namespace

int main(int argc, char** argv) {
  const auto request = parseArguments(argc, argv);
  if (const int* status = std::get_if<int>(&request)) return *status;
  const Request& r = std::get<Request>(request);
  const auto planned = planRuns(r);
  if (const int* status = std::get_if<int>(&planned)) return *status;
  const Plan& plan = std::get<Plan>(planned);
  Results done;
  if (!runAll(r, plan, done)) return 1;

  std::vector<std::string> unfinished;
  int finishedRuns = 0;
  for (const Kind& k : kKinds) printTable(k, plan, done, finishedRuns, unfinished);
  std::printf("\n%d of %zu runs finished.", finishedRuns, plan.queue.size());
  if (unfinished.empty()) {
    std::printf(" Every level was finished by at least one vehicle.\n");
    return 0;
  }
  std::printf(" No vehicle finished:");
  for (auto& l : unfinished) std::printf(" %s", l.c_str());
  std::printf(" (a defect of the level)\n");
  return 1;
}
