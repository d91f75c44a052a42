// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RunProgram.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace corvantide::testkit {
namespace {

namespace fs = std::filesystem;

// The status of a run that ran out of time, as timeout(1) gives it.
constexpr int kTimedOut = 124;

// Reads the whole file; on Windows each "\r" directly followed by "\n" is dropped, so "a\r\nb\r"
// becomes "a\nb\r".
std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
#ifdef _WIN32
  std::string unix;
  for (size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) unix += text[i];
  text = std::move(unix);
#endif
  return text;
}

// The captured streams, in files that go away with it.
struct Captures {
  // The folder name holds the process id and a per-process counter, so parallel test processes and
  // successive runs in one process get distinct folders, e.g. corvantide-run-4242-0, then -1.
  Captures() {
    static std::atomic<int> count{0};
    folder = fs::temp_directory_path() /
             ("corvantide-run-" + std::to_string(ProcessId()) + "-" + std::to_string(count++));
    fs::create_directories(folder);
  }
  ~Captures() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(folder, ignored);
  }
  static unsigned long ProcessId() {
#ifdef _WIN32
    return GetCurrentProcessId();
#else
    return static_cast<unsigned long>(::getpid());
#endif
  }
  fs::path out() const {
    return folder / "out";
  }
  fs::path err() const {
    return folder / "err";
  }

  fs::path folder;
};

#ifdef _WIN32

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  // The first call only measures the wide length and the second fills the buffer; empty text
  // returns early above, so no zero-length conversion is ever requested.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
  std::wstring wide(size_t(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), size);
  return wide;
}

// One argument as the C runtime's command-line parser reads it back.
std::wstring Quoted(const std::wstring& arg) {
  // Only an argument that is non-empty and free of whitespace and quotes goes through as it is; an
  // empty one becomes "".
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there they are doubled and one more escapes the
    // quote, otherwise they are copied as they are, so a\"b becomes "a\\\"b".
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L'"';
}

HANDLE Inheritable(const std::wstring& path, DWORD access, DWORD disposition) {
  // The handles are made inheritable so the child, started with handle inheritance on, receives
  // them as its standard streams.
  SECURITY_ATTRIBUTES attributes{sizeof attributes, nullptr, TRUE};
  return CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, disposition,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Run(const std::string& program, const std::vector<std::string>& args, const Captures& captures,
        Errors errors, int timeoutMs) {
  std::wstring commandLine = Quoted(Wide(program));
  for (const std::string& arg : args) commandLine += L" " + Quoted(Wide(arg));

  const HANDLE in = Inheritable(L"NUL", GENERIC_READ, OPEN_EXISTING);
  const HANDLE out = Inheritable(captures.out().wstring(), GENERIC_WRITE, CREATE_ALWAYS);
  // With errors into the output both streams share one handle, which is why the close below skips
  // err when it equals out.
  const HANDLE err = errors == Errors::IntoOutput
                         ? out
                         : Inheritable(captures.err().wstring(), GENERIC_WRITE, CREATE_ALWAYS);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in;
  startup.hStdOutput = out;
  startup.hStdError = err;
  PROCESS_INFORMATION process{};
  int status = -1;
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    DWORD code = 0;
    // A timeout of 0 waits without limit; on timeout the process is ended with status 124 and
    // waited for, so its capture files are closed before they are read.
    if (WaitForSingleObject(process.hProcess, timeoutMs > 0 ? DWORD(timeoutMs) : INFINITE) == WAIT_TIMEOUT) {
      TerminateProcess(process.hProcess, kTimedOut);
      WaitForSingleObject(process.hProcess, INFINITE);
      status = kTimedOut;
    } else if (GetExitCodeProcess(process.hProcess, &code)) {
      status = int(code);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (const HANDLE handle : {in, out}) CloseHandle(handle);
  if (err != out) CloseHandle(err);
  return status;
}

#else

// With a limit the child is polled every 5 ms without blocking; with none waitpid blocks once. A
// child ended by a signal gives -1, and a timed-out one is killed and reaped before 124 is
// returned.
int Wait(pid_t child, int timeoutMs) {
  int raw = 0;
  for (int waited = 0;; waited += 5) {
    const pid_t done = waitpid(child, &raw, timeoutMs > 0 ? WNOHANG : 0);
    if (done == child) return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (done < 0) return -1;
    if (waited >= timeoutMs) {
      kill(child, SIGKILL);
      waitpid(child, &raw, 0);
      return kTimedOut;
    }
    usleep(5000);
  }
}

int Run(const std::string& program, const std::vector<std::string>& args, const Captures& captures,
        Errors errors, int timeoutMs) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, captures.out().c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The file actions run in order, so the dup2 copies the stdout capture file that was opened just
  // before onto stderr.
  if (errors == Errors::IntoOutput)
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  else
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, captures.err().c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // argv[0] is the program path; the casts only satisfy posix_spawn's signature, and the strings
  // outlive the spawn.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  int status = -1;
  // posix_spawn takes the path as given, with no search of PATH; if the spawn fails the status
  // stays -1.
  if (posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ) == 0)
    status = Wait(child, timeoutMs);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}

#endif

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& args, Errors errors,
                      int timeoutMs) {
  // Captures lives until the function returns, so the files still exist while they are read, and
  // are removed afterwards.
  const Captures captures;
  ProgramRun run;
  run.status = Run(program, args, captures, errors, timeoutMs);
  run.out = Slurp(captures.out());
  // With errors into the output there is no err file, and err stays empty.
  if (errors == Errors::Apart) run.err = Slurp(captures.err());
  return run;
}

}  // namespace corvantide::testkit
