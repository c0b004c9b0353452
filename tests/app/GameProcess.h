#pragma once
// Runs the built game as a shell would, capturing what it prints and how it ended.

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace ot::test {

struct GameResult {
    int status = -1;  // exit status; -1 when it did not exit
    int signal = 0;   // the signal that ended it, if one did
    std::string out;
    std::string err;
};

// `args` are shell-quoted by the caller; `env` is a list of NAME=VALUE words put before the game.
inline GameResult RunGameProcess(const std::string& args, const std::string& env = "") {
    char errName[] = "/tmp/oldtown-test-stderr-XXXXXX";
    const int errFd = ::mkstemp(errName);
    GameResult r;
    if (errFd < 0) return r;
    ::close(errFd);
    const std::string cmd = "exec env " + env + " " + std::string(OT_APP_BINARY) + " " + args + " 2>" + errName;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (p != nullptr) {
        std::array<char, 4096> buf{};
        std::size_t n = 0;
        while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
        const int st = ::pclose(p);
        if (WIFEXITED(st)) r.status = WEXITSTATUS(st);
        if (WIFSIGNALED(st)) r.signal = WTERMSIG(st);
    }
    std::ifstream in(errName);
    std::ostringstream err;
    err << in.rdbuf();
    r.err = err.str();
    ::unlink(errName);
    return r;
}

}  // namespace ot::test
