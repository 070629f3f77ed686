// Runs a piece of code in a forked child in which chosen system calls fail
// with a chosen error (a seccomp filter: the kernel answers the error
// without running the call). This is how a test meets the failures a real
// disk gives only rarely: a write error, a failed sync, a close that reports
// a network filesystem's late error, a refused rename. The child's answer
// and its log lines come back through shared memory (the child may not be
// able to write anything). Linux x86-64 only; elsewhere, or where seccomp
// is not allowed, `ran` is false and the test skips.
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace failing_calls {

struct Outcome {
    bool ran = false;     // the filter was in place and the body ran
    bool answer = false;  // what the body returned
    std::vector<std::string> log;
};

inline Outcome run(const std::vector<long>& calls, int error, const std::function<bool()>& body) {
    struct Shared {
        int ran;
        int answer;
        int lines;
        char text[8][512];
    };
    void* memory = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    Outcome outcome;
    if (memory == MAP_FAILED) return outcome;
    auto* shared = static_cast<Shared*>(memory);
    std::memset(shared, 0, sizeof *shared);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
#if defined(__x86_64__)
        std::vector<sock_filter> program;
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)));
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0));
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
        for (long call : calls) {
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1));
            program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (error & SECCOMP_RET_DATA)));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
        sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
        engine::LogCapture capture;
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0)
            ::_exit(0);
        shared->ran = 1;
        shared->answer = body() ? 1 : 0;
        for (const std::string& line : capture.texts()) {
            if (shared->lines == 8) break;
            std::snprintf(shared->text[shared->lines++], sizeof shared->text[0], "%s", line.c_str());
        }
#else
        (void)calls;
        (void)error;
        (void)body;
#endif
        ::_exit(0);
    }
    int status = 0;
    if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        outcome.ran = shared->ran != 0;
        outcome.answer = shared->answer != 0;
        for (int i = 0; i < shared->lines; ++i) outcome.log.emplace_back(shared->text[i]);
    }
    ::munmap(memory, sizeof(Shared));
    return outcome;
}

}  // namespace failing_calls
