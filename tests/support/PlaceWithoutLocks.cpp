/*
 * Stands in for limited file systems by installing seccomp filters that make chosen system calls
 * fail with a given error. Each public function supplies the rules for its calls, and a shared
 * helper puts the architecture check in front and installs the result. The rules are BPF
 * instructions whose jumps count the instructions to skip, so adding or removing one means
 * recounting the jumps across it.
 */
#include "support/PlaceWithoutLocks.h"

#include <cstddef>
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <vector>

namespace pel::test {

namespace {

#if defined(__x86_64__)
constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
// Zero marks an architecture without a filter here; filtered then answers false before changing
// the process.
constexpr unsigned kArch = 0;
#endif

// The error travels in the low 16 bits of the filter's answer: ENOLCK, 37, gives 0x00050025.
unsigned refusedWith(int error) {
    return SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA);
}

// Installs the filter: `calls` follows the check of the architecture (every call of another
// allowed), the call's number loaded.
bool filtered(const std::vector<sock_filter>& calls) {
    if (kArch == 0)
        return false;
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    // Jumps are relative, so the rules keep their offsets behind the prefix. Every path through
    // them must end in a return, or the kernel rejects the program.
    program.insert(program.end(), calls.begin(), calls.end());
    sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // Without no_new_privs, set first, the kernel refuses a filter from an unprivileged process.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

}  // namespace

bool seeAPlaceWithoutLocks(int error) {
    // A match on F_OFD_GETLK skips three instructions, the two other comparisons and the allow,
    // and lands on the refusal.
    return filtered({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_fcntl, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The command: the second argument's low word.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_GETLK, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLK, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, F_OFD_SETLKW, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, refusedWith(error)),
    });
}

bool seeAPlaceWithoutLinksNorRenameWithoutReplace(int linkError, int renameError) {
#if defined(SYS_link)
    constexpr unsigned link = SYS_link;
#else
    // Without a separate link call, both comparisons below test linkat.
    constexpr unsigned link = SYS_linkat;
#endif
    return filtered({
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, link, 1, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_linkat, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, refusedWith(linkError)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The flags: the fifth argument's low word; none is a plain rename.
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[4])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, 0, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, refusedWith(renameError)),
    });
}

}  // namespace pel::test
