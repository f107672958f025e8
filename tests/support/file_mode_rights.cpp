/*
 * Makes file modes bind a root test by dropping the calling thread's CAP_DAC_OVERRIDE and
 * CAP_DAC_READ_SEARCH from its effective set for the object's lifetime and restoring the saved set
 * afterwards.
 */
#include "support/file_mode_rights.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>

#include <gtest/gtest.h>

namespace {

// The calling thread's capability sets, or false.
bool readCapabilities(std::array<__user_cap_data_struct, 2>& caps) {
    // Version 3 with pid 0 addresses the calling thread and fills two data structs; capabilities 0
    // to 31 are in caps[0].
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, caps.data()) == 0;
}

bool setEffective(unsigned effective) {
    std::array<__user_cap_data_struct, 2> caps{};
    // Passing back what was read keeps the permitted and inheritable sets unchanged, so only the
    // low effective bits change.
    if (!readCapabilities(caps)) return false;
    caps[0].effective = effective;
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, caps.data()) == 0;
}

}  // namespace

FileModesBindRoot::FileModesBindRoot() {
    std::array<__user_cap_data_struct, 2> caps{};
    if (!readCapabilities(caps)) {
        ADD_FAILURE() << "the thread's capabilities cannot be read";
        return;
    }
    savedEffective_ = caps[0].effective;
    const unsigned powers = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    // Neither power held: nothing to give up, and changed_ stays false, so the destructor does
    // nothing.
    if ((savedEffective_ & powers) == 0) return;
    changed_ = setEffective(savedEffective_ & ~powers);
    EXPECT_TRUE(changed_) << "root's power over file modes cannot be given up";
}

FileModesBindRoot::~FileModesBindRoot() {
    if (changed_) {
        EXPECT_TRUE(setEffective(savedEffective_));
    }
}
