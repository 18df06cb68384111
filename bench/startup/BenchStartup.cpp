// From launch to the first window on the screen: the program beside a bare
// Qt window, each started as a process under the X server in DISPLAY (run
// it as `xvfb-run -a bench_startup`). The clock stops when the X server maps
// the process's first window; the resident memory is read at that moment.
// Counters: each program's milliseconds and megabytes, and their ratios.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct TStart {
  double Ms = -1;
  double Mb = 0;
};

xcb_atom_t Atom(xcb_connection_t* X, const char* Name) {
  auto* reply = xcb_intern_atom_reply(X, xcb_intern_atom(X, 0, std::strlen(Name), Name), nullptr);
  const xcb_atom_t atom = reply ? reply->atom : 0;
  std::free(reply);
  return atom;
}

// The process that owns Window, by _NET_WM_PID; 0 when it says none.
pid_t OwnerOf(xcb_connection_t* X, xcb_window_t Window, xcb_atom_t PidAtom) {
  auto* reply = xcb_get_property_reply(
      X, xcb_get_property(X, 0, Window, PidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  pid_t pid = 0;
  if (reply && xcb_get_property_value_length(reply) == 4)
    pid = static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
  std::free(reply);
  return pid;
}

double ResidentMb(pid_t Pid) {
  std::ifstream status("/proc/" + std::to_string(Pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Starts Program in its folder and waits (10 s at most) for its first
// mapped window; the process is ended then.
TStart StartToFirstWindow(xcb_connection_t* X, const fs::path& Program) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(X)).data->root;
  const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(X, root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(X);
  static const xcb_atom_t pidAtom = Atom(X, "_NET_WM_PID");

  std::vector<std::string> env{"QT_QPA_PLATFORM=xcb"};
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = Program.string();
  char* argv[] = {path.data(), nullptr};

  TStart result;
  pid_t pid = 0;
  const auto start = Clock::now();
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return result;
  const int fd = xcb_get_file_descriptor(X);
  while (Clock::now() - start < std::chrono::seconds(10)) {
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(X), &std::free);
    if (!event) {
      fd_set read;
      FD_ZERO(&read);
      FD_SET(fd, &read);
      timeval wait{0, 10000};
      select(fd + 1, &read, nullptr, nullptr, &wait);
      continue;
    }
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
    const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
    if (map->override_redirect || OwnerOf(X, map->window, pidAtom) != pid) continue;
    result.Ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    result.Mb = ResidentMb(pid);
    break;
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  const uint32_t none = 0;
  xcb_change_window_attributes(X, root, XCB_CW_EVENT_MASK, &none);
  xcb_flush(X);
  while (auto* stale = xcb_poll_for_event(X)) std::free(stale);
  return result;
}

// A folder with the program as it is installed: its database and texts
// beside it, and settings that open no other window after the first.
fs::path Installed() {
  static const fs::path dir = [] {
    const fs::path d = fs::temp_directory_path() / ("qv-startup-" + std::to_string(getpid()));
    fs::create_directories(d);
    const fs::path bin = fs::path(QV_PROGRAM_PATH).parent_path();
    fs::copy_file(QV_PROGRAM_PATH, d / "quorvalint", fs::copy_options::overwrite_existing);
    fs::copy_file(QV_DATABASE, d / "quorvalint.dat", fs::copy_options::overwrite_existing);
    for (const char* f : {"quorvalint_en.qm", "quorvalint_ru.qm", "Move.wav", "quorvalint-sound.so"})
      if (fs::exists(bin / f)) fs::copy_file(bin / f, d / f, fs::copy_options::overwrite_existing);
    std::ofstream(d / "quorvalint.ini") << "[Quorvalint]\nLeft=100\nTop=100\nTooltip=0\nEnglish=1\n";
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("qv-startup-" + std::to_string(getpid()))); });
    return d;
  }();
  return dir;
}

void BM_StartupAgainstBareWindow(benchmark::State& State) {
  std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> x(xcb_connect(nullptr, nullptr), &xcb_disconnect);
  if (xcb_connection_has_error(x.get())) {
    State.SkipWithError("no X server in DISPLAY: run under xvfb-run -a");
    return;
  }
  const fs::path program = Installed() / "quorvalint";
  double bareMs = 0, programMs = 0, bareMb = 0, programMb = 0;
  for (auto _ : State) {
    const TStart bare = StartToFirstWindow(x.get(), QV_BARE_WINDOW_PATH);
    const TStart real = StartToFirstWindow(x.get(), program);
    if (bare.Ms < 0 || real.Ms < 0) {
      State.SkipWithError("a window did not show within 10 s");
      return;
    }
    State.SetIterationTime(real.Ms / 1000.0);
    bareMs += bare.Ms;
    programMs += real.Ms;
    bareMb += bare.Mb;
    programMb += real.Mb;
  }
  const double n = static_cast<double>(State.iterations());
  State.counters["bare_ms"] = bareMs / n;
  State.counters["program_ms"] = programMs / n;
  State.counters["time_ratio"] = programMs / bareMs;
  State.counters["bare_MB"] = bareMb / n;
  State.counters["program_MB"] = programMb / n;
  State.counters["memory_ratio"] = programMb / bareMb;
}
BENCHMARK(BM_StartupAgainstBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
